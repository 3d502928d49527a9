// The tape unit window: its texts, the tape it shows and when it shows it, the wind
// buttons, the protection box, load and unload, and how it opens and closes.
#include <QCheckBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include "app/menu_table.h"
#include "app/message_catalogue.h"
#include "app/tape_panel.h"
#include "core/machine.h"
#include "devices/tape.h"
#include "tests/ui/gui_fixture.h"
#include "ui/qt/main/shell_state.h"
#include "ui/qt/main/status_strip.h"
#include "ui/qt/windows/tape_window.h"

namespace {

// Tests read and write this address through bus_read and bus_write to move the tape as a running
// program would. Each access moves the tape on by one byte.
constexpr int kTapeData = 0x8009;  // the machine's tape register

QString text_of(int n, int language) {
    return QString::fromUtf8(message_text(n, language));
}

// Returns whatever window is live after the menu action, so a second call gives back the one
// already open. The result can be null, and callers use it without a check unless the test is
// about opening.
TapeWindow* open_window(MainWindow& main) {
    main.command_action(kCommandTape)->trigger();
    return tape_unit_window();
}

// The id must belong to a list widget, since the cast is not checked. A list with no rows gives an
// empty QStringList, while one blank row gives a list holding an empty string. The tests rely on
// that difference: without a tape the name list has one blank row and the recording list has none.
QStringList lines(TapeWindow* window, int id) {
    auto* list = qobject_cast<QListWidget*>(window->control(id));
    QStringList texts;
    for (int i = 0; i < list->count(); ++i) texts << list->item(i)->text();
    return texts;
}

// Joining the rows makes a comparison with "0000" check the row count too, because a second row
// would bring in a bar.
QString counter(TapeWindow* window) {
    return lines(window, kTapeCounterList).join(QLatin1Char('|'));
}

QCheckBox* protection(TapeWindow* window) {
    return qobject_cast<QCheckBox*>(window->control(kTapeProtectionBox));
}

// click() returns after the button's handler has finished. For a button that opens a modal dialog,
// the answerer must therefore be set up before this call.
void click(TapeWindow* window, int id) {
    qobject_cast<QAbstractButton*>(window->control(id))->click();
}

// 2000 bytes with three recordings: HELLO at 1000, ABC at 1500, and a name with a
// code page letter at 1800.
Bytes recorded_tape() {
    // The filler 0x55 is the letter U, so it can never form the TZ that starts each recording
    // below.
    Bytes bytes(2000, 0x55);
    auto put = [&bytes](std::size_t at, const std::string& text) {
        std::copy(text.begin(), text.end(), bytes.begin() + static_cast<long>(at));
    };
    // The list shows this one as HELLO, without the 1 that stands before the carriage return.
    put(1000, "TZHELLO1\r");
    // XYZ after the carriage return checks that the name ends there: the list shows just ABC.
    put(1500, "TZABC\rXYZ");
    // The name is stored as single bytes, 0xE9 being the accented letter, and the tests expect it
    // in the list as proper Unicode text.
    put(1800, "TZ\xe9t\xe9\r");
    return bytes;
}

// tape is a global that the window, the machine and the tests share. The file has to exist, and
// the folder and name have to be set, before tape_load, which is not given the name. A
// write_protected of 1 means protected and 0 means writable.
void mount(Desktop& desktop, const std::string& name, const Bytes& bytes, int write_protected) {
    desktop.folder.write(name, bytes);
    tape.folder = desktop.folder.folder();
    tape.file_name = name;
    tape.write_protected = write_protected;
    tape_load(0);
}

// Answers the file chooser with a name typed into it, or cancels when name is empty.
void answer_chooser(ModalAnswerer& answerer, const QString& name) {
    // The name is captured by value because the callback runs later, when the chooser appears,
    // after this function has returned.
    answerer.on_window = [name](QWidget* window) {
        auto* chooser = qobject_cast<QFileDialog*>(window);
        if (chooser == nullptr) return;
        if (name.isEmpty()) {
            chooser->reject();
            return;
        }
        // fileNameEdit is the object name of the name field inside Qt's own file dialog. A native
        // platform dialog has no such child, so this works only with the Qt one.
        chooser->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(name);
        // accept() is protected in QFileDialog but public in QDialog, hence the cast. The call is
        // virtual, so the file dialog's own version still runs.
        static_cast<QDialog*>(chooser)->accept();
    };
}

// Part 1 holds the tape position and length in blocks, such as 0001/0003. Part 2 holds (R) or (W)
// and the file name. Both are empty when no tape is loaded.
QString status_part(MainWindow& main, int n) {
    return main.status_strip()->part(n)->text();
}

}  // namespace

