/*
 * Runs the emulated machine from two timers and turns the user's actions in the window into calls
 * on it. The steady timer calls run_tick; in warp it only presents the picture and status, while
 * warp_slice runs ticks in bursts. Key presses reach key_down, or key_press directly when typed by
 * character; menu items reach run_command, which some shortcut keys share. The constructor leaves
 * the menu texts blank until set_menu_texts, and the clock stands until start_timer. Boxes run an
 * event loop of their own, so some are queued, guarded or shown under a pause.
 */
#include "ui/qt/main/main_window.h"

#include <QAction>
#include <QClipboard>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QUrl>
#include <QVBoxLayout>
#include <cerrno>
#include <cstdio>

#include "app/extra_settings.h"
#include "app/given_files.h"
#include "app/machine_states.h"
#include "app/menu_table.h"
#include "app/message_catalogue.h"
#include "app/run_options.h"
#include "app/screenshot_commands.h"
#include "app/settings.h"
#include "app/settings_file.h"
#include "app/status_bar_text.h"
#include "app/transcript_commands.h"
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
#include "devices/keyboard_simulation.h"
#include "devices/screen_reader.h"
#include "devices/tape.h"
#include "devices/transcript.h"
#include "ui/qt/common/clipboard_typing.h"
#include "ui/qt/common/frame_view.h"
#include "ui/qt/common/message_boxes.h"
#include "ui/qt/main/open_windows.h"
#include "ui/qt/main/qt_host.h"
#include "ui/qt/main/shell_state.h"
#include "ui/qt/main/status_strip.h"
#include "ui/qt/windows/about_dialog.h"
#include "ui/qt/windows/settings_dialog.h"
#include "ui/qt/windows/tape_window.h"

namespace {

QString local_text(const std::string& text) {
    return QString::fromLocal8Bit(text.c_str());
}

// Modifier indexes of the Insert shortcuts: Shift alone, or either Ctrl.
constexpr int kShiftOnly = 1;
// A mask, unlike kShiftOnly, which is compared for equality. Index 3 (Shift with one Ctrl) is not
// equal to 1, but 3 & 6 is 2, so it counts as Ctrl.
constexpr int kEitherCtrl = 6;

// How long warp runs the machine before it lets the window handle its events.
constexpr int kWarpSliceMilliseconds = 15;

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
    // Only the picture has a stretch factor, so it takes the height the status strip leaves over.
    layout->addWidget(frame_view_, 1);
    layout->addWidget(status_);
    setCentralWidget(central);
    build_menus();
    frame_view_->setFocus();
    setAcceptDrops(true);
    // Needs frame_view_, since this installs or removes the view's text receiver.
    apply_keyboard_mode();

    timer_.setInterval(kTickMilliseconds);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, [this] {
        if (!warp_) {
            run_tick();
            return;
        }
        // Warp runs the machine from its own timer; the screen keeps this one's pace.
        frame_view_->present();
        update_status();
    });
    connect(&warp_timer_, &QTimer::timeout, this, &MainWindow::warp_slice);
}

MainWindow::~MainWindow() {
    // The pointer is cleared only while it still names this window, so destroying an old window
    // does not disconnect a newer one.
    if (shell.main_window == this) shell.main_window = nullptr;
}

// Builds the bar from kMenuBar, with a blank as placeholder for each text. A position counts
// popups and bar commands but not the items inside a popup: popup, bar command, popup gives
// popups_ the keys 0 and 2. set_menu_texts repeats this count over the same table, so the two
// loops must change together.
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
            // Separators and items go into the latest popup, so the table must have a popup row
            // before the first of them.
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
                // Indexed by command number, so a command listed twice in the table would keep
                // only its last action here.
                actions_[command] = action;
                break;
            }
        }
    }
    // These three commands must be in the table: looking up a missing one with [] would insert a
    // null action. Qt flips a checkable item by itself on a click, so the command handlers set the
    // tick again from the real state.
    actions_[kCommandPause]->setCheckable(true);
    actions_[kCommandTranscript]->setCheckable(true);
    actions_[kCommandWarp]->setCheckable(true);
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

