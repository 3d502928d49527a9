/*
 * Brings the desktop program up and runs its event loop. run_desktop creates the application, the
 * test hook and the window; start_program then loads the settings, checks the display, shows the
 * window, starts its timer and cold starts the machine. A display failure ends that sequence
 * early, but the event loop is still entered, and the hook is not started.
 */
#include "shell/qt/start_up.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QScreen>
#include <QTranslator>

#include "core/machine.h"
#include "core/settings.h"
#include "display/display_error.h"
#include "display/qt/frame_view.h"
#include "shell/qt/about_dialog.h"
#include "shell/qt/main_window.h"
#include "shell/qt/test_hook.h"
#include "shell/settings_file.h"
#include "shell/version.h"

namespace {

constexpr int kFrameBitmapMessage = 24;

void report_display_error(MainWindow& window, std::uint32_t code, const char* step) {
    QMessageBox box(QMessageBox::NoIcon, QString::fromLatin1(kDisplayErrorCaption),
                    QString::fromLatin1(display_error_text(code, step).c_str()), QMessageBox::Ok,
                    &window);
    box.exec();
    // Queued, because run_desktop enters the event loop only after start_program has returned; the
    // close is handled there.
    QMetaObject::invokeMethod(&window, &QWidget::close, Qt::QueuedConnection);
}

}  // namespace

void use_language_for_qt_texts(int language) {
    static QTranslator* translator = nullptr;
    // The translator installed by an earlier call is removed first, so switching to English or
    // loading French again leaves no old one active.
    if (translator != nullptr) {
        QCoreApplication::removeTranslator(translator);
        delete translator;
        translator = nullptr;
    }
    if (language != 0) return;  // Qt speaks English by itself
    auto* french = new QTranslator;
    if (french->load(QStringLiteral("qtbase_fr"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(french);
        translator = french;
    } else {
        delete french;
    }
}

void init_settings(MainWindow& window) {
    init_working_folder();
    set_default_settings();
    if (!load_settings()) run_about_box(&window);
    // Has to follow the load, which can change settings.language; the menu texts come after it for
    // the same reason.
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
    // The program ends through the main window's closed signal, not when Qt sees the last window
    // go.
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
