#include "ui/qt/main/start_up.h"

#include <QApplication>
#include <QMessageBox>
#include <QScreen>
#include <string>

#include <cstdio>
#include <cstdlib>
#include "app/display_error.h"
#include "app/message_catalogue.h"

#include "app/display_error.h"
#include "app/extra_settings.h"
#include "app/given_files.h"
#include "app/run_options.h"
#include "app/settings.h"
#include "app/settings_file.h"
#include "app/version.h"
#include "board/machine_config.h"
#include "board/machine_history.h"
#include "board/power.h"
#include "core/machine.h"
#include "core/message_numbers.h"
#include "core/working_folder.h"
#include "ui/qt/common/frame_view.h"
#include "ui/qt/common/message_boxes.h"
#include "ui/qt/common/qt_language.h"
#include "ui/qt/main/main_window.h"
#include "ui/qt/main/shell_state.h"
#include "ui/qt/main/test_hook.h"
#include "ui/qt/windows/about_dialog.h"

namespace {

void report_display_error(MainWindow& window, std::uint32_t code, const char* step) {
    QMessageBox box(QMessageBox::NoIcon, QString::fromLatin1(kDisplayErrorCaption),
                    QString::fromLatin1(display_error_text(code, step).c_str()), QMessageBox::Ok,
                    &window);
    box.exec();
    QMetaObject::invokeMethod(&window, &QWidget::close, Qt::QueuedConnection);
}

// The settings file may hold a BASIC setting that maps no firmware (it accepts 0 to 14,
// the settings window offers only the 8K and 14K BASIC): the machine then shows nothing
// at all. Told once, when the program starts, with where to choose a firmware.
void warn_when_no_firmware() {
    if (basic_setting_maps_firmware(machine_config.basic_setting)) return;
    std::string text = fill_message(message_text(kNoFirmwareMessage),
                                    std::to_string(machine_config.basic_setting));
    shell.warning_open = 1;  // a warning posted meanwhile waits for this box
    run_box(QMessageBox::Warning, message(kWarningCaption), QString::fromUtf8(text),
            QMessageBox::Ok, true);
    shell.warning_open = 0;
}

std::vector<std::string> arguments_of(int argc, char** argv) {
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
    return arguments;
}

// --help or --version anywhere among the options, before Qt reads any of them.
CommandLineAction asked_to_print(const std::vector<std::string>& arguments) {
    for (const std::string& argument : arguments) {
        if (argument == "--") break;
        if (argument == "--help" || argument == "-h") return CommandLineAction::help;
        if (argument == "--version") return CommandLineAction::version;
    }
    return CommandLineAction::run;
}

// Whether a window can be shown at all: without one Qt cannot even start, and bad
// options are only told on standard error.
bool display_reachable() {
#if defined(Q_OS_LINUX) || defined(Q_OS_FREEBSD)
    return std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr ||
           std::getenv("QT_QPA_PLATFORM") != nullptr;
#else
    return true;
#endif
}

void print_bad_usage(const std::string& error) {
    std::fprintf(stderr, "zelmorand: %s\n\n%s", error.c_str(), desktop_usage_text());
}

}  // namespace

void init_settings(MainWindow& window, const DesktopOptions& options) {
    init_working_folder();
    set_default_settings();
    bool had_settings = load_settings();
    load_extra_settings();
    forget_run_options();
    apply_run_options(options);
    if (!had_settings) run_about_box(&window);
    use_language_for_qt_texts(settings.language);
    window.set_menu_texts();
    window.apply_keyboard_mode();
}

bool display_open(MainWindow& window) {
    if (QGuiApplication::primaryScreen() == nullptr) {
        report_display_error(window, kDisplayErrorNoHardware, "DirectDrawCreate");
        return false;
    }
    if (window.frame_view()->shown_frame().isNull()) {
        window.show_fatal(kFrameBitmapMessage);
        return false;
    }
    return true;
}

bool start_program(MainWindow& window, const DesktopOptions& options) {
    working_folder.clear();
    version_text = make_version_text(build_date());
    init_settings(window, options);
    if (!display_open(window)) return false;
    window.apply_window_zoom();
    window.show();
    window.start_timer();
    machine_cold_start();
    history_start();  // the last minute of the machine, for rewind and reverse steps
    if (!options.state_path.empty()) window.load_state_from(options.state_path);
    warn_when_no_firmware();
    // The simulation types once the firmware waits for a key.
    if (!options.type_path.empty()) type_text_file(options.type_path);
    return true;
}

bool read_command_line(const std::vector<std::string>& arguments, DesktopOptions& options) {
    std::vector<std::string> ours;
    for (const std::string& argument : arguments) {
        if (!TestHook::takes(argument)) ours.push_back(argument);
    }
    CommandLine line = parse_desktop_command_line(ours);
    std::string error =
        line.action == CommandLineAction::bad ? line.error : check_desktop_files(line.options);
    if (error.empty()) {
        options = line.options;
        return true;
    }
    print_bad_usage(error);
    // The box speaks the language the program would have spoken.
    init_working_folder();
    set_default_settings();
    load_settings();
    if (line.options.language) settings.language = *line.options.language;
    use_language_for_qt_texts(settings.language);
    run_box(QMessageBox::Critical, message(kCommandLineCaption),
            QString::fromLocal8Bit(error.c_str()) + QStringLiteral("\n\n") +
                QString::fromUtf8(desktop_usage_text()),
            QMessageBox::Ok, false);
    working_folder.clear();
    return false;
}

int run_desktop(int argc, char** argv) {
    std::vector<std::string> arguments = arguments_of(argc, argv);
    switch (asked_to_print(arguments)) {
        case CommandLineAction::help: std::fputs(desktop_usage_text(), stdout); return 0;
        case CommandLineAction::version:
            std::fputs(desktop_version_line(make_version_text(build_date())).c_str(), stdout);
            return 0;
        default: break;
    }
    if (!display_reachable()) {
        CommandLine line = parse_desktop_command_line(arguments);
        if (line.action == CommandLineAction::bad) {
            print_bad_usage(line.error);
            return kBadUsageStatus;
        }
    }
    QCoreApplication::setAttribute(Qt::AA_MacDontSwapCtrlAndMeta);
    QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    DesktopOptions options;
    if (!read_command_line(arguments_of(argc, argv), options)) return kBadUsageStatus;
    TestHook hook(QCoreApplication::arguments());

    MainWindow window;
    QObject::connect(&window, &MainWindow::closed, &application, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    if (start_program(window, options)) hook.start(window);
    int code = application.exec();
    // The program always ends with 0; only a test run reports its outcome.
    return hook.active() ? code : 0;
}