// Can be called again after each language change, as it only replaces texts on the actions and
// popups that build_menus made.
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
        // A height of zero or less means the bar gave no height for this width, so its size hint
        // stands in.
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
    // The picture's size is worked out first because the menu bar's height depends on the width: a
    // narrow picture can wrap the menu and so needs a taller window.
    WindowSize outer = zoomed_window_size(
        window_metrics(picture.width), settings.zoom_width_percent, settings.zoom_height_percent);
    resize(outer.width, outer.height);
}

// The reverse of apply_window_zoom. The window's own width serves as the picture width, since the
// menu and status bars take only height.
void MainWindow::zoom_from_window() {
    WindowSize zoom = zoom_from_window_size(window_metrics(width()), {width(), height()});
    settings.zoom_width_percent = zoom.width;
    settings.zoom_height_percent = zoom.height;
}

// The argument must be exactly 0 or 1, as it is compared with full_screen and stored there. The
// flag changes before the window does, so whatever the change of size sets off already sees the
// new state.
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

void MainWindow::run_tick() {
    // Sampled before the machine runs, so that a typing which finishes within this tick shows up
    // below as a change from busy to idle and is reported once.
    bool typing = simulation_state() != SimulationState::idle;
    key_queue_tick();
    emulation_tick();
    if (typing && simulation_state() == SimulationState::idle) typing_ended();
    // Told last, so that the tape window sees the state the machine reached in this tick.
    if (TapeWindow* tape_window = tape_unit_window()) tape_window->machine_ran();
}

void MainWindow::typing_ended() {
    if (keyboard_simulation.abandoned) {
        // From the event loop, so that no box opens in the middle of a warp slice.
        QMetaObject::invokeMethod(
            this,
            [this] {
                // Looked up when the box opens, not when it was queued: the simulation window may
                // have closed in between, and the main window then owns the box.
                QWidget* owner = shell.simulation_window ? shell.simulation_window.data() : this;
                run_box(QMessageBox::Warning, message(kWarningCaption),
                        message(kTypingAbandonedMessage), QMessageBox::Ok, false, owner);
            },
            Qt::QueuedConnection);
    }
}

void MainWindow::apply_keyboard_mode() {
    // Held keys are dropped first, so that a modifier noted under one mode does not carry over
    // into the other.
    keyboard_.forget();
    if (extra_settings.keyboard != KeyboardMode::by_character) {
        frame_view_->set_text_receiver(nullptr);
        return;
    }
    frame_view_->set_text_receiver([this](const QString& text) { type_text(text); });
}

void MainWindow::type_text(const QString& text) {
    // Going by UCS-4 makes a surrogate pair one character instead of two halves. A character that
    // has no key stroke is skipped and the rest is still typed.
    for (char32_t character : text.toUcs4()) {
        KeyStroke stroke;
        if (key_stroke_for_character(character, stroke)) {
            key_press(stroke.key, stroke.modifier_index, false);
        }
    }
}

void MainWindow::paste_clipboard() {
    type_clipboard(QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard), this);
}

void MainWindow::copy_screen() {
    QString text;
    for (const std::string& row : screen_text_rows()) {
        text += QString::fromUtf8(row.data(), qsizetype(row.size()));
        // Each row gets a line end, the last one too, so 16 rows give 16 line ends.
        text += QLatin1Char('\n');
    }
    QGuiApplication::clipboard()->setText(text, QClipboard::Clipboard);
}

void MainWindow::set_warp(bool on) {
    warp_ = on;
    actions_[kCommandWarp]->setChecked(on);
    status_->set_warp_text(on ? message(kWarpStatusMessage) : QString());
    if (on) {
        // An interval of 0 fires each time the event loop has handled its waiting events, so
        // slices follow one another without locking up the window.
        warp_timer_.start(0);
    } else {
        warp_timer_.stop();
        // While warp was on, present() did nothing, so the latest picture is shown now instead of
        // at the next presentation.
        frame_view_->present();
    }
}

