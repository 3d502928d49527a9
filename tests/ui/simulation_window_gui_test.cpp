// The keyboard simulation window: its texts, the greyed Settings command, the refresh
// choice, typing a file or the clipboard, Browse, and closing in the middle of a text.
// The machine runs a small key routine of its own at the firmware's key-wait addresses,
// which stores every key it reads, so what reaches the machine is read back exactly.
#include <QAction>
#include <QClipboard>
#include <QFileDialog>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "app/menu_table.h"
#include "app/message_catalogue.h"
#include "app/simulation_panel.h"
#include "board/run_loop.h"
#include "core/cpu.h"
#include "core/machine.h"
#include "core/message_numbers.h"
#include "devices/keyboard_simulation.h"
#include "tests/support/key_recorder.h"
#include "tests/ui/gui_fixture.h"
#include "ui/qt/main/shell_state.h"
#include "ui/qt/windows/simulation_window.h"

namespace {

// The setup bytes go to 0xC800 in the ROM window. Keys are stored upwards from 0x2000 in
// machine.memory, with cpu.x as the running end of what has been stored.
constexpr int kStart = 0xC800;
constexpr int kKeyBuffer = 0x2000;

// Catalogue texts are UTF-8, so a plain Latin-1 conversion would spoil the accented ones and make
// every comparison against the window fail.
QString text_of(int n, int language) {
    return QString::fromUtf8(message_text(n, language));
}

// Pokes bytes straight into the ROM window array rather than through a machine write. The address
// is a machine address: it must not be below kRomWindowBase, because the base is subtracted to get
// the index.
void rom(int address, std::initializer_list<int> bytes) {
    for (int b : bytes) {
        machine.rom_window[address++ - kRomWindowBase] = static_cast<std::uint8_t>(b);
    }
}

// Replaces the firmware by a routine that waits for keys at the fixed addresses and
// stores each one from kKeyBuffer on, with interrupts masked.
void install_key_recorder() {
    // The buffer address is split high byte first, as 0x20 then 0x00.
    rom(kStart, {0x0F, 0xCE, kKeyBuffer >> 8, kKeyBuffer & 0xFF, 0x7E, 0xC9, 0xCD});
    install_key_recording_routine();
    machine.cpu.pc = kStart;
    // typed() takes cpu.x as the end of the stored keys, so starting it at kKeyBuffer makes a test
    // that has typed nothing read back an empty array.
    machine.cpu.x = kKeyBuffer;
    machine.io[kIoKeyFlag] = 0;  // no key waits before the first one is handed over
}

// The keys stored so far, once the routine has taken the last one handed over.
QByteArray typed() {
    // The last key may have been handed over but not stored yet, so the processor is stepped until
    // it is back at its key wait. The limit of 20 steps keeps a routine that does not return there
    // from hanging the test.
    for (int i = 0; i < 20 && machine.cpu.pc != key_wait_address(); ++i) cpu_step();
    QByteArray keys;
    // cpu.x points one past the last key: after three keys it is 0x2003 and the loop copies 0x2000
    // to 0x2002. Bytes above 0x7F, such as 0xE9, are kept as they are.
    for (int a = kKeyBuffer; a < machine.cpu.x; ++a) keys += char(machine.memory[a]);
    return keys;
}

// Timer ticks until the simulation has nothing more to type.
void tick_until_idle() {
    // The limit of 100 ticks turns a simulation that does not finish into a failed comparison in
    // the caller instead of an endless loop.
    for (int i = 0; i < 100 && simulation_state() != SimulationState::idle; ++i) emulation_tick();
}

// Goes through the menu command as a user would, then asks for the current simulation window. With
// a window already open this hands back that same one.
SimulationWindow* open_window(MainWindow& main) {
    main.command_action(kCommandSimulation)->trigger();
    return keyboard_simulation_window();
}

// QAbstractButton covers both the push buttons and the two radio buttons. The result is null if
// the control is of another kind, and callers use it unchecked.
QAbstractButton* button(SimulationWindow* window, int id) {
    return qobject_cast<QAbstractButton*>(window->control(id));
}

enum class CloseBy { quit_button, escape, close_box };

}  // namespace

