#include "ui/qt/main/start_up.h"

#include <QApplication>
#include <QMessageBox>
#include <QScreen>

#include "app/display_error.h"
#include "app/extra_settings.h"
#include "app/settings.h"
#include "app/settings_file.h"
#include "app/version.h"
#include "board/machine_config.h"
#include "board/power.h"
#include "core/machine.h"
#include "core/message_numbers.h"
#include "core/working_folder.h"
#include "ui/qt/common/frame_view.h"
#include "ui/qt/common/qt_language.h"
#include "ui/qt/main/main_window.h"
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

}  // namespace

void init_settings(MainWindow& window) {
    init_working_folder();
    set_default_settings();
    if (!load_settings()) run_about_box(&window);
    load_extra_settings();
    use_language_for_qt_texts(settings.language);
    window.set_menu_texts();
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

bool start_program(MainWindow& window) {
    working_folder.clear();
    version_text = make_version_text(build_date());
    init_settings(window);
    if (!display_open(window)) return false;
    window.apply_window_zoom();
    window.show();
    window.start_timer();
    machine_cold_start();
    return true;
}

int run_desktop(int argc, char** argv) {
    QCoreApplication::setAttribute(Qt::AA_MacDontSwapCtrlAndMeta);
    QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    TestHook hook(QCoreApplication::arguments());

    MainWindow window;
    QObject::connect(&window, &MainWindow::closed, &application, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    if (start_program(window)) hook.start(window);
    int code = application.exec();
    // The program always ends with 0; only a test run reports its outcome.
    return hook.active() ? code : 0;
}
