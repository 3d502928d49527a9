// The tape unit window: the mounted K7 file's name, the recordings on the tape, the
// counter, the wind buttons, the write protection and the load and unload buttons. It
// shows the tape as the refreshes of the tape leave it, rebuilds the recordings once the
// machine has written to the tape, and forwards its controls to the tape; a click on a
// recording winds the tape to it. Escape or the close box closes it.
#pragma once

#include <QWidget>

#include "app/tape_panel.h"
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
    // After every tick of the machine: the recordings again once a write has ended.
    void machine_ran();

    QWidget* control(int id) const;

  signals:
    // The window is closing: the tape's refreshes must not reach it any more.
    void closing();

  protected:
    // The close box: the window is gone at once for the tape's refreshes, and deleted
    // afterwards. The tape stays as it is.
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    DialogControls controls_;
    QListWidget* name_ = nullptr;
    QListWidget* recordings_ = nullptr;
    QListWidget* counter_ = nullptr;
    QCheckBox* protection_ = nullptr;
    TapeWriteWatch shown_;  // what the recordings show
    TapeWriteWatch last_;   // what the last tick left
};
