// The main window's comforts through the real event paths: paste (Shift+Insert and its
// menu item), copy of the screen's text (Ctrl+Insert and its menu item), files dropped
// on the window, warp (F11 and its menu item) and the word on an abandoned typing.
#include <QAction>
#include <QClipboard>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <QUrl>

#include "app/machine_states.h"
#include "app/menu_table.h"
#include "app/message_catalogue.h"
#include "board/rom_images.h"
#include "board/run_loop.h"
#include "core/machine.h"
#include "core/message_numbers.h"
#include "devices/keyboard_simulation.h"
#include "devices/screen_reader.h"
#include "devices/tape.h"
#include "tests/ui/gui_fixture.h"
#include "ui/qt/main/status_strip.h"

namespace {

// Sends key, menu and drop events to a real main window and looks at what they did to the screen
// text, the clipboard, the tape, the machine and the message boxes. Most tests first run the
// firmware by hand with tick_until_shown until OK appears, because the window's clock timer is
// stopped. Warp is the exception: it runs the machine from the event loop, so its tests wait for
// the cycle count to grow. Message texts are taken from the catalogue by number, so the tests
// follow its wording.
constexpr unsigned kLeftCtrl = 37;
constexpr unsigned kInsertCode = 118;

QString text_of(int n, int language) {
    return QString::fromUtf8(message_text(n, language));
}

bool screen_shows(const std::string& wanted) {
    for (const std::string& row : screen_text_rows()) {
        // The whole row must match, so the echo of a typed line such as PRINT 7*6 cannot pass for
        // its answer.
        if (row == wanted) return true;
    }
    return false;
}

// The clock's ticks until the firmware shows the row (the timer is not running).
bool tick_until_shown(MainWindow& window, const std::string& wanted) {
    // The screen is looked at before each tick, so a row already there costs none, and the limit
    // of 200 keeps a firmware that never shows it from hanging the test.
    for (int i = 0; i < 200 && !screen_shows(wanted); ++i) window.run_tick();
    return screen_shows(wanted);
}

// Drags the files over the window and drops them there, as the desktop does.
bool drop_files(MainWindow& window, const QStringList& paths) {
    QMimeData data;
    QList<QUrl> urls;
    for (const QString& path : paths) urls << QUrl::fromLocalFile(path);
    data.setUrls(urls);
    QPoint at = window.rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &enter);
    // A window that refuses the drag gets no drop, and the caller sees false.
    if (!enter.isAccepted()) return false;
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &drop);
    QTest::qWait(20);  // the file is taken once the drop has ended
    return drop.isAccepted();
}

}  // namespace

// QtTest runs each private slot as a test of its own. Each builds its own Desktop, so no test
// relies on the window another one left.
class ComfortsTest : public QObject {
    Q_OBJECT

  private slots:
    void shift_insert_and_the_menu_type_the_clipboard() {
        Desktop desktop;
        MainWindow& window = desktop.window();
        QVERIFY(tick_until_shown(window, "OK"));
        // Lower case and a bare line feed here, capitals and CR LF in the second paste: both forms
        // must reach BASIC as a line it can run.
        QGuiApplication::clipboard()->setText(QStringLiteral("print 2+3\n"));
        press_key(window, Qt::Key_Insert, Qt::ShiftModifier, kInsertCode);
        QVERIFY(tick_until_shown(window, " 5"));

        QGuiApplication::clipboard()->setText(QStringLiteral("PRINT 7*6\r\n"));
        window.command_action(kCommandPaste)->trigger();
        QVERIFY(tick_until_shown(window, " 42"));
    }

    void ctrl_insert_and_the_menu_copy_the_screen_rows() {
        Desktop desktop;
        MainWindow& window = desktop.window();
        QVERIFY(tick_until_shown(window, "OK"));
        QString expected;
        // The expected text is built from the rows the screen shows now, each closed by a line
        // feed. No tick runs between this and the copies, so the screen cannot change under the
        // comparison.
        for (const std::string& row : screen_text_rows()) {
            expected += QString::fromStdString(row) + QLatin1Char('\n');
        }
        QCOMPARE(expected.count(QLatin1Char('\n')), 16);
        QVERIFY(expected.contains(QStringLiteral("\nOK\n")));

        // A marker text: if the copy did nothing, the comparison would find this instead of the
        // rows. It is put back before the menu item is tried, so that the first copy cannot pass
        // for the second.
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        QWidget* target = window.frame_view();
        send_key(target, QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier, kLeftCtrl);
        // Cleared after Ctrl has gone down, so that the check further on tells of the Insert key.
        machine.io[kIoKeyFlag] = 0;
        send_key(target, QEvent::KeyPress, Qt::Key_Insert, Qt::ControlModifier, kInsertCode);
        send_key(target, QEvent::KeyRelease, Qt::Key_Control, Qt::NoModifier, kLeftCtrl);
        QCOMPARE(QGuiApplication::clipboard()->text(), expected);
        QCOMPARE(int(machine.io[kIoKeyFlag]) & kKeyWaiting, 0);  // no key for the machine

        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        window.command_action(kCommandCopyScreen)->trigger();
        QCOMPARE(QGuiApplication::clipboard()->text(), expected);
    }

