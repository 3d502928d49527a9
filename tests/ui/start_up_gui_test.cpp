// Start-up in order (a first run greets with the about box), the settings file read at
// start and written at exit, bad files taking the defaults, the machine reaching its
// prompt, the tape written back at exit.
#include <QDialog>
#include <QDir>
#include <QTest>

#include "app/settings_file.h"
#include "board/machine_config.h"
#include "core/machine.h"
#include "devices/screen_reader.h"
#include "devices/tape.h"
#include "tests/ui/gui_fixture.h"
#include "ui/qt/common/frame_view.h"
#include "ui/qt/main/start_up.h"

namespace {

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
