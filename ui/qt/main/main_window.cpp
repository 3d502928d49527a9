#include "ui/qt/main/main_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QVBoxLayout>
#include <cerrno>
#include <cstdio>

#include "app/machine_states.h"
#include "app/menu_table.h"
#include "app/message_catalogue.h"
#include "app/screenshot_commands.h"
#include "app/settings.h"
#include "app/settings_file.h"
#include "app/status_bar_text.h"
#include "app/version.h"
#include "board/key_port.h"
#include "board/machine_config.h"
#include "board/power.h"
#include "board/run_loop.h"
#include "core/host.h"
#include "core/machine.h"
#include "core/message_numbers.h"
#include "devices/frame_buffer.h"
#include "devices/key_queue.h"
#include "devices/key_table.h"
#include "devices/tape.h"
#include "ui/qt/common/frame_view.h"
#include "ui/qt/common/message_boxes.h"
#include "ui/qt/main/open_windows.h"
#include "ui/qt/main/qt_host.h"
#include "ui/qt/main/shell_state.h"
#include "ui/qt/main/status_strip.h"
#include "ui/qt/windows/about_dialog.h"
#include "ui/qt/windows/settings_dialog.h"

namespace {

QString local_text(const std::string& text) {
    return QString::fromLocal8Bit(text.c_str());
}

}  // namespace

MainWindow::MainWindow() {
    shell.main_window = this;
    install_qt_host();
    setObjectName(QStringLiteral("zelmorand"));

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    frame_view_ = new FrameView(central);
    frame_view_->setObjectName(QStringLiteral("picture"));
    status_ = new StatusStrip(central);
    status_->setObjectName(QStringLiteral("status_bar"));
    layout->addWidget(frame_view_, 1);
    layout->addWidget(status_);
    setCentralWidget(central);
    build_menus();
    frame_view_->setFocus();

    timer_.setInterval(kTickMilliseconds);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, [] {
        key_queue_tick();
        emulation_tick();
    });
}

MainWindow::~MainWindow() {
    if (shell.main_window == this) shell.main_window = nullptr;
}

void MainWindow::build_menus() {
    QMenu* current = nullptr;
    int position = 0;
    for (const MenuRow& row : kMenuBar) {
        switch (row.kind) {
            case MenuKind::popup:
                current = menuBar()->addMenu(QStringLiteral(" "));
                current->setObjectName(QStringLiteral("menu%1").arg(position));
                popups_[position++] = current;
                break;
            case MenuKind::separator: current->addSeparator(); break;
            case MenuKind::item:
            case MenuKind::bar_command: {
                QAction* action = row.kind == MenuKind::item
                                      ? current->addAction(QStringLiteral(" "))
                                      : menuBar()->addAction(QStringLiteral(" "));
                if (row.kind == MenuKind::bar_command) ++position;
                action->setObjectName(QStringLiteral("id%1").arg(row.command));
                int command = row.command;
                connect(action, &QAction::triggered, this,
                        [this, command] { run_command(command); });
                actions_[command] = action;
                break;
            }
        }
    }
    actions_[kCommandPause]->setCheckable(true);
}

QAction* MainWindow::command_action(int command) const {
    auto found = actions_.find(command);
    return found == actions_.end() ? nullptr : found->second;
}

void MainWindow::enable_command(int command, bool enabled) {
    if (QAction* action = command_action(command)) action->setEnabled(enabled);
}

QMenu* MainWindow::popup(int position) const {
    auto found = popups_.find(position);
    return found == popups_.end() ? nullptr : found->second;
}

void MainWindow::set_menu_texts() {
    setWindowTitle(QString::fromUtf8(fill_message(message_text(kTitleMessage), version_text)));
    int position = 0;
    for (const MenuRow& row : kMenuBar) {
        switch (row.kind) {
            case MenuKind::popup: popups_[position++]->setTitle(message(row.message)); break;
            case MenuKind::bar_command: ++position; [[fallthrough]];
            case MenuKind::item: actions_[row.command]->setText(message(row.message)); break;
            case MenuKind::separator: break;
        }
    }
    menuBar()->update();
}

