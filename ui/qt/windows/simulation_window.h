// The keyboard simulation window: the text file to type, with its Browse button, the
// choice of a presentation after every key or every line, the buttons that type the
// file or the clipboard, and how far the typing has come, with its Stop button. While it is open
// the Settings command is greyed; closing it stops the typing at once.
#pragma once

#include <QDialog>
#include <QTimer>

#include "ui/qt/common/dialog_template.h"

class WindowCommands;
class QLabel;
class QLineEdit;
class QMimeData;

class SimulationWindow : public QDialog {
    Q_OBJECT

  public:
    explicit SimulationWindow(WindowCommands& owner);
    ~SimulationWindow() override;

    QWidget* control(int id) const;
    QLineEdit* path_box() const { return path_; }

    // Types the clipboard's plain text; a clipboard that cannot be read (no data at
    // all) gets the clipboard error box, one without text types nothing.
    void simulate_clipboard(const QMimeData* clipboard);

    // Closing, from Quit, Escape or the close box.
    void done(int result) override;

    // The progress line ("typed / total") and the Stop button, which only a typing under
    // way enables; every 100 ms while the window is open.
    void refresh_progress();

  signals:
    // The window is closing: the typing is about to stop.
    void closing();

  private:
    void button_clicked(int id);
    void browse();

    WindowCommands& owner_;
    DialogControls controls_;
    QLineEdit* path_ = nullptr;
    QLabel* progress_ = nullptr;
    QTimer progress_timer_;
    bool closed_ = false;
};