// Needed for CloseBy to be a column type in the test data. The macro has to stand at global scope,
// so it follows the unnamed namespace.
Q_DECLARE_METATYPE(CloseBy)

class SimulationWindowTest : public QObject {
    Q_OBJECT

  private slots:
    // Qt Test calls this after each test function and each data row, even a failed one. The
    // simulation, its path and the clipboard outlive a Desktop, so a text left over from one row
    // could otherwise be typed in the next.
    void cleanup() {
        stop_simulation();
        simulation_file_path.clear();
        QGuiApplication::clipboard()->clear();
    }

    void texts_follow_the_language_data() { add_language_rows(); }
    void texts_follow_the_language() {
        QFETCH(int, language);
        Desktop desktop(language);
        // The path is set before the window opens, because the check on path_box() below expects
        // the box to start with it.
        simulation_file_path = desktop.folder.file("list.txt");
        SimulationWindow* window = open_window(desktop.window());
        QVERIFY(window != nullptr);
        QCOMPARE(window->objectName(), QStringLiteral("zelmorandkeybsimulation"));
        QCOMPARE(window->windowTitle(), text_of(120, language));
        QCOMPARE(qobject_cast<QGroupBox*>(window->control(kSimulationFileGroup))->title(),
                 text_of(121, language));
        QCOMPARE(qobject_cast<QLabel*>(window->control(kSimulationExplanation))->text(),
                 text_of(123, language));
        // Pairs each control with the number of its catalogue message, so one loop checks all six
        // in the language of the row.
        const std::pair<int, int> buttons[] = {
            {kSimulationBrowseButton, 122},    {kSimulationEveryKeyButton, 124},
            {kSimulationEveryLineButton, 125}, {kSimulationQuitButton, 127},
            {kSimulationClipboardButton, 128}, {kSimulationFileButton, 129},
        };
        for (auto [id, n] : buttons) QCOMPARE(button(window, id)->text(), text_of(n, language));
        QCOMPARE(window->path_box()->text(), QString::fromStdString(simulation_file_path));
        QVERIFY(button(window, kSimulationEveryLineButton)->isChecked());
        QVERIFY(!button(window, kSimulationEveryKeyButton)->isChecked());
        // The default button is the one a dialog presses on Return.
        QVERIFY(qobject_cast<QPushButton*>(window->control(kSimulationFileButton))->isDefault());
        // Every text shows whole in its place.
        for (int id :
             {kSimulationExplanation, kSimulationEveryKeyButton, kSimulationEveryLineButton}) {
            QWidget* control = window->control(id);
            if (auto* label = qobject_cast<QLabel*>(control)) {
                // A wrapped label can be wide enough and still lose its last line, so it is the
                // height needed at the present width that is compared. The radio buttons have a
                // single line and are checked by width.
                QVERIFY(label->heightForWidth(label->width()) <= label->height());
            } else {
                QVERIFY2(control->sizeHint().width() <= control->width(),
                         qPrintable(control->objectName()));
            }
        }
        window->close();
    }

    void opens_once_modeless_over_the_main_window() {
        Desktop desktop;
        SimulationWindow* window = open_window(desktop.window());
        QVERIFY(window->isVisible());
        QVERIFY(!window->isModal());
        QCOMPARE(window->parentWidget(), &desktop.window());
        // Triggering the command a second time must give the same pointer, not a second window.
        QCOMPARE(open_window(desktop.window()), window);
        window->close();
    }

