// A list box of the debugger window: fixed-pitch lines with tab stops, several lines
// selectable at once, and a height cut down to whole lines as the window's list boxes
// have.
#pragma once

#include <QListWidget>
#include <string>
#include <vector>

// "Courier New" 14 pixels high with characters 8 pixels wide (the desktop's fixed-pitch
// font where Courier New is missing), normal weight.
QFont debugger_list_font();

class DebugList : public QListWidget {
    Q_OBJECT

  public:
    // tab_stop: the distance between two tab stops, in pixels.
    DebugList(QWidget* parent, int tab_stop, bool vertical_scroll_bar);

    // Places the list in rect, shortened to a whole number of lines.
    void place(const QRect& rect);

    // Replaces the lines and selects the first one.
    void set_lines(const std::vector<std::string>& lines);

    // The texts of the selected lines, in list order.
    std::vector<std::string> selected_lines() const;

    int tab_stop() const { return tab_stop_; }

  private:
    int tab_stop_;
};