// Qt Test runs each private slot as a test, and a slot with a _data partner once per row. Each
// test builds its own Desktop, but tape and shell are globals, so a test sets the tape state it
// depends on itself.
class TapeWindowTest : public QObject {
    Q_OBJECT

  private slots:
    void texts_follow_the_language_data() { add_language_rows(); }
    void texts_follow_the_language() {
        QFETCH(int, language);
        Desktop desktop(language);
        TapeWindow* window = open_window(desktop.window());
        QVERIFY(window != nullptr);
        QCOMPARE(window->objectName(), QStringLiteral("zelmorandcassette"));
        QCOMPARE(window->windowTitle(), text_of(140, language));
        auto text = [window](int id) {
            return qobject_cast<QAbstractButton*>(window->control(id))->text();
        };
        QCOMPARE(text(kTapeLoadButton), text_of(142, language));
        QCOMPARE(text(kTapeUnloadButton), text_of(143, language));
        // This caption and the four wind captions are the same in every language, unlike the title
        // and the load and unload buttons, which come from the message catalogue.
        QCOMPARE(text(kTapeProtectionBox), QStringLiteral("Protection"));
        QCOMPARE(text(kTapeRewindButton), QStringLiteral("|<"));
        QCOMPARE(text(kTapeBackButton), QStringLiteral("<<"));
        QCOMPARE(text(kTapeForwardButton), QStringLiteral(">>"));
        QCOMPARE(text(kTapeWindToEndButton), QStringLiteral(">|"));
        auto* recordings = qobject_cast<QListWidget*>(window->control(kTapeRecordingList));
        QCOMPARE(recordings->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        for (int id : {kTapeNameList, kTapeRecordingList, kTapeCounterList}) {
            auto* list = qobject_cast<QListWidget*>(window->control(id));
            QCOMPARE(list->selectionMode(), QAbstractItemView::NoSelection);
            // The object name is built from the control id, so tests and style rules can find a
            // list by number.
            QCOMPARE(list->objectName(), QStringLiteral("id%1").arg(id));
        }
        window->close();
    }

    void opens_once_and_escape_or_its_close_box_closes_it() {
        Desktop desktop;
        MainWindow& main = desktop.window();
        TapeWindow* window = open_window(main);
        QVERIFY(window->isVisible());
        QVERIFY(!window->isModal());
        QCOMPARE(window->parentWidget(), &main);
        QCOMPARE(open_window(main), window);

        QTest::keyClick(window, Qt::Key_Return);
        QVERIFY(window->isVisible());
        QTest::keyClick(window, Qt::Key_Escape);
        // Closing clears the shell's pointer at once, but the window object goes later, from the
        // event loop. QTRY_VERIFY on the next line keeps events running until it is gone.
        QVERIFY(shell.tape_window.isNull());
        QTRY_VERIFY(tape_unit_window() == nullptr);
        window = open_window(main);

        window->close();
        QVERIFY(shell.tape_window.isNull());
        // The tape's refreshes no longer reach it, even before it is deleted.
        tape_seek(0);
        refresh_tape_window();
        refresh_protect_box();
        QTRY_VERIFY(tape_unit_window() == nullptr);
        TapeWindow* again = open_window(main);
        QVERIFY(again != nullptr);
        again->close();
    }

    void without_a_tape_data() {
        QTest::addColumn<int>("write_protected");
        QTest::newRow("protected") << 1;
        QTest::newRow("not protected") << 0;
    }
    void without_a_tape() {
        QFETCH(int, write_protected);
        Desktop desktop;
        tape.write_protected = write_protected;
        TapeWindow* window = open_window(desktop.window());
        QCOMPARE(lines(window, kTapeNameList), QStringList{QString()});
        QCOMPARE(lines(window, kTapeRecordingList), QStringList());
        QCOMPARE(counter(window), QStringLiteral("0000"));
        QCOMPARE(protection(window)->isChecked(), write_protected == 1);
        window->close();
    }

    void shows_the_mounted_tape_data() {
        QTest::addColumn<bool>("open_first");
        QTest::newRow("mounted while the window is open") << true;
        QTest::newRow("mounted before the window opens") << false;
    }
    // Both rows must end in the same picture: an open window is filled by the refreshes that
    // loading causes, a later one when it opens.
    void shows_the_mounted_tape() {
        QFETCH(bool, open_first);
        Desktop desktop;
        TapeWindow* window = open_first ? open_window(desktop.window()) : nullptr;
        mount(desktop, "game.k7", recorded_tape(), 0);
        if (!open_first) window = open_window(desktop.window());

        QCOMPARE(lines(window, kTapeNameList), QStringList{QStringLiteral("game.k7")});
        QCOMPARE(lines(window, kTapeRecordingList),
                 (QStringList{QStringLiteral("0002 : HELLO"), QStringLiteral("0003 : ABC"),
                              QString::fromUtf8("0003 : \u00e9t\u00e9")}));
        QVERIFY(!protection(window)->isChecked());
        QCOMPARE(counter(window), QStringLiteral("0000"));
        tape_seek(1000);
        // The counter is the position divided by 512 and rounded down: 1000 / 512 gives 1.
        QCOMPARE(counter(window), QStringLiteral("0001"));  // while the list says 0002
        window->close();
    }

    void the_recordings_follow_a_write_once_it_has_ended() {
        Desktop desktop;
        MainWindow& main = desktop.window();
        mount(desktop, "game.k7", recorded_tape(), 0);
        TapeWindow* window = open_window(main);
        QCOMPARE(lines(window, kTapeRecordingList).size(), 3);
        // The machine saves a fourth recording at the end, a byte at a time.
        tape_seek(tape.length);
        const std::string record = "TZNEW\rB\x30\x00\x00\x02\x41\x42\x83";
        int half = int(record.size()) / 2;
        for (int i = 0; i < half; ++i) bus_write(kTapeData, std::uint8_t(record[std::size_t(i)]));
        main.run_tick();
        QCOMPARE(lines(window, kTapeRecordingList).size(), 3);  // not while it writes
        for (int i = half; i < int(record.size()); ++i) {
            bus_write(kTapeData, std::uint8_t(record[std::size_t(i)]));
        }
        main.run_tick();
        QCOMPARE(lines(window, kTapeRecordingList).size(), 3);
        // The tick before this one still followed fresh writes, so it could not tell that the
        // recording was over. This one follows a stretch with no tape access, and only then is the
        // list read again.
        main.run_tick();  // the tape has stopped: the write has ended
        QCOMPARE(
            lines(window, kTapeRecordingList),
            (QStringList{QStringLiteral("0002 : HELLO"), QStringLiteral("0003 : ABC"),
                         QString::fromUtf8("0003 : \u00e9t\u00e9"), QStringLiteral("0004 : NEW")}));
        window->close();
    }

    void clicking_a_recording_winds_the_tape_to_it() {
        Desktop desktop;
        MainWindow& main = desktop.window();
        mount(desktop, "game.k7", recorded_tape(), 0);
        TapeWindow* window = open_window(main);
        auto* list = qobject_cast<QListWidget*>(window->control(kTapeRecordingList));
        // The rows are out of tape order so that the tape has to wind both forward and back.
        const std::pair<int, int> rows[] = {{1, 1500}, {0, 1000}, {2, 1800}};
        for (auto [row, start] : rows) {
            QRect place = list->visualItemRect(list->item(row));
            // visualItemRect gives viewport coordinates, so the click has to go to the viewport
            // and not to the list itself.
            QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, place.center());
            QCOMPARE(tape.position, start);
            QCOMPARE(counter(window), QString::asprintf("%04d", start / 512));
            // The second number is the tape length in whole blocks, 2000 / 512 = 3. For the row at
            // 1800 both numbers are 3.
            QCOMPARE(status_part(main, 1), QString::asprintf("%04d/0003", start / 512));
        }
        // Ticks of a machine that does not touch the tape keep the list as it is.
        QListWidgetItem* first = list->item(0);
        main.run_tick();
        main.run_tick();
        QCOMPARE(list->item(0), first);
        window->close();
    }

