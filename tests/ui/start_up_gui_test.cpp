// Start-up in order (a first run greets with the about box), the settings files read at
// start and written at exit, bad files taking the defaults, a BASIC setting without
// firmware told once, FIFOs in the working folder passed over, the machine reaching its
// prompt, the tape written back at exit, and the command line: its options for this run
// only, its tape and its typing, bad options, and --help and --version without a
// display.
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QProcess>
#include <QRadioButton>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "app/extra_settings.h"
#include "app/menu_table.h"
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
#include "ui/qt/windows/settings_dialog.h"

namespace {

// Long enough for the five-second wait for the prompt plus start and exit. When it runs out,
// SIGALRM ends the whole test program.
constexpr unsigned kWatchdogSeconds = 30;

// As the tests below use it: byte 0 is the format, 1 the language, 2 the RAM size, bit 0 of byte 3
// the tape protection, 4 and 5 the speed, 6 the BASIC, 7 and 8 the zoom width, 9 and 10 the zoom
// height. Two-byte values have the high byte first, so 0x03, 0xE8 is 1000 kHz. The tape's path
// starts at byte 16 and ends with a zero; here it is empty.
const Bytes kDefaultFile = {0x01, 0x00, 0x01, 0x01, 0x03, 0xE8, 0x01, 0x00, 0x64,
                            0x00, 0x64, 0x00, 0x00, 0xF0, 0x00, 0x00, 0x00};

// A program start in its own current folder; remembers which windows it greeted with.
class ProgramRun {
  public:
    // The current folder is saved before it is changed, and the global state is reset before the
    // scratch folder takes over. A test can thus put files into the folder between construction
    // and start().
    ProgramRun() : previous_(QDir::currentPath()) {
        reset_program_state();
        QDir::setCurrent(QString::fromStdString(folder.folder()));
        // Runs for modal windows while start() is still busy. Rejecting the dialog lets the start
        // go on; without it the about box would wait for a user. The callback captures this, so a
        // ProgramRun must stay where it was built.
        answerer.on_window = [this](QWidget* window) {
            greetings << window->objectName();
            main_window_visible_at_greeting = window_ != nullptr && window_->isVisible();
            if (auto* dialog = qobject_cast<QDialog*>(window)) dialog->reject();
        };
    }
    // The window goes first, while its folder is still the current one. The old folder is restored
    // before the scratch folder member is destroyed.
    ~ProgramRun() {
        window_.reset();
        QDir::setCurrent(previous_);
        reset_program_state();
    }

    // The window is stored in window_ before start_program() runs, so the greeting callback can
    // ask whether it is visible. window() and close() may be used only after this.
    bool start(const DesktopOptions& options = {}) {
        window_ = std::make_unique<MainWindow>();
        return start_program(*window_, options);
    }
    MainWindow& window() { return *window_; }
    // Closing is the program's exit, so the tests read the files it writes after this call. The
    // short wait lets events queued by the close run.
    void close() {
        window_->close();
        QTest::qWait(10);
    }

    ScratchFolder folder;
    ModalAnswerer answerer;
    QStringList greetings;
    // Starts as true, so a test expecting a greeting before the main window fails if no greeting
    // came at all.
    bool main_window_visible_at_greeting = true;

