/*
 * Gives a GUI test a program to act on: global state is cleared, a scratch folder becomes the
 * working folder, and a main window is shown over a cold-started machine; the same reset runs
 * again afterwards. Keys go to their target through sendEvent, which returns once they are
 * handled, so a test can check the effect on its next line. A modal box opened by such a call
 * holds it in a nested event loop, where ModalAnswerer's timer still fires, records the box and
 * closes it. The answerer must therefore exist before the action that opens a box.
 */
#include "tests/ui/gui_fixture.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPushButton>
#include <QTest>

#include "app/extra_settings.h"
#include "app/run_options.h"
#include "app/settings.h"
#include "app/version.h"
#include "app/zoom.h"
#include "board/machine_config.h"
#include "board/power.h"
#include "core/machine.h"
#include "core/working_folder.h"
#include "devices/frame_buffer.h"
#include "devices/tape.h"
#include "devices/transcript.h"
#include "tests/support/emulation_reset.h"
#include "ui/qt/common/frame_view.h"
#include "ui/qt/main/shell_state.h"

namespace {

// How far a box's centre may lie from its owner's (frames and rounding).
constexpr int kCentreTolerance = 40;

}  // namespace

ModalAnswerer::ModalAnswerer(QMessageBox::StandardButton chosen) : button(chosen) {
    timer_.setInterval(10);
    QObject::connect(&timer_, &QTimer::timeout, [this] { poll(); });
    timer_.start();
}

ModalAnswerer::~ModalAnswerer() {
    timer_.stop();
}

void ModalAnswerer::poll() {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr || !modal->isVisible()) return;
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        bool main_visible = shell.main_window != nullptr && shell.main_window->isVisible();
        QWidget* owner = box->parentWidget() != nullptr ? box->parentWidget()->window() : nullptr;
        // The distance is across plus down: centres 25 and 15 pixels apart give 40 and still pass.
        bool centred =
            owner != nullptr &&
            (box->frameGeometry().center() - owner->frameGeometry().center()).manhattanLength() <=
                kCentreTolerance;
        // Recorded before the answer, since the click may end the box and let the program change
        // its state.
        boxes.push_back({box->windowTitle(), box->text(), box->icon(),
                         bool(box->windowFlags() & Qt::WindowStaysOnTopHint),
                         box->parentWidget() != nullptr, main_visible, shell.paused,
                         box->parentWidget(), centred});
        QAbstractButton* answer = box->button(button);
        // A box without the chosen button still has to close, or the call that opened it would not
        // return.
        if (answer == nullptr) answer = box->escapeButton();
        if (answer == nullptr) answer = box->defaultButton();
        if (answer != nullptr) {
            answer->click();
        } else {
            box->close();
        }
    } else if (on_window) {
        on_window(modal);
    }
}

void add_language_rows() {
    QTest::addColumn<int>("language");
    QTest::newRow("French") << 0;
    QTest::newRow("English") << 1;
}

void reset_program_state() {
    transcript_abandon();
    reset_emulation();
    extra_settings = ExtraSettings{};
    forget_run_options();
    shell = ShellState{};
    full_screen = 0;
    version_text = "2015.04.06";
    working_folder.clear();
}

Desktop::Desktop(int language) {
    reset_program_state();
    // Set after the reset, which clears the working folder, and before the window is built.
    working_folder = folder.folder();
    settings.language = language;
    window_ = std::make_unique<MainWindow>();
    window_->set_menu_texts();
    window_->apply_window_zoom();
    window_->show();
    machine_cold_start();
    QTest::qWait(20);
}

Desktop::~Desktop() {
    // The window goes first, so its destructor does not run against a shell that has already been
    // cleared.
    window_.reset();
    reset_program_state();
}

void send_key(QWidget* target, QEvent::Type type, int key, Qt::KeyboardModifiers modifiers,
              unsigned scan_code, const QString& text) {
    QKeyEvent event(type, key, modifiers, scan_code, 0, 0, text);
    QApplication::sendEvent(target, &event);
}

void press_key(MainWindow& window, int key, Qt::KeyboardModifiers modifiers, unsigned scan_code) {
    send_key(window.frame_view(), QEvent::KeyPress, key, modifiers, scan_code);
    send_key(window.frame_view(), QEvent::KeyRelease, key, modifiers, scan_code);
}

bool wait_until(const std::function<bool()>& condition, int milliseconds) {
    QElapsedTimer clock;
    clock.start();
    // The condition is tested before the clock, so one that already holds succeeds even with a
    // limit of 0.
    while (!condition()) {
        if (clock.elapsed() > milliseconds) return false;
        QTest::qWait(10);
    }
    return true;
}