    void settings_are_greyed_while_open_data() {
        QTest::addColumn<CloseBy>("close_by");
        QTest::newRow("Quit") << CloseBy::quit_button;
        QTest::newRow("Escape") << CloseBy::escape;
        QTest::newRow("close box") << CloseBy::close_box;
    }
    void settings_are_greyed_while_open() {
        QFETCH(CloseBy, close_by);
        Desktop desktop;
        QAction* settings_command = desktop.window().command_action(kCommandSettings);
        SimulationWindow* window = open_window(desktop.window());
        QVERIFY(!settings_command->isEnabled());
        // Records any modal window that appears and closes it, so that a Settings window opened by
        // mistake shows up as a name in the list instead of blocking the test.
        ModalAnswerer answerer;
        QStringList opened;
        answerer.on_window = [&opened](QWidget* modal) {
            opened << modal->objectName();
            modal->close();
        };
        // Triggering a disabled action does nothing in Qt. The wait then runs the event loop,
        // giving a window opened later the time to be recorded.
        settings_command->trigger();
        QTest::qWait(50);
        QCOMPARE(opened, QStringList());

        switch (close_by) {
            case CloseBy::quit_button: button(window, kSimulationQuitButton)->click(); break;
            case CloseBy::escape: QTest::keyClick(window, Qt::Key_Escape); break;
            case CloseBy::close_box: window->close(); break;
        }
        // The window must be forgotten and Settings enabled as soon as the close returns, with no
        // events processed in between. The last check may take a few turns of the event loop,
        // hence QTRY_VERIFY.
        QVERIFY(shell.simulation_window.isNull());
        QVERIFY(settings_command->isEnabled());
        QTRY_VERIFY(keyboard_simulation_window() == nullptr);
    }

    void each_opening_presents_after_every_line() {
        Desktop desktop;
        // Set to the other value beforehand, so that the comparison after opening proves that the
        // opening itself chose one line.
        keyboard_simulation.burst_limit = kBurstOneKey;
        SimulationWindow* window = open_window(desktop.window());
        QCOMPARE(keyboard_simulation.burst_limit, kBurstOneLine);
        button(window, kSimulationEveryKeyButton)->click();
        QCOMPARE(keyboard_simulation.burst_limit, kBurstOneKey);
        button(window, kSimulationEveryLineButton)->click();
        QCOMPARE(keyboard_simulation.burst_limit, kBurstOneLine);
        // Closes with the one-key choice in force, so the reopened window has to put back both the
        // limit and the radio button.
        button(window, kSimulationEveryKeyButton)->click();
        window->close();

        window = open_window(desktop.window());
        QCOMPARE(keyboard_simulation.burst_limit, kBurstOneLine);
        QVERIFY(button(window, kSimulationEveryLineButton)->isChecked());
        window->close();
    }

    void the_file_in_the_box_is_typed_data() {
        QTest::addColumn<bool>("by_return");
        QTest::newRow("its button") << false;
        QTest::newRow("Return in the box") << true;
    }
    void the_file_in_the_box_is_typed() {
        QFETCH(bool, by_return);
        Desktop desktop;
        install_key_recorder();
        // Mixes the cases that matter: CR LF line ends, a tab, a byte above 0x7F and a last line
        // without an end.
        desktop.folder.write("list.txt", Bytes{'1', '0', ' ', 'A', '\r', '\n', '2', '0', '\t', 'B',
                                               '\r', '\n', 0xE9});
        SimulationWindow* window = open_window(desktop.window());
        QString path = QString::fromStdString(desktop.folder.file("list.txt"));
        // keyClicks() adds to what the box holds, so any earlier path has to go first.
        window->path_box()->clear();
        QTest::keyClicks(window->path_box(), path);
        if (by_return) {
            QTest::keyClick(window->path_box(), Qt::Key_Return);
        } else {
            button(window, kSimulationFileButton)->click();
        }
        // Checked before the first tick: starting must already have stored the path and entered
        // the running state, since tick_until_idle() returns at once on an idle simulation.
        QCOMPARE(QString::fromStdString(simulation_file_path), path);
        QCOMPARE(simulation_state(), SimulationState::running);
        tick_until_idle();
        // Thirteen bytes become ten keys: each CR LF pair arrives as a single CR, the tab is
        // dropped and 0xE9 passes unchanged, with no CR added after it.
        QCOMPARE(typed(), QByteArray("10 A\r20B\r\xe9"));
        QVERIFY(window->isVisible());  // typing leaves the window open
        window->close();
    }

