// The tape unit window: the mounted K7 file's name, the recordings on the tape, the
// counter, the wind buttons, the write protection and the load and unload buttons. It
// shows the tape as the refreshes of the tape leave it and forwards its controls to the
// tape. Like the help window it has no dialog keys: only its close box closes it.
#pragma once

#include <QWidget>

#include "ui/qt/common/dialog_template.h"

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

  signals:
    // The window is closing: the tape's refreshes must not reach it any more.
    void closing();

  protected:
    // The close box: the window is gone at once for the tape's refreshes, and deleted
    // afterwards. The tape stays as it is.
    void closeEvent(QCloseEvent* event) override;

  private:
    DialogControls controls_;
    QListWidget* name_ = nullptr;
    QListWidget* recordings_ = nullptr;
    QListWidget* counter_ = nullptr;
    QCheckBox* protection_ = nullptr;
};
