// A list box of the debugger window: fixed-pitch lines with tab stops, several lines
// selectable at once, and a height cut down to whole lines as the window's list boxes
// have. Dump lines (the I/O and dump lists) are drawn with a blank in place of each tab,
// so that their hexadecimal pairs stand apart whatever the font, and with "." for the
// character 0x7F, which fonts draw as a box; the lines themselves stay as produced.
#pragma once

#include <QListWidget>
#include <string>
#include <vector>

// "Courier New" 14 pixels high with characters 8 pixels wide (the desktop's fixed-pitch
// font where Courier New is missing), normal weight.
QFont debugger_list_font();

// What a dump line looks like in its list: tabs as blanks, 0x7F as ".".
QString shown_dump_line(QString line);

class DebugList : public QListWidget {
    Q_OBJECT

  public:
    enum class Lines { plain, dump };

    // tab_stop: the distance between two tab stops, in pixels.
    DebugList(QWidget* parent, int tab_stop, bool vertical_scroll_bar, Lines lines = Lines::plain);

    // Places the list in rect, shortened to a whole number of lines.
    void place(const QRect& rect);

    // The height of a line, and of the list showing rows whole lines.
    int line_height() const;
    int height_for_rows(int rows) const;

    // Marks rows (a breakpoint there): they are drawn on a tinted ground.
    void set_marks(const std::vector<bool>& marked);

    // Replaces the lines and selects the first one.
    void set_lines(const std::vector<std::string>& lines);

    // The texts of the selected lines, in list order.
    std::vector<std::string> selected_lines() const;

    int tab_stop() const { return tab_stop_; }

  private:
    int tab_stop_;
};