    void the_path_box_takes_259_characters() {
        Desktop desktop;
        SimulationWindow* window = open_window(desktop.window());
        // Of the 300 characters set from code, the box must keep the first kSimulationPathLimit;
        // the limit thus holds for setText() as well as for typing.
        window->path_box()->setText(QString(300, QLatin1Char('a')));
        QCOMPARE(window->path_box()->text().size(), kSimulationPathLimit);
        window->close();
    }

    void the_clipboard_text_is_typed_as_the_machine_bytes() {
        Desktop desktop;
        install_key_recorder();
        // An accent typed as a separate mark after its letter is one letter to the user.
        QGuiApplication::clipboard()->setText(
            QString::fromUtf8("PRINT \"\u00e9\u20ac\"\n\u4e2dcafe\u0301\n"));
        SimulationWindow* window = open_window(desktop.window());
        button(window, kSimulationClipboardButton)->click();
        tick_until_idle();
        // The é becomes 0xE9 and the euro sign 0x80, each line feed becomes CR, and the Chinese
        // character, which has no machine byte, becomes a question mark. The e and its combining
        // accent make one 0xE9, not two keys.
        QCOMPARE(typed(), QByteArray("PRINT \"\xe9\x80\"\r?caf\xe9\r"));
        window->close();
    }

    void a_clipboard_without_text_types_nothing_and_says_nothing() {
        Desktop desktop;
        install_key_recorder();
        auto* data = new QMimeData;
        data->setData(QStringLiteral("image/png"), QByteArray("\x89PNG", 4));
        // The clipboard takes ownership of the data, so the test must not delete it.
        QGuiApplication::clipboard()->setMimeData(data);
        SimulationWindow* window = open_window(desktop.window());
        ModalAnswerer answerer;
        button(window, kSimulationClipboardButton)->click();
        tick_until_idle();
        QCOMPARE(simulation_state(), SimulationState::idle);
        QCOMPARE(typed(), QByteArray());
        QVERIFY(answerer.boxes.empty());
        window->close();
    }

    void a_clipboard_that_cannot_be_read_says_so() {
        Desktop desktop(1);
        SimulationWindow* window = open_window(desktop.window());
        // A good text is started first, so that the failed read has something to drop; otherwise
        // the null check at the end would prove nothing.
        QGuiApplication::clipboard()->setText(QStringLiteral("OLD TEXT"));
        button(window, kSimulationClipboardButton)->click();
        QVERIFY(keyboard_simulation.text != nullptr);
        ModalAnswerer answerer;
        // A null pointer stands for a clipboard that cannot be read, unlike readable data without
        // text, which stays silent. The box is counted straight after the call, so it must have
        // been shown and answered by then.
        window->simulate_clipboard(nullptr);
        QCOMPARE(int(answerer.boxes.size()), 1);
        QCOMPARE(answerer.boxes[0].text, text_of(145, 1));
        QCOMPARE(answerer.boxes[0].title, text_of(10, 1));
        QCOMPARE(answerer.boxes[0].icon, QMessageBox::NoIcon);
        QVERIFY(!answerer.boxes[0].topmost);
        QVERIFY(keyboard_simulation.text == nullptr);  // the old text is not typed on
        window->close();
    }