    void the_new_items_have_their_texts_and_exit_stays_last() {
        for (int language : {0, 1}) {
            Desktop desktop(language);
            MainWindow& window = desktop.window();
            QCOMPARE(window.command_action(kCommandPaste)->text(), text_of(100, language));
            QCOMPARE(window.command_action(kCommandCopyScreen)->text(), text_of(101, language));
            QCOMPARE(window.command_action(kCommandWarp)->text(), text_of(102, language));
            QVERIFY(window.command_action(kCommandWarp)->isCheckable());
            // Compares the action itself and not its text, so it holds in both languages.
            QCOMPARE(window.popup(0)->actions().constLast(), window.command_action(kCommandExit));
        }
    }

    void a_dropped_tape_is_mounted_and_a_dropped_text_typed() {
        Desktop desktop;
        MainWindow& window = desktop.window();
        QVERIFY(tick_until_shown(window, "OK"));
        desktop.folder.write("game.k7", {0x54, 0x5A, 0x41});
        desktop.folder.write_text("list.bas", "PRINT 9*9\n");
        // Answers message boxes and keeps a record of them; the empty record at the end shows that
        // neither drop raised a question or an error.
        ModalAnswerer answerer;
        QVERIFY(drop_files(window, {QString::fromStdString(desktop.folder.file("game.k7"))}));
        QCOMPARE(tape.loaded, 1);
        QCOMPARE(QString::fromStdString(tape.file_name), QStringLiteral("game.k7"));
        // The three bytes written to the file above.
        QCOMPARE(tape.length, 3);
        QCOMPARE(tape.write_protected, 1);  // as the chooser gives a new tape

        // The text goes through the typing simulation, so its answer needs further ticks of the
        // machine before it shows.
        QVERIFY(drop_files(window, {QString::fromStdString(desktop.folder.file("list.bas"))}));
        QVERIFY(tick_until_shown(window, " 81"));
        QVERIFY(answerer.boxes.empty());
    }

    void a_dropped_state_is_loaded() {
        Desktop desktop;
        MainWindow& window = desktop.window();
        QVERIFY(tick_until_shown(window, "OK"));
        // The mark is saved with the state and then wiped, so only loading the file can bring it
        // back.
        machine.memory[0x3000] = 0x5A;
        std::string path = desktop.folder.file("ready.zst");
        QVERIFY(save_state_file(path).ok);
        machine.memory[0x3000] = 0;
        ModalAnswerer answerer;
        QVERIFY(drop_files(window, {QString::fromStdString(path)}));
        QCOMPARE(machine.memory[0x3000], std::uint8_t{0x5A});
        QVERIFY(answerer.boxes.empty());
    }

    void a_dropped_file_of_another_kind_is_refused() {
        Desktop desktop(1);
        MainWindow& window = desktop.window();
        desktop.folder.write("picture.png", {1, 2, 3});
        ModalAnswerer answerer;
        // The window accepts the drop itself, as any local file, and refuses the kind of file
        // afterwards with a message box. That is why drop_files must give true here.
        QVERIFY(drop_files(window, {QString::fromStdString(desktop.folder.file("picture.png"))}));
        QTRY_COMPARE(int(answerer.boxes.size()), 1);
        // The message comes first and the file's name last; what stands between them is left open.
        QVERIFY(answerer.boxes[0].text.startsWith(text_of(kUnusableFileMessage, 1)));
        QVERIFY(answerer.boxes[0].text.endsWith(QStringLiteral("picture.png")));
        QCOMPARE(answerer.boxes[0].owner, &window);
        // Neither of the two other ways to take a file was begun: no tape is mounted and nothing
        // is being typed.
        QCOMPARE(tape.loaded, 0);
        QCOMPARE(simulation_state(), SimulationState::idle);

        // What is not a local file is not taken at all.
        QMimeData data;
        data.setUrls({QUrl(QStringLiteral("https://example.org/game.k7"))});
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        // Starts as not accepted, so a true answer could only come from the window.
        enter.setAccepted(false);
        QApplication::sendEvent(&window, &enter);
        QVERIFY(!enter.isAccepted());
    }