    // One press of << or >> moves 512 bytes and stops at either end of the tape. From 100, >>
    // reaches 612. From 300, << would pass the start and gives 0. From 2000, two presses of <<
    // give 2000 - 1024 = 976, which is block 1.
    void wind_buttons_data() {
        QTest::addColumn<int>("start");
        QTest::addColumn<QList<int>>("buttons");
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("counter");
        QTest::addColumn<QString>("status");
        QTest::newRow(">| winds to the end")
            << 0 << QList<int>{kTapeWindToEndButton} << 2000 << "0003"
            << "0003/0003";
        QTest::newRow(">| then >> stays at the end")
            << 0 << QList<int>{kTapeWindToEndButton, kTapeForwardButton} << 2000 << "0003"
            << "0003/0003";
        QTest::newRow(">> moves one block")
            << 100 << QList<int>{kTapeForwardButton} << 612 << "0001"
            << "0001/0003";
        QTest::newRow("<< below a block goes to the start")
            << 300 << QList<int>{kTapeBackButton} << 0 << "0000"
            << "0000/0003";
        QTest::newRow("<< twice from the end")
            << 2000 << QList<int>{kTapeBackButton, kTapeBackButton} << 976 << "0001"
            << "0001/0003";
        QTest::newRow("|< rewinds") << 1999 << QList<int>{kTapeRewindButton} << 0 << "0000"
                                    << "0000/0003";
    }
    void wind_buttons() {
        QFETCH(int, start);
        QFETCH(QList<int>, buttons);
        QFETCH(int, position);
        QFETCH(QString, counter);
        QFETCH(QString, status);
        Desktop desktop;
        // The tape is mounted protected, which must not stop it from winding.
        mount(desktop, "game.k7", recorded_tape(), 1);
        TapeWindow* window = open_window(desktop.window());
        tape_seek(start);
        for (int id : buttons) QTest::mouseClick(window->control(id), Qt::LeftButton);
        QCOMPARE(tape.position, position);
        // QFETCH has declared a local string named counter that hides the helper, so the helper
        // needs the leading colons.
        QCOMPARE(::counter(window), counter);
        QCOMPARE(status_part(desktop.window(), 1), status);
        window->close();
    }