void MainWindow::warp_slice() {
    // While paused there is nothing to hurry: look again at the clock's pace.
    if (is_paused()) {
        // The warp timer keeps running at the slow interval during a pause; the first slice after
        // the pause sets it back to 0.
        warp_timer_.setInterval(kTickMilliseconds);
        return;
    }
    warp_timer_.setInterval(0);
    QElapsedTimer clock;
    clock.start();
    // At least one tick runs, and the time is checked only between ticks. With ticks of 4 ms the
    // clock reads 4, 8, 12 and 16, so the slice ends after the fourth. The other two conditions
    // are there because a tick may itself end warp or pause the machine.
    do {
        run_tick();
    } while (warp_ && !is_paused() && clock.elapsed() < kWarpSliceMilliseconds);
}

void MainWindow::take_file(const std::string& path) {
    switch (given_file_kind(path)) {
        case GivenFileKind::tape: mount_tape_file(path, false); break;
        case GivenFileKind::text: type_text_file(path); break;
        case GivenFileKind::state: load_state_from(path); break;
        case GivenFileKind::other:
            run_box(QMessageBox::Warning, message(kWarningCaption),
                    message(kUnusableFileMessage) + QStringLiteral("\n\n") + local_text(path),
                    QMessageBox::Ok, false, this);
            break;
    }
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
    const QMimeData* data = event->mimeData();
    // Only the first URL decides whether the drag is accepted; dropEvent then passes over the
    // entries that are not local files.
    if (data->hasUrls() && !data->urls().isEmpty() && data->urls().front().isLocalFile()) {
        event->acceptProposedAction();
    }
}

void MainWindow::dropEvent(QDropEvent* event) {
    std::vector<std::string> paths;
    for (const QUrl& url : event->mimeData()->urls()) {
        // Paths travel through the program as encoded bytes; local_text turns them back into text
        // for the boxes.
        if (url.isLocalFile()) paths.push_back(QFile::encodeName(url.toLocalFile()).toStdString());
    }
    event->acceptProposedAction();
    // After the drop has ended: a box must not open inside the drag and drop.
    QMetaObject::invokeMethod(
        this,
        [this, paths] {
            // The list was copied into the lambda because the event is gone by now. The files are
            // taken one after another in the order of the drop.
            for (const std::string& path : paths) take_file(path);
        },
        Qt::QueuedConnection);
}

void MainWindow::run_command(int command) {
    switch (command) {
        case kCommandTape: open_tape_window(*this); break;
        case kCommandPaste: paste_clipboard(); break;
        case kCommandCopyScreen: copy_screen(); break;
        case kCommandWarp: set_warp(!warp_); break;
        case kCommandScreenshot: save_screenshot_as(); break;
        case kCommandTranscript: toggle_transcript(); break;
        case kCommandSimulation: open_simulation_window(*this); break;
        case kCommandPause:
            // Relies on shell.paused being 0 or 1, so that the subtraction flips it.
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
            // Queued, so that the menu action or key that asked for it has finished before the
            // window closes.
            QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
            break;
        case kCommandSettings: run_settings_window(*this); break;
        case kCommandDebugger: open_debugger_window(*this); break;
        case kCommandAbout: run_about_box(this); break;
        case kCommandHelp:
        case kCommandKeyboardHelp:
            // Set before the call, because open_help_window hands this mode to the window it
            // creates.
            shell.help_mode = command == kCommandKeyboardHelp ? 1 : 0;
            open_help_window(*this);
            break;
        default: break;
    }
}