    void browse_puts_the_chosen_file_in_the_box_data() {
        QTest::addColumn<bool>("chosen");
        QTest::newRow("chosen") << true;
        QTest::newRow("cancelled") << false;
    }
    void browse_puts_the_chosen_file_in_the_box() {
        QFETCH(bool, chosen);
        Desktop desktop;
        desktop.folder.write("before.txt", Bytes{'A'});
        desktop.folder.write("chosen.txt", Bytes{'B'});
        // Gives the box a starting path, which the chooser must propose and which must survive a
        // cancel.
        simulation_file_path = desktop.folder.file("before.txt");
        SimulationWindow* window = open_window(desktop.window());
        ModalAnswerer answerer;
        QString proposed;
        QString path = QString::fromStdString(desktop.folder.file("chosen.txt"));
        answerer.on_window = [&](QWidget* modal) {
            auto* chooser = qobject_cast<QFileDialog*>(modal);
            // Other modal windows may pass through this callback too; only a file chooser is
            // answered here.
            if (chooser == nullptr) return;
            proposed = chooser->selectedFiles().value(0);
            if (!chosen) {
                chooser->reject();
                return;
            }
            // Typing a name into the focused name field drops the proposed file from the
            // selection; without focus here, the test drops it itself.
            chooser->findChild<QListView*>(QStringLiteral("listView"))
                ->selectionModel()
                ->clearSelection();
            chooser->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(path);
            // accept() is protected in QFileDialog but public in QDialog. The call is virtual, so
            // the file dialog's own checks still run through the cast.
            static_cast<QDialog*>(chooser)->accept();
        };
        button(window, kSimulationBrowseButton)->click();
        QCOMPARE(proposed, QString::fromStdString(desktop.folder.file("before.txt")));
        QString expected =
            chosen ? path : QString::fromStdString(desktop.folder.file("before.txt"));
        QCOMPARE(window->path_box()->text(), expected);
        QCOMPARE(QString::fromStdString(simulation_file_path), expected);
        QCOMPARE(simulation_state(), SimulationState::idle);  // Browse types nothing
        window->close();
    }

    void closing_in_the_middle_of_a_text_stops_at_once() {
        Desktop desktop;
        install_key_recorder();
        QString text;
        for (int line = 10; line < 40; ++line) text += QStringLiteral("%1 REM\n").arg(line);
        QGuiApplication::clipboard()->setText(text);
        SimulationWindow* window = open_window(desktop.window());
        button(window, kSimulationClipboardButton)->click();
        emulation_tick();  // ten lines
        // Read before closing: typed() also lets the routine store its last key, so this is the
        // exact state that the later comparison must find unchanged.
        QByteArray first = typed();
        QCOMPARE(first.count('\r'), 10);

        window->close();
        QCOMPARE(simulation_state(), SimulationState::idle);
        QVERIFY(keyboard_simulation.text == nullptr);
        // The tick after closing must run the machine without feeding it: the cycle count grows
        // while the stored keys stay the same.
        std::uint64_t cycles = machine.total_cycles;
        emulation_tick();
        QCOMPARE(typed(), first);
        QVERIFY(machine.total_cycles > cycles);  // the machine runs on its own again
    }