    void the_counter_follows_the_machine_at_block_boundaries() {
        Desktop desktop;
        mount(desktop, "game.k7", recorded_tape(), 1);
        TapeWindow* window = open_window(desktop.window());
        // After 511 reads the position is 511, still in block 0. The next read makes it 512 and
        // the counter turns to 1, with no machine tick needed in between.
        for (int i = 0; i < 511; ++i) bus_read(kTapeData);
        QCOMPARE(counter(window), QStringLiteral("0000"));
        bus_read(kTapeData);
        QCOMPARE(counter(window), QStringLiteral("0001"));
        QCOMPARE(status_part(desktop.window(), 1), QStringLiteral("0001/0003"));
        window->close();
    }

    void unticking_protection_lets_the_machine_write_and_unload_ticks_it() {
        Desktop desktop;
        mount(desktop, "game.k7", recorded_tape(), 1);
        TapeWindow* window = open_window(desktop.window());
        QVERIFY(protection(window)->isChecked());

        protection(window)->click();
        QCOMPARE(tape.write_protected, 0);
        QCOMPARE(status_part(desktop.window(), 2), QStringLiteral("(W) game.k7"));
        // The tape was just mounted and stands at 0, so the byte replaces the 0x55 at data[0]. It
        // marks the tape dirty, and unloading then writes it to the file.
        bus_write(kTapeData, 0xA5);
        QCOMPARE(tape.data[0], std::uint8_t(0xA5));
        QCOMPARE(tape.dirty, 1);

        click(window, kTapeUnloadButton);
        QCOMPARE(tape.loaded, 0);
        QCOMPARE(tape.write_protected, 1);
        QVERIFY(protection(window)->isChecked());
        QCOMPARE(lines(window, kTapeNameList), QStringList{QString()});
        QCOMPARE(lines(window, kTapeRecordingList), QStringList());
        QCOMPARE(counter(window), QStringLiteral("0000"));
        QCOMPARE(status_part(desktop.window(), 2), QString());
        QCOMPARE(desktop.folder.read("game.k7")[0], std::uint8_t(0xA5));  // written back
        window->close();
    }