  private:
    QString previous_;
    std::unique_ptr<MainWindow> window_;
};

// The whole row has to match, leading spaces included: a row reading 42 without its space does not
// count as one with it.
bool screen_shows(const std::string& wanted) {
    for (const std::string& row : screen_text_rows()) {
        if (row == wanted) return true;
    }
    return false;
}

// Latin-1 maps each byte to one character, and the explicit size keeps zero bytes, so any file
// content can be compared and is printed readably when a test fails.
QString text_of(const Bytes& bytes) {
    return QString::fromLatin1(reinterpret_cast<const char*>(bytes.data()),
                               qsizetype(bytes.size()));
}

// The fixed part without the tape path, for runs that may write another path after it. The minimum
// keeps a file shorter than 16 bytes from being read past its end.
Bytes header_of(const Bytes& bytes) {
    return Bytes(bytes.begin(), bytes.begin() + std::min<std::size_t>(bytes.size(), 16));
}

// The default file naming a tape, write-protected.
Bytes settings_with_tape(const std::string& path) {
    // Drops the closing zero, appends the path and closes it again: a path of 7 characters gives
    // 16 + 7 + 1 = 24 bytes. Byte 3 stays 1, which is what protects the tape.
    Bytes file(kDefaultFile.begin(), kDefaultFile.end() - 1);
    file.insert(file.end(), path.begin(), path.end());
    file.push_back(0);
    return file;
}

// An exact OK row is BASIC waiting for a command, which shows that the firmware has run through
// its own start.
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
        // No settings file exists in the new folder, which is what makes this a first run. The
        // about box must come exactly once and before the main window is visible.
        QCOMPARE(run.greetings, QStringList{QStringLiteral("zelmorandabout")});
        QVERIFY(!run.main_window_visible_at_greeting);
        // The working folder is stored with its closing separator, so a file name can be appended
        // directly.
        QCOMPARE(QString::fromStdString(working_folder),
                 QDir::toNativeSeparators(QDir::currentPath()) + QDir::separator());
        QVERIFY(run.window().windowTitle().contains(QStringLiteral("Emulateur des Proteus III")));
        QCOMPARE(machine.ram_size, 0x8000);
        QCOMPARE(machine.rom_map, 1);
        QCOMPARE(machine_config.speed_khz, 1000);
        QVERIFY(run.window().timer().isActive());
        QCOMPARE(run.window().timer().interval(), 78);
        // The picture at 100 % is 560 by 432. The size may settle only after some events, so it is
        // retried.
        QTRY_COMPARE(run.window().frame_view()->size(), QSize(560, 432));