    void the_progress_line_counts_and_stop_ends_the_typing_data() { add_language_rows(); }
    void the_progress_line_counts_and_stop_ends_the_typing() {
        QFETCH(int, language);
        Desktop desktop(language);
        install_key_recorder();
        QString text;
        for (int line = 10; line < 40; ++line) text += QStringLiteral("%1 REM\n").arg(line);
        // Thirty lines of seven characters, counting each line feed. The progress texts below rely
        // on this total.
        QCOMPARE(text.size(), 210);
        QGuiApplication::clipboard()->setText(text);
        SimulationWindow* window = open_window(desktop.window());
        auto* progress = qobject_cast<QLabel*>(window->control(kSimulationProgressLine));
        auto* stop = qobject_cast<QPushButton*>(window->control(kSimulationStopButton));
        QCOMPARE(stop->text(), text_of(kStopTypingMessage, language));
        QVERIFY(progress->text().isEmpty());
        QVERIFY(!stop->isEnabled());

        button(window, kSimulationClipboardButton)->click();
        QVERIFY(stop->isEnabled());
        // Read before any tick, so the click itself must write the starting count.
        QCOMPARE(progress->text(), QString::fromUtf8(fill_message(
                                       message_text(kTypedProgressMessage, language), "0 / 210")));
        emulation_tick();  // ten lines of seven characters
        // The label may be refreshed after the tick rather than by it, so the check is retried
        // while events run.
        QTRY_COMPARE(progress->text(),
                     QString::fromUtf8(
                         fill_message(message_text(kTypedProgressMessage, language), "70 / 210")));

        stop->click();
        QCOMPARE(simulation_state(), SimulationState::idle);
        QByteArray first = typed();
        emulation_tick();
        QCOMPARE(typed(), first);
        // Asks for a refresh directly instead of waiting for one. The count must stay at 70 after
        // Stop, not fall back to zero or jump to the full length.
        window->refresh_progress();
        QVERIFY(progress->text().endsWith(QStringLiteral("70 / 210")));
        QVERIFY(!stop->isEnabled());
        QVERIFY(window->isVisible());  // Stop leaves the window open

        // A text typed to its end shows all of it.
        QGuiApplication::clipboard()->setText(QStringLiteral("1 REM\n"));
        button(window, kSimulationClipboardButton)->click();
        tick_until_idle();
        window->refresh_progress();
        // The count is of characters, the line feed included: five for 1 REM and one for its end.
        QVERIFY(progress->text().endsWith(QStringLiteral("6 / 6")));
        window->close();
    }

    void an_abandoned_typing_says_so_over_the_window() {
        Desktop desktop;
        // A routine that never waits for a key.
        rom(kStart, {0x20, 0xFE});
        // Starts the processor in the loop just written, so the first key is handed over but not
        // taken.
        machine.cpu.pc = kStart;
        SimulationWindow* window = open_window(desktop.window());
        ModalAnswerer answerer;
        QGuiApplication::clipboard()->setText(QStringLiteral("PRINT 1\n"));
        button(window, kSimulationClipboardButton)->click();
        // Ticks go through the main window's run_tick() here, and the box that reports the
        // abandoned text must belong to the simulation window.
        for (int i = 0; i < 3; ++i) desktop.window().run_tick();
        QTRY_COMPARE(int(answerer.boxes.size()), 1);
        QCOMPARE(answerer.boxes[0].text, text_of(kTypingAbandonedMessage, 0));
        QCOMPARE(answerer.boxes[0].owner, window);
        window->refresh_progress();
        auto* progress = qobject_cast<QLabel*>(window->control(kSimulationProgressLine));
        // The text has eight characters. The first counts as typed once it is handed over, even
        // though the machine did not read it.
        QVERIFY(progress->text().endsWith(QStringLiteral("1 / 8")));  // the first key waited
        window->close();
    }

    void closing_the_main_window_stops_the_typing() {
        // Held by pointer so that the test can destroy the main window while a text is still being
        // typed.
        auto desktop = std::make_unique<Desktop>();
        install_key_recorder();
        QGuiApplication::clipboard()->setText(QStringLiteral("10 REM\n20 REM\n"));
        SimulationWindow* window = open_window(desktop->window());
        button(window, kSimulationClipboardButton)->click();
        // The simulation window is a child of the main window and goes with it, so the window
        // pointer must not be used after this.
        desktop.reset();
        QCOMPARE(simulation_state(), SimulationState::idle);
        QVERIFY(keyboard_simulation.text == nullptr);
    }
};

// The class with Q_OBJECT is defined in this .cpp, so the generated .moc has to be included after
// it; without that the program does not link.
QTEST_MAIN(SimulationWindowTest)
#include "core/io_ports.h"
#include "simulation_window_gui_test.moc"
