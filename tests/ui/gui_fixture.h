// Helpers of the desktop program's tests: a main window as start-up leaves it, in a
// fresh working folder; an answerer for the modal boxes the program opens; key events
// as the host delivers them.
#pragma once

#include <QAbstractButton>
#include <QEvent>
#include <QMessageBox>
#include <QString>
#include <QTimer>
#include <functional>
#include <memory>
#include <vector>

#include "app/settings.h"
#include "board/rom_images.h"
#include "core/host.h"
#include "core/working_folder.h"
#include "debugger/debugger_addresses.h"
#include "tests/support/scratch_folder.h"
#include "ui/qt/common/frame_view.h"
#include "ui/qt/main/main_window.h"
#include "ui/qt/main/open_windows.h"

// Answers every modal window that opens while it lives: a message box gets the chosen
// button (and is recorded), any other window is handed to on_window, which must close
// it.
class ModalAnswerer {
  public:
    struct Box {
        QString title;
        QString text;
        QMessageBox::Icon icon;
        bool topmost;
        bool has_owner;
        bool main_window_visible;  // whether the main window was shown at that moment
        int paused;                // the processor's pause at that moment
        QWidget* owner;            // the window it opened over, or null
        bool centred_on_owner;     // its centre within a few pixels of its owner's
    };

    explicit ModalAnswerer(QMessageBox::StandardButton button = QMessageBox::Ok);
    ~ModalAnswerer();

    QMessageBox::StandardButton button;
    std::function<void(QWidget*)> on_window;
    std::vector<Box> boxes;

  private:
    void poll();
    QTimer timer_;
};

// The program's state as at a fresh start, then a main window sized and shown with
// the machine cold-started. The timer is not started: tests run ticks themselves.
class Desktop {
  public:
    explicit Desktop(int language = 0);
    ~Desktop();

    MainWindow& window() { return *window_; }
    ScratchFolder folder;

  private:
    std::unique_ptr<MainWindow> window_;
};

// The rows of a test run in both languages: an int column "language", French (0)
// and English (1), as Desktop takes it.
void add_language_rows();

// Resets every global the desktop program keeps, as at program load.
void reset_program_state();

// A key press (and its release) delivered to the window's picture as the host sends
// it: X11 key code where the key has one that matters, else 0.
void press_key(MainWindow& window, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
               unsigned scan_code = 0);
void send_key(QWidget* target, QEvent::Type type, int key, Qt::KeyboardModifiers modifiers,
              unsigned scan_code, const QString& text = QString());

// Runs the event loop until the condition holds or the time is up.
bool wait_until(const std::function<bool()>& condition, int milliseconds = 3000);