        run.close();
        QCOMPARE(run.folder.read("zelmorand.ini"), kDefaultFile);
    }

    void the_machine_reaches_its_prompt() {
        ProgramRun run;
        // A valid settings file avoids the greeting, which is tested elsewhere.
        run.folder.write("zelmorand.ini", kDefaultFile);
        QVERIFY(run.start());
        // The waiting macro runs the event loop, so the window's own timer drives the machine
        // here; the test does not tick it.
        QTRY_VERIFY_WITH_TIMEOUT(screen_shows_prompt(), 5000);
        run.close();
    }

    void settings_are_read_back_at_the_next_start() {
        ProgramRun run;
        Bytes file = kDefaultFile;
        file[1] = 1;     // English
        file[2] = 0;     // 16K
        file[4] = 0x07;  // 2000 kHz
        // 0x07D0 is 2000; both bytes have to change together.
        file[5] = 0xD0;
        file[8] = 150;  // zoom 150 % both ways
        file[10] = 150;
        run.folder.write("zelmorand.ini", file);
        QVERIFY(run.start());
        QVERIFY(run.greetings.isEmpty());
        QVERIFY(run.window().windowTitle().contains(QStringLiteral("Proteus III emulator")));
        QCOMPARE(machine.ram_size, 0x4000);
        QCOMPARE(machine_config.speed_khz, 2000);
        // One and a half times 560 by 432. Different zooms for width and height would not show in
        // this row.
        QTRY_COMPARE(run.window().frame_view()->size(), QSize(840, 648));
        run.close();
        Bytes written = run.folder.read("zelmorand.ini");
        QCOMPARE(Bytes(written.begin(), written.begin() + 16),
                 Bytes(file.begin(), file.begin() + 16));
    }

    // Two outcomes are told apart. A file that is too short or of another format is refused whole
    // and treated as a first run, with the greeting; a file with one value out of range loses that
    // value alone.
    void bad_settings_files_take_the_defaults_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<bool>("greeted");
        QTest::addColumn<int>("language");
        QTest::addColumn<int>("speed");
        QTest::addColumn<int>("zoom_width");
        // The column type is QByteArray, so each file is converted here and back to Bytes in the
        // test.
        auto bytes = [](Bytes b) {
            return QByteArray(reinterpret_cast<const char*>(b.data()), qsizetype(b.size()));
        };
        // Ten bytes end inside the 16-byte header, before the zoom height is complete.
        Bytes short_file(kDefaultFile.begin(), kDefaultFile.begin() + 10);
        // The language is set to 1 as well, so that finding 0 after the start shows that nothing
        // of the refused file was taken.
        Bytes format_two = kDefaultFile;
        format_two[0] = 2;
        format_two[1] = 1;
        // English and the width of 150 % must survive although the speed falls back to 1000.
        Bytes slow = kDefaultFile;  // 99 kHz, English, 150 %
        slow[1] = 1;
        slow[4] = 0x00;
        slow[5] = 0x63;
        slow[8] = 150;
        // The reverse case: 0x1388, or 5000 kHz, is kept while the zoom width returns to 100 and
        // the language to 0.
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
        // Byte 0 is the format, so even a refused file is replaced by one that the next start
        // accepts.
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
        // The highest setting the file accepts, in the other language; its two digits also test
        // the number in the text.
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
        // The value is not corrected on the way in, since it must also be written back unchanged
        // at the end.
        QCOMPARE(machine.rom_map, basic);  // the setting is kept as it was read
        if (advice.isEmpty()) {
            QCOMPARE(run.answerer.boxes.size(), std::size_t{0});
        } else {
            QCOMPARE(run.answerer.boxes.size(), std::size_t{1});
            const ModalAnswerer::Box& box = run.answerer.boxes.front();
            QCOMPARE(box.title, QString::fromUtf8(message_text(kWarningCaption, language)));
            QCOMPARE(box.icon, QMessageBox::Warning);
            // Unlike the about box of a first run, this one comes once the main window is visible.
            QVERIFY(box.main_window_visible);
            QVERIFY2(box.text.contains(advice), qPrintable(box.text));
            // The setting's number must stand alone between spaces, so a digit inside another
            // number, such as the 4 of 14K, does not satisfy the check.
            QVERIFY2(box.text.contains(QStringLiteral(" %1 ").arg(basic)), qPrintable(box.text));
        }
        // The count of boxes must be the same after another cold start, with 50 ms of events for a
        // late one to appear.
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
            // mkfifo() returns 0 on success. If the FIFOs could not be made, the test would prove
            // nothing, so it stops here.
            QCOMPARE(::mkfifo(run.folder.file(name).c_str(), 0666), 0);
        }
        ::alarm(kWatchdogSeconds);
        QVERIFY(run.start());
        QCOMPARE(run.greetings, QStringList{QStringLiteral("zelmorandabout")});  // no settings
        // The ROM file in the folder is a FIFO as well, so reaching the prompt shows that the
        // firmware came from elsewhere.
        QTRY_VERIFY_WITH_TIMEOUT(screen_shows_prompt(), 5000);  // the built-in 14K BASIC
        // The watchdog is still running here, because the exit deals with the settings file too
        // and could be held up in the same way.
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
        // Mounts the tape through the global state, as no path was given in the settings file or
        // the options.
        tape.folder = run.folder.folder();
        tape.file_name = "game.k7";
        tape_load(0);
        QCOMPARE(tape.loaded, 1);
        // Protection is lifted after the load and before the write, so the byte can reach the
        // tape.
        tape.write_protected = 0;
        tape_write_byte(9);
        run.close();
        // The 9 replaces the first byte at the tape's start and the other two stay, so the file
        // keeps its length.
        QCOMPARE(run.folder.read("game.k7"), (Bytes{9, 2, 3}));
        Bytes settings_file = run.folder.read("zelmorand.ini");
        // Takes the path alone: after the 16-byte header and without the closing zero.
        std::string text(settings_file.begin() + 16, settings_file.end() - 1);
        QCOMPARE(QString::fromStdString(text), QString::fromStdString(run.folder.file("game.k7")));
        QCOMPARE(int(settings_file[3]) & 1, 0);  // the tape's protection is kept
    }

    void the_extra_settings_file_is_read_at_start_and_written_at_exit() {
        ProgramRun run;
        run.folder.write("zelmorand.ini", kDefaultFile);
        // The first line is a key the program does not know. It must be kept, and is written after
        // the known one at exit.
        run.folder.write_text("zelmorand.cfg", "later=1\nkeyboard=position\n");
        QVERIFY(run.start());
        QCOMPARE(extra_settings.keyboard, KeyboardMode::by_position);
        // Typing by position works with the keys themselves, so the view must not take part in
        // input methods; by character it must.
        QVERIFY(!run.window().frame_view()->testAttribute(Qt::WA_InputMethodEnabled));
        // Changed while the program runs, so the file written at exit must show the present value
        // and not the one read at start.
        extra_settings.keyboard = KeyboardMode::by_character;
        run.close();
        QCOMPARE(text_of(run.folder.read("zelmorand.cfg")),
                 QStringLiteral("keyboard=character\nlater=1\n"));
        QCOMPARE(header_of(run.folder.read("zelmorand.ini")), header_of(kDefaultFile));

        // A first run writes one with the defaults.
        ProgramRun fresh;
        // Its constructor ran while the first run still existed and saved that run's folder as the
        // previous one. Being destroyed first, it goes back there, and the first run then restores
        // the original folder.
        QVERIFY(fresh.start());
        QCOMPARE(extra_settings.keyboard, KeyboardMode::by_character);
        QVERIFY(fresh.window().frame_view()->testAttribute(Qt::WA_InputMethodEnabled));
        fresh.close();
        QCOMPARE(text_of(fresh.folder.read("zelmorand.cfg")),
                 QStringLiteral("keyboard=character\n"));
    }

    void options_hold_for_this_run_only() {
        ProgramRun run;
        run.folder.write("zelmorand.ini", kDefaultFile);
        DesktopOptions options;
        // Each option differs from the default file, so a value taken from the file instead would
        // show.
        options.basic_setting = kBasic8K;
        options.ram_setting = kRam16K;
        options.speed_khz = 2500;
        options.language = 1;
        options.keyboard = KeyboardMode::by_position;
        QVERIFY(run.start(options));
        QVERIFY(run.greetings.isEmpty());
        QCOMPARE(machine.rom_map, kBasic8K);
        QCOMPARE(machine.ram_size, 0x4000);
        QCOMPARE(machine_config.speed_khz, 2500);
        QCOMPARE(settings.language, 1);
        QVERIFY(run.window().windowTitle().contains(QStringLiteral("Proteus III emulator")));
        QCOMPARE(extra_settings.keyboard, KeyboardMode::by_position);
        QVERIFY(!run.window().frame_view()->testAttribute(Qt::WA_InputMethodEnabled));
        run.close();
        // Although every one of these settings was in force during the run, the files get what
        // they would have had without the options.
        QCOMPARE(header_of(run.folder.read("zelmorand.ini")), header_of(kDefaultFile));
        QCOMPARE(text_of(run.folder.read("zelmorand.cfg")), QStringLiteral("keyboard=character\n"));
    }

    void a_setting_changed_in_the_settings_window_is_kept() {
        ProgramRun run;
        run.folder.write("zelmorand.ini", kDefaultFile);
        DesktopOptions options;
        // The speed and the keyboard are then changed in the dialog while the language is left
        // alone, so both fates of an option are seen in one run.
        options.speed_khz = 2500;
        options.language = 1;
        options.keyboard = KeyboardMode::by_position;
        QVERIFY(run.start(options));
        {
            // The block destroys the dialog before the main window it was built on is closed.
            SettingsDialog dialog(run.window());
            qobject_cast<QLineEdit*>(dialog.control(kIdSpeed))->setText(QStringLiteral("3000"));
            qobject_cast<QRadioButton*>(dialog.control(kIdByCharacter))->click();
            qobject_cast<QAbstractButton*>(dialog.control(kIdOk))->click();
        }
        // OK applies the values at once, over those given as options.
        QCOMPARE(machine_config.speed_khz, 3000);
        QVERIFY(run.window().frame_view()->testAttribute(Qt::WA_InputMethodEnabled));
        run.close();
        Bytes written = run.folder.read("zelmorand.ini");
        // The dialog was confirmed while English was in use, yet the language option is still not
        // saved, because the user did not change it there.
        QCOMPARE(int(written[1]), 0);  // the language stays as the file had it
        // 3000 is 0x0BB8, so the bytes are 0x0B and 0xB8.
        QCOMPARE(int(written[4] << 8 | written[5]), 3000);
        QCOMPARE(text_of(run.folder.read("zelmorand.cfg")), QStringLiteral("keyboard=character\n"));
    }

    void a_writable_tape_of_the_command_line_is_made_and_written_back() {
        ProgramRun run;
        run.folder.write("old.k7", {7, 7});
        // The saved settings name one tape and the option another, to show that the option's tape
        // is mounted without taking the other's place in the file.
        Bytes file = settings_with_tape(run.folder.file("old.k7"));
        run.folder.write("zelmorand.ini", file);
        DesktopOptions options;
        options.tape_path = run.folder.file("new.k7");
        options.tape_writable = true;
        QVERIFY(run.start(options));
        // The file must exist as soon as the program has started, before a byte is written to it.
        QVERIFY(run.folder.exists("new.k7"));
        QCOMPARE(tape.loaded, 1);
        QCOMPARE(QString::fromStdString(tape.file_name), QStringLiteral("new.k7"));
        QCOMPARE(tape.write_protected, 0);
        tape_write_byte(0x41);
        tape_write_byte(0x42);
        run.close();
        QCOMPARE(run.folder.read("new.k7"), (Bytes{0x41, 0x42}));
        QCOMPARE(run.folder.read("old.k7"), (Bytes{7, 7}));
        // The whole file is compared, path included, not just the header.
        QCOMPARE(run.folder.read("zelmorand.ini"), file);  // still the old tape, protected
    }

    void a_protected_tape_of_the_command_line_is_mounted_as_it_is() {
        ProgramRun run;
        run.folder.write("zelmorand.ini", kDefaultFile);
        run.folder.write("game.k7", {1, 2, 3});
        DesktopOptions options;
        options.tape_path = run.folder.file("game.k7");
        QVERIFY(run.start(options));
        QCOMPARE(tape.loaded, 1);
        // Without tape_writable the tape is protected, which keeps a program from changing a file
        // the user merely named.
        QCOMPARE(tape.write_protected, 1);
        QCOMPARE(tape.length, 3);
        run.close();
        // No tape named, as the file had it.
        Bytes written = run.folder.read("zelmorand.ini");
        // The path part is the folder alone followed by the closing zero: the tape of the option
        // must not leave its name behind.
        QCOMPARE(text_of(Bytes(written.begin() + 16, written.end())),
                 QString::fromStdString(run.folder.folder()) + QChar(0));
    }

    void a_text_of_the_command_line_is_typed_at_the_prompt() {
        ProgramRun run;
        run.folder.write("zelmorand.ini", kDefaultFile);
        run.folder.write_text("sum.bas", "PRINT 6*7\n");
        DesktopOptions options;
        options.type_path = run.folder.file("sum.bas");
        QVERIFY(run.start(options));
        // BASIC prints a positive number with a space in the sign's place, hence the space before
        // 42. The typed line itself cannot match, as the row has to be equal. The wait covers the
        // firmware's start, the typing and the answer.
        QTRY_VERIFY_WITH_TIMEOUT(screen_shows(" 42"), 5000);
        run.close();
    }

    void bad_options_say_so_in_a_box_and_start_nothing_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("error");
        QTest::newRow("unknown") << QStringList{"--bogus"} << "unknown option '--bogus'";
        QTest::newRow("speed") << QStringList{"--speed", "50"}
                               << "--speed: '50' is not 100..9999 (kHz)";
        QTest::newRow("missing text") << QStringList{"--type", "/nonexistent/x.bas"}
                                      << "--type: '/nonexistent/x.bas' is missing";
    }
    void bad_options_say_so_in_a_box_and_start_nothing() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, error);
        // There is no ProgramRun here, since the options are read before a main window exists, so
        // the global state is reset by hand.
        reset_program_state();
        ModalAnswerer answerer;
        std::vector<std::string> list;
        for (const QString& argument : arguments) list.push_back(argument.toStdString());
        DesktopOptions options;
        QVERIFY(!read_command_line(list, options));
        QCOMPARE(int(answerer.boxes.size()), 1);
        QCOMPARE(answerer.boxes[0].title, QString::fromUtf8(message_text(kCommandLineCaption, 0)));
        // The box has the error first, then an empty line and the usage text. Only the start is
        // compared, so the list of options can grow.
        QVERIFY(answerer.boxes[0].text.startsWith(error + QStringLiteral("\n\nUsage: zelmorand")));
        QCOMPARE(answerer.boxes[0].icon, QMessageBox::Critical);
        QVERIFY(!answerer.boxes[0].main_window_visible);
        // The start sets the working folder, so an empty one shows that it was not reached.
        QVERIFY(working_folder.empty());
    }

    void good_options_and_the_test_options_pass() {
        reset_program_state();
        ScratchFolder folder;
        folder.write("x.k7", {1});
        ModalAnswerer answerer;
        DesktopOptions options;
        // The backslash and the n are two characters in the argument, not a line feed. The last
        // argument has no option before it and is taken as the tape.
        QVERIFY(read_command_line(
            {"--speed", "2000", "--test-type=PRINT 1\\n", folder.file("x.k7")}, options));
        QCOMPARE(options.speed_khz, 2000);
        QCOMPARE(QString::fromStdString(options.tape_path),
                 QString::fromStdString(folder.file("x.k7")));
        QVERIFY(answerer.boxes.empty());
    }

    void help_and_version_print_without_a_display_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("output");
        QTest::addColumn<QString>("errors");
        QTest::newRow("--help") << QStringList{"--help"} << 0 << "Usage: zelmorand"
                                << "";
        QTest::newRow("--version") << QStringList{"--version"} << 0 << "zelmorand "
                                   << "";
        // An error ends with status 2 and goes to standard error, leaving standard output empty
        // for whatever reads it.
        QTest::newRow("bad") << QStringList{"--ram", "8k"} << 2 << ""
                             << "zelmorand: --ram: '8k' is not 16k or 32k\n\nUsage:";
    }
    void help_and_version_print_without_a_display() {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QString, output);
        QFETCH(QString, errors);
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // QT_QPA_PLATFORM goes too, because it could name a platform that works without a display
        // and hide an attempt to open one.
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
            environment.remove(QString::fromLatin1(name));
        }
        program.setProcessEnvironment(environment);
        // ZELMORAND_PROGRAM has to be a macro holding a string literal, as QStringLiteral does not
        // take a variable.
        program.start(QStringLiteral(ZELMORAND_PROGRAM), arguments);
        QVERIFY(program.waitForFinished(20000));
        // Checked before the exit code, which means nothing after a crash.
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), status);
        QString out = QString::fromUtf8(program.readAllStandardOutput());
        QString err = QString::fromUtf8(program.readAllStandardError());
        // An empty expectation means the stream must be empty; otherwise only its start is
        // compared, so the version number and the usage text may change.
        QVERIFY2(output.isEmpty() ? out.isEmpty() : out.startsWith(output), qPrintable(out));
        QVERIFY2(errors.isEmpty() ? err.isEmpty() : err.startsWith(errors), qPrintable(err));
    }
};

// The generated .moc below belongs to the class defined here and must come after it.
QTEST_MAIN(StartUpTest)
#include "app/settings.h"
#include "core/working_folder.h"
#include "start_up_gui_test.moc"