// Shortcut keys are used up here and do not reach the machine. Some go through run_command, so
// that key and menu item behave alike.
void MainWindow::key_down(int virtual_key, int modifier_index, bool auto_repeat) {
    switch (virtual_key) {
        case vk::kPause: set_pause(1 - shell.paused); break;
        case vk::kPrior: set_full_screen(1); break;
        case vk::kNext: set_full_screen(0); break;
        case vk::kF9: run_command(kCommandDebugger); break;
        case vk::kF11: run_command(kCommandWarp); break;
        case vk::kF12: quick_screenshot(); break;
        case vk::kF2: run_command(kCommandQuickSave); break;
        case vk::kF3: run_command(kCommandQuickLoad); break;
        case vk::kF4: run_command(kCommandRewind); break;
        case vk::kScroll:
            clear_frame();
            machine_cold_start();
            break;
        case vk::kInsert:
            // Index 1 pastes; an index with either Ctrl bit, such as 2, 4 or 6, copies the screen.
            // Insert with no modifier, index 0, goes to the emulated keyboard.
            if (modifier_index == kShiftOnly) {
                paste_clipboard();
            } else if (modifier_index & kEitherCtrl) {
                copy_screen();
            } else {
                key_press(virtual_key, modifier_index, auto_repeat);
            }
            break;
        default: key_press(virtual_key, modifier_index, auto_repeat); break;
    }
}

void MainWindow::keyPressEvent(QKeyEvent* event) {
    input_handled();
    // System keys are left to Qt, which needs them for its own handling, and are not noted in
    // keyboard_.
    if (is_system_key(*event)) {
        QMainWindow::keyPressEvent(event);
        return;
    }
    // Read before key_pressed enters this press into keyboard_, so the index describes the
    // modifiers as they stood when the key went down.
    int modifiers = keyboard_.modifier_index(*event);
    keyboard_.key_pressed(*event);
    if (extra_settings.keyboard == KeyboardMode::by_character) {
        CharacterKey typed = keyboard_.typed_by_character(*event);
        // In character mode an ignored key ends here and a character goes straight to key_press
        // with the stroke's own modifiers, not those held. Any other kind falls through to
        // key_down, which is how the shortcut keys still work in this mode.
        if (typed.kind == CharacterKeyKind::ignored) return;
        if (typed.kind == CharacterKeyKind::by_character) {
            key_press(typed.stroke.key, typed.stroke.modifier_index, event->isAutoRepeat());
            return;
        }
    }
    key_down(virtual_key_of(*event), modifiers, event->isAutoRepeat());
}

void MainWindow::keyReleaseEvent(QKeyEvent* event) {
    input_handled();
    keyboard_.key_released(*event);
}

void MainWindow::changeEvent(QEvent* event) {
    // Once another window is active, key releases go there, and a Shift or Ctrl held during the
    // switch would otherwise stay noted as down.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow()) keyboard_.forget();
    QMainWindow::changeEvent(event);
}

void MainWindow::quick_screenshot() {
    // The machine stands still while the picture is written and the box is open; the earlier pause
    // state comes back at the end. quick_save works in the same way.
    int was_paused = shell.paused;
    set_pause(1);
    ScreenshotReport report = write_quick_screenshot();
    if (!full_screen) {
        QString text =
            report.text_message >= 0 ? message(report.text_message) : local_text(report.path);
        run_box(QMessageBox::NoIcon, message(report.caption_message), text, QMessageBox::Ok, false,
                this);
    }
    set_pause(was_paused);
}

void MainWindow::save_screenshot_as() {
    std::string path;
    // choose_file returns 0 when a file was chosen; any other result leaves everything as it was.
    if (choose_file(kFileKindScreenshot, path) != 0) return;
    ScreenshotReport report = write_screenshot_to(path);
    run_box(QMessageBox::NoIcon, message(report.caption_message), local_text(report.path),
            QMessageBox::Ok, false, this);
}

void MainWindow::show_transcript_report(const TranscriptReport& report) {
    QString text = local_text(report.path);
    if (report.text_message >= 0) text += QLatin1Char('\n') + message(report.text_message);
    run_box(QMessageBox::NoIcon, message(report.caption_message), text, QMessageBox::Ok, false);
}

void MainWindow::toggle_transcript() {
    if (transcript.recording) {
        TranscriptReport report = stop_transcript();
        // Unticked before the box opens, so the menu already shows the stopped state while the
        // report is being read.
        actions_[kCommandTranscript]->setChecked(false);
        show_transcript_report(report);
        return;
    }
    std::string path;
    TranscriptReport report;
    // A cancelled choice skips start_transcript and shows nothing. A start that works is silent
    // too; only a failed one is reported.
    if (choose_file(kFileKindTranscript, path) == 0 && !start_transcript(path, report)) {
        show_transcript_report(report);
    }
    // The item ticked itself; whether it records decides.
    actions_[kCommandTranscript]->setChecked(transcript.recording);
}