    void warp_runs_the_machine_without_the_clock_until_pressed_again() {
        Desktop desktop(1);
        MainWindow& window = desktop.window();
        QVERIFY(!window.timer().isActive());  // only warp can run the machine here
        QLabel* part = window.status_strip()->part(3);
        QVERIFY(part->text().isEmpty());

        press_key(window, Qt::Key_F11);
        QVERIFY(window.warp());
        QVERIFY(window.command_action(kCommandWarp)->isChecked());
        QCOMPARE(part->text(), text_of(kWarpStatusMessage, 1));
        // The counter is read after warp has begun, and the wait runs until it has grown by more
        // than 20 * 78,000 = 1,560,000 cycles.
        std::uint64_t start = machine.total_cycles;
        // Twenty ticks' worth of emulated time, with no tick of the clock.
        QVERIFY(wait_until([start] { return machine.total_cycles > start + 20 * 78'000; }, 10000));

        press_key(window, Qt::Key_F11);
        QVERIFY(!window.warp());
        QVERIFY(!window.command_action(kCommandWarp)->isChecked());
        QVERIFY(part->text().isEmpty());
        std::uint64_t stopped = machine.total_cycles;
        // Gives anything still queued from warp the time to run, which would move the cycle count
        // and fail the comparison.
        QTest::qWait(100);
        QCOMPARE(machine.total_cycles, stopped);

        // The menu item does the same, and a pause holds the machine in warp too.
        window.command_action(kCommandWarp)->trigger();
        QVERIFY(window.warp());
        set_pause(1);
        // The count is read only after this wait, so a stretch of emulation already under way when
        // the pause came does not count against it.
        QTest::qWait(50);
        std::uint64_t paused = machine.total_cycles;
        QTest::qWait(150);
        QCOMPARE(machine.total_cycles, paused);
        set_pause(0);
        // Lifting the pause is enough: warp stayed on and takes up the run without a second
        // command.
        QVERIFY(wait_until([paused] { return machine.total_cycles > paused; }, 5000));
        window.command_action(kCommandWarp)->trigger();
        QVERIFY(!window.warp());
    }

    void warp_presents_at_the_clock_pace_only() {
        Desktop desktop;
        MainWindow& window = desktop.window();
        window.set_warp(true);
        int presents = 0;
        // Each present that reaches the picture repaints it.
        struct Counter : QObject {
            // A local class cannot use the local variables of the function around it, so the count
            // is handed over by pointer.
            int* count;
            bool eventFilter(QObject*, QEvent* event) override {
                if (event->type() == QEvent::Paint) ++*count;
                // False lets the event go on to the picture, so counting does not change what is
                // painted.
                return false;
            }
        } counter;
        counter.count = &presents;
        window.frame_view()->installEventFilter(&counter);
        std::uint64_t start = machine.total_cycles;
        QVERIFY(wait_until([start] { return machine.total_cycles > start + 40 * 78'000; }, 10000));
        // Taken off before warp ends, so that a repaint caused by leaving warp is not counted.
        window.frame_view()->removeEventFilter(&counter);
        window.set_warp(false);
        // Forty ticks at the normal pace would have presented at least forty times; the
        // clock is stopped here, so warp itself presents nothing.
        QCOMPARE(presents, 0);
    }

    void an_abandoned_typing_says_so() {
        Desktop desktop(1);
        MainWindow& window = desktop.window();
        // A firmware that never comes back to its key-wait loop.
        machine.rom_window[0xC800 - kRomWindowBase] = 0x20;  // BRA *
        // The offset 0xFE is -2, counted from $C802, which leads back to $C800.
        machine.rom_window[0xC801 - kRomWindowBase] = 0xFE;
        machine.cpu.pc = 0xC800;
        ModalAnswerer answerer;
        // The text must be loaded before the simulation starts, since starting takes no text of
        // its own.
        load_clipboard_text("PRINT 1\r");
        start_simulation();
        // The loop ends as soon as the typing is given up; if five ticks are not enough, the check
        // after it fails.
        for (int i = 0; i < 5 && simulation_state() != SimulationState::idle; ++i) {
            window.run_tick();
        }
        QCOMPARE(keyboard_simulation.abandoned, 1);
        QTRY_COMPARE(int(answerer.boxes.size()), 1);
        QCOMPARE(answerer.boxes[0].text, text_of(kTypingAbandonedMessage, 1));
        QCOMPARE(answerer.boxes[0].owner, &window);
        // Once said, the next ticks are silent.
        window.run_tick();
        // A second box would open from the event loop, so the test lets it run before counting.
        QTest::qWait(50);
        QCOMPARE(int(answerer.boxes.size()), 1);
    }
};

// Supplies the main function that builds the application and runs the slots. The moc file included
// below it holds the code Q_OBJECT needs for a class declared in a source file.
QTEST_MAIN(ComfortsTest)
#include "comforts_gui_test.moc"