WindowMetrics MainWindow::window_metrics(int picture_width) const {
    WindowMetrics metrics;
    // A menu bar outside the window (the desktop's own) takes nothing from it.
    if (!menuBar()->isHidden() && !menuBar()->isNativeMenuBar()) {
        int menu_height = menuBar()->heightForWidth(picture_width);
        metrics.window_top_extra = menu_height > 0 ? menu_height : menuBar()->sizeHint().height();
    }
    if (!status_->isHidden()) metrics.window_bottom_extra = status_->sizeHint().height();
    return metrics;
}

void MainWindow::apply_window_zoom() {
    // In full screen the picture covers the screen whatever the zoom.
    if (full_screen) return;
    WindowSize picture =
        zoomed_picture_size(settings.zoom_width_percent, settings.zoom_height_percent);
    WindowSize outer = zoomed_window_size(
        window_metrics(picture.width), settings.zoom_width_percent, settings.zoom_height_percent);
    resize(outer.width, outer.height);
}

void MainWindow::zoom_from_window() {
    WindowSize zoom = zoom_from_window_size(window_metrics(width()), {width(), height()});
    settings.zoom_width_percent = zoom.width;
    settings.zoom_height_percent = zoom.height;
}

void MainWindow::set_full_screen(int on) {
    if (on == full_screen) return;
    full_screen = on;
    if (on) {
        menuBar()->hide();
        status_->hide();
        showFullScreen();
    } else {
        menuBar()->show();
        status_->show();
        showNormal();
    }
}

void MainWindow::start_timer() {
    timer_.start();
}

void MainWindow::run_command(int command) {
    switch (command) {
        case kCommandTape: open_tape_window(*this); break;
        case kCommandScreenshot: save_screenshot_as(); break;
        case kCommandSimulation: open_simulation_window(*this); break;
        case kCommandPause:
            set_pause(1 - shell.paused);
            set_pause_mark(shell.paused);  // the menu ticked itself; the pause decides
            break;
        case kCommandReset: machine_reset(); break;
        case kCommandColdStart: machine_cold_start(); break;
        case kCommandSaveState: save_state_as(); break;
        case kCommandLoadState: load_chosen_state(); break;
        case kCommandQuickSave: quick_save(); break;
        case kCommandQuickLoad: quick_load(); break;
        case kCommandRewind: rewind_machine(); break;
        case kCommandExit:
            QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
            break;
        case kCommandSettings: run_settings_window(*this); break;
        case kCommandDebugger: open_debugger_window(*this); break;
        case kCommandAbout: run_about_box(this); break;
        case kCommandHelp:
        case kCommandKeyboardHelp:
            shell.help_mode = command == kCommandKeyboardHelp ? 1 : 0;
            open_help_window(*this);
            break;
        default: break;
    }
}

void MainWindow::key_down(int virtual_key, int modifier_index, bool auto_repeat) {
    switch (virtual_key) {
        case vk::kPause: set_pause(1 - shell.paused); break;
        case vk::kPrior: set_full_screen(1); break;
        case vk::kNext: set_full_screen(0); break;
        case vk::kF9: run_command(kCommandDebugger); break;
        case vk::kF12: quick_screenshot(); break;
        case vk::kF2: run_command(kCommandQuickSave); break;
        case vk::kF3: run_command(kCommandQuickLoad); break;
        case vk::kF4: run_command(kCommandRewind); break;
        case vk::kScroll:
            clear_frame();
            machine_cold_start();
            break;
        default: key_press(virtual_key, modifier_index, auto_repeat); break;
    }
}

void MainWindow::keyPressEvent(QKeyEvent* event) {
    input_handled();
    if (is_system_key(*event)) {
        QMainWindow::keyPressEvent(event);
        return;
    }
    int modifiers = keyboard_.modifier_index(*event);
    keyboard_.key_pressed(*event);
    key_down(virtual_key_of(*event), modifiers, event->isAutoRepeat());
}

void MainWindow::keyReleaseEvent(QKeyEvent* event) {
    input_handled();
    keyboard_.key_released(*event);
}

void MainWindow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ActivationChange && !isActiveWindow()) keyboard_.forget();
    QMainWindow::changeEvent(event);
}

