// Start-up in order (a first run greets with the about box), the settings file read at
// start and written at exit, bad files taking the defaults, a BASIC setting without
// firmware told once, FIFOs in the working folder passed over, the machine reaching its
// prompt, the tape written back at exit.
#include <QDialog>
#include <QDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "app/message_catalogue.h"
#include "app/settings_file.h"
#include "board/machine_config.h"
#include "board/power.h"
#include "core/machine.h"
#include "core/message_numbers.h"
#include "devices/screen_reader.h"
#include "devices/tape.h"
#include "tests/ui/gui_fixture.h"
#include "ui/qt/common/frame_view.h"
#include "ui/qt/main/start_up.h"

namespace {

constexpr unsigned kWatchdogSeconds = 30;

const Bytes kDefaultFile = {0x01, 0x00, 0x01, 0x01, 0x03, 0xE8, 0x01, 0x00, 0x64,
                            0x00, 0x64, 0x00, 0x00, 0xF0, 0x00, 0x00, 0x00};

// A program start in its own current folder; remembers which windows it greeted with.
class ProgramRun {
  public:
    ProgramRun() : previous_(QDir::currentPath()) {
        reset_program_state();
        QDir::setCurrent(QString::fromStdString(folder.folder()));
        answerer.on_window = [this](QWidget* window) {
            greetings << window->objectName();
            main_window_visible_at_greeting = window_ != nullptr && window_->isVisible();
            if (auto* dialog = qobject_cast<QDialog*>(window)) dialog->reject();
        };
    }
    ~ProgramRun() {
        window_.reset();
        QDir::setCurrent(previous_);
        reset_program_state();
    }

    bool start() {
        window_ = std::make_unique<MainWindow>();
        return start_program(*window_);
    }
    MainWindow& window() { return *window_; }
    void close() {
        window_->close();
        QTest::qWait(10);
    }

    ScratchFolder folder;
    ModalAnswerer answerer;
    QStringList greetings;
    bool main_window_visible_at_greeting = true;

  private:
    QString previous_;
    std::unique_ptr<MainWindow> window_;
};

bool screen_shows_prompt() {
    for (const std::string& row : screen_text_rows()) {
        if (row == "OK") return true;
    }
    return false;
}

}  // namespace

class StartUpTest : public QObject {
    Q_OBJECT

  private slots:
    void a_first_run_greets_then_starts_with_the_defaults() {
        ProgramRun run;
        QVERIFY(run.start());
        QCOMPARE(run.greetings, QStringList{QStringLiteral("zelmorandabout")});
        QVERIFY(!run.main_window_visible_at_greeting);
        QCOMPARE(QString::fromStdString(working_folder),
                 QDir::toNativeSeparators(QDir::currentPath()) + QDir::separator());
        QVERIFY(run.window().windowTitle().contains(QStringLiteral("Emulateur des Proteus III")));
        QCOMPARE(machine.ram_size, 0x8000);
        QCOMPARE(machine.rom_map, 1);
        QCOMPARE(machine_config.speed_khz, 1000);
        QVERIFY(run.window().timer().isActive());
        QCOMPARE(run.window().timer().interval(), 78);
        QTRY_COMPARE(run.window().frame_view()->size(), QSize(560, 432));

        run.close();
        QCOMPARE(run.folder.read("zelmorand.ini"), kDefaultFile);
    }

    void the_machine_reaches_its_prompt() {
        ProgramRun run;
        run.folder.write("zelmorand.ini", kDefaultFile);
        QVERIFY(run.start());
        QTRY_VERIFY_WITH_TIMEOUT(screen_shows_prompt(), 5000);
        run.close();
    }

    void settings_are_read_back_at_the_next_start() {
        ProgramRun run;
        Bytes file = kDefaultFile;
        file[1] = 1;     // English
        file[2] = 0;     // 16K
        file[4] = 0x07;  // 2000 kHz
        file[5] = 0xD0;
        file[8] = 150;  // zoom 150 % both ways
        file[10] = 150;
        run.folder.write("zelmorand.ini", file);
        QVERIFY(run.start());
        QVERIFY(run.greetings.isEmpty());
        QVERIFY(run.window().windowTitle().contains(QStringLiteral("Proteus III emulator")));
        QCOMPARE(machine.ram_size, 0x4000);
        QCOMPARE(machine_config.speed_khz, 2000);
        QTRY_COMPARE(run.window().frame_view()->size(), QSize(840, 648));
        run.close();
        Bytes written = run.folder.read("zelmorand.ini");
        QCOMPARE(Bytes(written.begin(), written.begin() + 16),
                 Bytes(file.begin(), file.begin() + 16));
    }

