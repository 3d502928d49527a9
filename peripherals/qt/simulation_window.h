// The keyboard simulation window: the text file to type, with its Browse button, the
// choice of a presentation after every key or every line, and the buttons that type
// the file or the clipboard. While it is open the Settings command is greyed; closing
// it stops the typing at once.
#pragma once

#include <QDialog>
#include <map>

class MainWindow;
class QLineEdit;
class QMimeData;

class SimulationWindow : public QDialog {
    Q_OBJECT

  public:
    explicit SimulationWindow(MainWindow& owner);
    ~SimulationWindow() override;

    QWidget* control(int id) const;
    QLineEdit* path_box() const { return path_; }

    // Types the clipboard's plain text; a clipboard that cannot be read (no data at
    // all) gets the clipboard error box, one without text types nothing.
    void simulate_clipboard(const QMimeData* clipboard);

    // Closing, from Quit, Escape or the close box.
    void done(int result) override;

  private:
    void button_clicked(int id);
    void browse();

    MainWindow& owner_;
    std::map<int, QWidget*> controls_;
    QLineEdit* path_ = nullptr;
    bool closed_ = false;
};

// Opens the keyboard simulation window, modeless and owned by the main window, unless
// it is already open.
void open_simulation_window(MainWindow& owner);

// The open keyboard simulation window, or nullptr.
SimulationWindow* keyboard_simulation_window();