void MainWindow::quick_screenshot() {
    int was_paused = shell.paused;
    set_pause(1);
    ScreenshotReport report = write_quick_screenshot();
    if (!full_screen) {
        QString text =
            report.text_message >= 0 ? message(report.text_message) : local_text(report.path);
        run_box(QMessageBox::NoIcon, message(report.caption_message), text, QMessageBox::Ok, false);
    }
    set_pause(was_paused);
}

void MainWindow::save_screenshot_as() {
    std::string path;
    if (choose_file(kFileKindScreenshot, path) != 0) return;
    ScreenshotReport report = write_screenshot_to(path);
    run_box(QMessageBox::NoIcon, message(report.caption_message), local_text(report.path),
            QMessageBox::Ok, false);
}

void MainWindow::show_state_saved(const StateFileReport& report) {
    QString text = report.path.empty() ? message(report.message) : local_text(report.path);
    int caption = report.ok ? kStateSavedMessage : kStateWriteErrorMessage;
    run_box(QMessageBox::NoIcon, message(caption), text, QMessageBox::Ok, false);
}

void MainWindow::show_state_refused(const StateFileReport& report) {
    if (report.message < 0) return;  // declined by the user: nothing to tell
    QString text = QString::fromUtf8(fill_message(message_text(report.message), report.detail));
    if (!report.path.empty()) text += QStringLiteral("\n") + local_text(report.path);
    run_box(QMessageBox::Warning, message(kWarningCaption), text, QMessageBox::Ok, true);
}

void MainWindow::save_state_as() {
    std::string path;
    if (choose_file(kFileKindStateSave, path) != 0) return;
    show_state_saved(save_state_file(path));
}

void MainWindow::quick_save() {
    int was_paused = shell.paused;
    set_pause(1);
    StateFileReport report = quick_save_state();
    if (!full_screen) show_state_saved(report);
    set_pause(was_paused);
}

bool MainWindow::load_state_from(const std::string& path) {
    StateFileReport report;
    bool loaded = load_state_file(
        path, [] { return ask_confirmation(kStateFirmwareQuestion) == 1; }, &report);
    if (!loaded) show_state_refused(report);
    return loaded;
}

void MainWindow::load_chosen_state() {
    std::string path;
    if (choose_file(kFileKindStateLoad, path) != 0) return;
    load_state_from(path);
}

void MainWindow::quick_load() {
    StateFileReport report;
    if (!quick_load_state([] { return ask_confirmation(kStateFirmwareQuestion) == 1; }, &report)) {
        show_state_refused(report);
    }
}

void MainWindow::show_warning(int n) {
    if (shell.warning_open) return;
    shell.warning_open = 1;
    std::string text = message_text(n);
    if (n == kIllegalOpcodeMessage) {
        int address = (machine.cpu.pc - 1) & 0xFFFF;
        char where[40];
        std::snprintf(where, sizeof where, "\nCode=%02x\nPC=%04x", bus_read(address), address);
        text += where;
    }
    text += "\n\n";
    text += message_text(kWarningHint);
    run_box(QMessageBox::Warning, message(kWarningCaption), QString::fromUtf8(text),
            QMessageBox::Ok, true);
    update_status_bar();
    shell.warning_open = 0;
}

void MainWindow::show_fatal(int n) {
    int error = errno;
    QString text = message(n) + QStringLiteral("\nError #%1").arg(error);
    run_box(QMessageBox::Critical, message(kFatalCaption), text, QMessageBox::Ok, true);
    QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
}

void MainWindow::set_pause_mark(bool paused) {
    actions_[kCommandPause]->setChecked(paused);
}

void MainWindow::update_status() {
    if (full_screen) return;
    status_->set_texts(status_bar_texts());
}

void MainWindow::present() {
    frame_view_->present();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (!shut_down_) {
        shut_down_ = true;
        timer_.stop();
        if (shell.debugger_window) shell.debugger_window->close();  // ends a run under way
        save_settings();
        tape_save_back();
        if (shell.help_window) shell.help_window->close();
        emit closed();
    }
    event->accept();
}