    void bad_settings_files_take_the_defaults_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<bool>("greeted");
        QTest::addColumn<int>("language");
        QTest::addColumn<int>("speed");
        QTest::addColumn<int>("zoom_width");
        auto bytes = [](Bytes b) {
            return QByteArray(reinterpret_cast<const char*>(b.data()), qsizetype(b.size()));
        };
        Bytes short_file(kDefaultFile.begin(), kDefaultFile.begin() + 10);
        Bytes format_two = kDefaultFile;
        format_two[0] = 2;
        format_two[1] = 1;
        Bytes slow = kDefaultFile;  // 99 kHz, English, 150 %
        slow[1] = 1;
        slow[4] = 0x00;
        slow[5] = 0x63;
        slow[8] = 150;
        Bytes wide = kDefaultFile;  // zoom 1000 %, language 2, 5000 kHz
        wide[1] = 2;
        wide[4] = 0x13;
        wide[5] = 0x88;
        wide[7] = 0x03;
        wide[8] = 0xE8;
        QTest::newRow("short") << bytes(short_file) << true << 0 << 1000 << 100;
        QTest::newRow("format byte 2") << bytes(format_two) << true << 0 << 1000 << 100;
        QTest::newRow("speed 99") << bytes(slow) << false << 1 << 1000 << 150;
        QTest::newRow("zoom 1000, language 2") << bytes(wide) << false << 0 << 5000 << 100;
    }
    void bad_settings_files_take_the_defaults() {
        QFETCH(QByteArray, file);
        QFETCH(bool, greeted);
        QFETCH(int, language);
        QFETCH(int, speed);
        QFETCH(int, zoom_width);
        ProgramRun run;
        run.folder.write("zelmorand.ini", Bytes(file.begin(), file.end()));
        QVERIFY(run.start());
        QCOMPARE(run.greetings.size(), greeted ? 1 : 0);
        QCOMPARE(settings.language, language);
        QCOMPARE(machine_config.speed_khz, speed);
        QCOMPARE(settings.zoom_width_percent, zoom_width);
        run.close();
        QCOMPARE(int(run.folder.read("zelmorand.ini")[0]), 1);  // a good file at exit
    }

    // The settings file accepts BASIC settings 0 to 14; only 0 and 1 map a firmware.
    void a_basic_setting_without_firmware_is_told_once_data() {
        QTest::addColumn<int>("basic");
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("advice");  // in the box's text; empty: no box
        QTest::newRow("8K") << 0 << 0 << QString();
        QTest::newRow("14K") << 1 << 1 << QString();
        QTest::newRow("2, French") << 2 << 0
                                   << QStringLiteral(
                                          "Choisissez le BASIC 8K ou 14K dans la "
                                          "fenêtre Paramètres");
        QTest::newRow("14, English")
            << 14 << 1 << QStringLiteral("Choose the 8K or 14K BASIC in the Settings window");
    }
    void a_basic_setting_without_firmware_is_told_once() {
        QFETCH(int, basic);
        QFETCH(int, language);
        QFETCH(QString, advice);
        ProgramRun run;
        Bytes file = kDefaultFile;
        file[1] = static_cast<std::uint8_t>(language);
        file[6] = static_cast<std::uint8_t>(basic);
        run.folder.write("zelmorand.ini", file);
        QVERIFY(run.start());
        QCOMPARE(machine.rom_map, basic);  // the setting is kept as it was read
        if (advice.isEmpty()) {
            QCOMPARE(run.answerer.boxes.size(), std::size_t{0});
        } else {
            QCOMPARE(run.answerer.boxes.size(), std::size_t{1});
            const ModalAnswerer::Box& box = run.answerer.boxes.front();
            QCOMPARE(box.title, QString::fromUtf8(message_text(kWarningCaption, language)));
            QCOMPARE(box.icon, QMessageBox::Warning);
            QVERIFY(box.main_window_visible);
            QVERIFY2(box.text.contains(advice), qPrintable(box.text));
            QVERIFY2(box.text.contains(QStringLiteral(" %1 ").arg(basic)), qPrintable(box.text));
        }
        machine_cold_start();  // a later cold start (Scroll Lock) says nothing more
        QTest::qWait(50);
        QCOMPARE(run.answerer.boxes.size(), advice.isEmpty() ? std::size_t{0} : std::size_t{1});
        run.close();
        QCOMPARE(int(run.folder.read("zelmorand.ini")[6]), basic);
    }

    // A FIFO that no program writes would hold the start up for ever if it were opened;
    // the watchdog ends the test program instead.
    void fifos_named_as_its_files_never_hold_up_the_start() {
        ProgramRun run;
        for (const char* name : {"zelmorand.ini", "basic14k.rom"}) {
            QCOMPARE(::mkfifo(run.folder.file(name).c_str(), 0666), 0);
        }
        ::alarm(kWatchdogSeconds);
        QVERIFY(run.start());
        QCOMPARE(run.greetings, QStringList{QStringLiteral("zelmorandabout")});  // no settings
        QTRY_VERIFY_WITH_TIMEOUT(screen_shows_prompt(), 5000);  // the built-in 14K BASIC
        run.close();
        ::alarm(0);
        QVERIFY(std::filesystem::is_fifo(run.folder.file("zelmorand.ini")));  // not replaced
        QVERIFY(std::filesystem::is_fifo(run.folder.file("basic14k.rom")));
    }

    void a_modified_tape_is_written_back_at_exit() {
        ProgramRun run;
        run.folder.write("zelmorand.ini", kDefaultFile);
        run.folder.write("game.k7", {1, 2, 3});
        QVERIFY(run.start());
        tape.folder = run.folder.folder();
        tape.file_name = "game.k7";
        tape_load(0);
        QCOMPARE(tape.loaded, 1);
        tape.write_protected = 0;
        tape_write_byte(9);
        run.close();
        QCOMPARE(run.folder.read("game.k7"), (Bytes{9, 2, 3}));
        Bytes settings_file = run.folder.read("zelmorand.ini");
        std::string text(settings_file.begin() + 16, settings_file.end() - 1);
        QCOMPARE(QString::fromStdString(text), QString::fromStdString(run.folder.file("game.k7")));
        QCOMPARE(int(settings_file[3]) & 1, 0);  // the tape's protection is kept
    }
};

QTEST_MAIN(StartUpTest)
#include "app/settings.h"
#include "core/working_folder.h"
#include "start_up_gui_test.moc"