void MainWindow::show_state_saved(const StateFileReport& report) {
    // An empty path means that the report's message explains the outcome; otherwise the box names
    // the file.
    QString text = report.path.empty() ? message(report.message) : local_text(report.path);
    int caption = report.ok ? kStateSavedMessage : kStateWriteErrorMessage;
    run_box(QMessageBox::NoIcon, message(caption), text, QMessageBox::Ok, false);
}

void MainWindow::show_state_refused(const StateFileReport& report) {
    if (report.message < 0) return;  // declined by the user: nothing to tell
    // The report's detail is put into the message before the conversion to QString, as both are
    // UTF-8 bytes.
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
    // The question is asked only if load_state_file calls back. The comparison with 1 matters:
    // Cancel or a closed box gives 2, which would count as true if it were returned as a bool.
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
    // The box runs an event loop in which timers can fire and raise further warnings. The flag is
    // set before the box opens and cleared last, so those are dropped instead of stacking boxes.
    shell.warning_open = 1;
    std::string text = message_text(n);
    if (n == kIllegalOpcodeMessage) {
        // The program counter has already moved past the opcode, so the address is one less. The
        // mask wraps it within 16 bits: a counter of 0 gives -1, which becomes FFFF.
        int address = (machine.cpu.pc - 1) & 0xFFFF;
        char where[40];
        std::snprintf(where, sizeof where, "\nCode=%02x\nPC=%04x", bus_read(address), address);
        text += where;
    }
    text += "\n\n";
    text += message_text(kWarningHint);
    run_box(QMessageBox::Warning, message(kWarningCaption), QString::fromUtf8(text),
            QMessageBox::Ok, true, this);
    update_status_bar();
    shell.warning_open = 0;
}

void MainWindow::show_fatal(int n) {
    // Read before anything else, since the message lookup and the Qt calls below may overwrite
    // errno.
    int error = errno;
    QString text = message(n) + QStringLiteral("\nError #%1").arg(error);
    run_box(QMessageBox::Critical, message(kFatalCaption), text, QMessageBox::Ok, true, this);
    QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
}

void MainWindow::set_pause_mark(bool paused) {
    // setChecked does not emit triggered, so marking the item does not run the pause command
    // again.
    actions_[kCommandPause]->setChecked(paused);
}

void MainWindow::update_status() {
    // The strip is hidden in full screen, so its texts are not worked out; the first tick after
    // leaving brings them up to date.
    if (full_screen) return;
    status_->set_texts(status_bar_texts());
}

void MainWindow::present() {
    // In warp the machine would present thousands of times a second: the clock's tick
    // presents instead.
    if (!warp_) frame_view_->present();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (!shut_down_) {
        // Set first, so that a second close event, even one arriving while a box below is open,
        // does not write the files again.
        shut_down_ = true;
        // Both timers stop before anything is saved, so no tick from them changes the machine or
        // the tape while a box is open.
        timer_.stop();
        warp_timer_.stop();
        if (shell.debugger_window) shell.debugger_window->close();  // ends a run under way
        // The tape first: the settings then name the tape the files had, when the one in
        // the unit came from the command line.
        tape_save_back();
        if (transcript.recording) {
            TranscriptReport report = stop_transcript();
            // A transcript that was saved normally closes without a word; any other outcome is
            // shown before the window goes.
            if (report.caption_message != kTranscriptSavedMessage) show_transcript_report(report);
        }
        restore_settings_for_saving();
        save_settings();
        save_extra_settings();
        if (shell.help_window) shell.help_window->close();
        // Emitted last, when the tape, the transcript and the settings have been dealt with, so a
        // receiver may end the program.
        emit closed();
    }
    event->accept();
}
