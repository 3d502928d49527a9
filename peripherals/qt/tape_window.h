// The tape unit window: the mounted K7 file's name, the recordings on the tape, the
// counter, the wind buttons, the write protection and the load and unload buttons. It
// shows the tape as the refreshes of the tape leave it and forwards its controls to the
// tape. Like the help window it has no dialog keys: only its close box closes it.
#pragma once

#include <QWidget>
#include <map>

class QCheckBox;
class QListWidget;

class TapeWindow : public QWidget {
    Q_OBJECT

  public:
    explicit TapeWindow(QWidget* owner);

    // The counter line from the tape position.
    void refresh_counter();
    // Name, recordings, protection box and counter.
    void refresh_tape();
    // The protection box from the tape's write protection.
    void refresh_protect_box();

    QWidget* control(int id) const;

  protected:
    // The close box: the window is gone at once for the tape's refreshes, and deleted
    // afterwards. The tape stays as it is.
    void closeEvent(QCloseEvent* event) override;

  private:
    std::map<int, QWidget*> controls_;
    QListWidget* name_ = nullptr;
    QListWidget* recordings_ = nullptr;
    QListWidget* counter_ = nullptr;
    QCheckBox* protection_ = nullptr;
};

// Opens the tape unit window, modeless and owned by owner, unless it is already open.
void open_tape_window(QWidget* owner);

// The open tape unit window, or nullptr.
TapeWindow* tape_unit_window();