    void load_mounts_the_chosen_file_rewound() {
        Desktop desktop;
        desktop.folder.write("other.k7", recorded_tape());
        mount(desktop, "game.k7", Bytes(100, 0x55), 0);
        TapeWindow* window = open_window(desktop.window());
        // Moving the old tape off 0 makes the position check after the load meaningful.
        tape_seek(50);
        ModalAnswerer answerer;
        answer_chooser(answerer, QStringLiteral("other.k7"));
        click(window, kTapeLoadButton);
        QCOMPARE(tape.loaded, 1);
        QCOMPARE(tape.file_name, std::string("other.k7"));
        QCOMPARE(tape.position, 0);
        QCOMPARE(tape.write_protected, 1);  // the tape that was mounted was unloaded first
        QCOMPARE(lines(window, kTapeNameList), QStringList{QStringLiteral("other.k7")});
        QCOMPARE(lines(window, kTapeRecordingList).size(), 3);
        QVERIFY(protection(window)->isChecked());
        QCOMPARE(status_part(desktop.window(), 2), QStringLiteral("(R) other.k7"));
        QVERIFY(answerer.boxes.empty());
        window->close();
    }

    // Load takes out the mounted tape before it asks for a file, so cancelling does not bring the
    // old one back. Protection is ticked again, just as after the unload button.
    void cancelling_load_leaves_no_tape() {
        Desktop desktop;
        mount(desktop, "game.k7", recorded_tape(), 0);
        TapeWindow* window = open_window(desktop.window());
        ModalAnswerer answerer;
        answer_chooser(answerer, QString());
        click(window, kTapeLoadButton);
        QCOMPARE(tape.loaded, 0);
        QCOMPARE(lines(window, kTapeNameList), QStringList{QString()});
        QCOMPARE(lines(window, kTapeRecordingList), QStringList());
        QVERIFY(protection(window)->isChecked());
        QCOMPARE(status_part(desktop.window(), 1), QString());
        window->close();
    }

    // Closing the window is not an unload: the tape stays loaded at 700 and stays writable.
    void closing_leaves_the_tape_as_it_is() {
        Desktop desktop;
        mount(desktop, "game.k7", recorded_tape(), 0);
        TapeWindow* window = open_window(desktop.window());
        tape_seek(700);
        window->close();
        QCOMPARE(tape.loaded, 1);
        QCOMPARE(tape.position, 700);
        QCOMPARE(tape.write_protected, 0);
    }
};

QTEST_MAIN(TapeWindowTest)
#include "tape_window_gui_test.moc"
