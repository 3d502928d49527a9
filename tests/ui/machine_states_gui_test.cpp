// The File menu's machine states and F2, F3, F4 in the main window: the choosers, the
// boxes, the quick saves, the question about other firmware and rewinding; and the
// debugger window's reverse steps.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "app/menu_table.h"
#include "app/message_catalogue.h"
#include "board/key_port.h"
#include "board/machine_history.h"
#include "board/rom_images.h"
#include "board/run_loop.h"
#include "core/host.h"
#include "core/machine.h"
#include "devices/frame_buffer.h"
#include "devices/keyboard_simulation.h"
#include "tests/ui/gui_fixture.h"
#include "ui/qt/common/frame_view.h"
#include "ui/qt/main/shell_state.h"
#include "ui/qt/windows/debugger_window.h"

namespace {

// Language 0 is French and 1 English, so expected box texts come from the program's own catalogue.
QString text_of(int n, int language) {
    return QString::fromUtf8(message_text(n, language));
}

// Answers the next file chooser with path, or cancels it when path is empty.
void choose(ModalAnswerer& answerer, const std::string& path, QStringList* filters = nullptr) {
    // The path is copied into the handler but filters is kept as a pointer, so the list must live
    // until the chooser has been answered. The handler stays in place for later choosers until it
    // is replaced.
    answerer.on_window = [path, filters](QWidget* modal) {
        auto* chooser = qobject_cast<QFileDialog*>(modal);
        if (chooser == nullptr) return;
        if (filters != nullptr) *filters = chooser->nameFilters();
        if (path.empty()) {
            chooser->reject();
            return;
        }
        // This is the object name of the file name field in Qt's own file dialog; a native dialog
        // would have no such child.
        chooser->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))
            ->setText(QString::fromStdString(path));
        // QFileDialog::accept is protected, while QDialog::accept is public. The call is virtual,
        // so the file dialog's own version still runs and takes up the path.
        static_cast<QDialog*>(chooser)->accept();
    };
}

// Compares colours only: the mask drops the top byte, where the image keeps its alpha.
bool shows_the_frame(const MainWindow& window) {
    const QImage& shown = window.frame_view()->shown_frame();
    for (int y = 0; y < kFrameHeight; ++y) {
        for (int x = 0; x < kFrameWidth; ++x) {
            if ((shown.pixel(x, y) & 0xFFFFFF) != (frame.pixels[y * kFrameWidth + x] & 0xFFFFFF)) {
                return false;
            }
        }
    }
    return true;
}

// Does by hand what the timer would do, since Desktop leaves it stopped: queued keys first, then
// the machine.
void run_ticks(int n) {
    for (int i = 0; i < n; ++i) {
        key_queue_tick();
        emulation_tick();
    }
}

}  // namespace

class MachineStatesGuiTest : public QObject {
    Q_OBJECT

  private slots:
    // Qt Test calls this after each test function, even a failed one, so a history started in one
    // test does not go on into the next.
    void cleanup() { history_stop(); }

    void the_menu_saves_and_loads_a_state_through_the_chooser() {
        Desktop desktop(1);
        MainWindow& window = desktop.window();
        run_ticks(10);
        machine.memory[0x3000] = 0x42;
        const std::string path = desktop.folder.file("mine.zst");
        {
            ModalAnswerer answerer;
            QStringList filters;
            choose(answerer, path, &filters);
            // Returns after both the chooser and the box that follows are closed, so the checks
            // below need no waiting.
            window.command_action(kCommandSaveState)->trigger();
            QCOMPARE(filters, (QStringList{"ZELMORAND states (*.zst)", "All Files (*.*)"}));
            // The chooser is not counted: boxes holds message boxes, and other windows go to
            // on_window.
            QCOMPARE(int(answerer.boxes.size()), 1);
            QCOMPARE(answerer.boxes[0].title, text_of(18, 1));
            QCOMPARE(answerer.boxes[0].text, QString::fromStdString(path));
        }
        QVERIFY(desktop.folder.exists("mine.zst"));
        // Wipes the marker, so that 0x42 can come back only from the file.
        machine.memory[0x3000] = 0;
        {
            ModalAnswerer answerer;
            choose(answerer, "");  // cancelled: nothing loaded
            window.command_action(kCommandLoadState)->trigger();
            QCOMPARE(machine.memory[0x3000], 0);
            choose(answerer, path);
            window.command_action(kCommandLoadState)->trigger();
            QCOMPARE(machine.memory[0x3000], 0x42);
            QVERIFY(answerer.boxes.empty());
        }
    }

    void f2_saves_into_numbered_files_and_f3_loads_the_last() {
        Desktop desktop(0);
        MainWindow& window = desktop.window();
        ModalAnswerer answerer;
        // With no quick save made yet, F3 must say so in a box.
        press_key(window, Qt::Key_F3);
        QCOMPARE(int(answerer.boxes.size()), 1);
        QCOMPARE(answerer.boxes[0].text, text_of(44, 0));

        machine.memory[0x3000] = 1;
        press_key(window, Qt::Key_F2);
        machine.memory[0x3000] = 2;
        press_key(window, Qt::Key_F2);
        QCOMPARE(int(answerer.boxes.size()), 3);
        QCOMPARE(answerer.boxes[1].title, text_of(18, 0));
        QCOMPARE(answerer.boxes[1].text,
                 QString::fromStdString(desktop.folder.file("zelmorand01.zst")));
        QCOMPARE(answerer.boxes[2].text,
                 QString::fromStdString(desktop.folder.file("zelmorand02.zst")));
        // The machine is paused while the box is open, and the next check shows that the pause is
        // lifted afterwards.
        QCOMPARE(answerer.boxes[1].paused, 1);
        QCOMPARE(is_paused(), 0);

        machine.memory[0x3000] = 9;
        press_key(window, Qt::Key_F3);
        // The value of the second save, neither the 1 of the first nor the 9 written since.
        QCOMPARE(machine.memory[0x3000], 2);
        QCOMPARE(int(answerer.boxes.size()), 3);  // a load without trouble shows nothing
    }

    void f4_goes_back_five_seconds_and_shows_that_screen() {
        Desktop desktop;
        MainWindow& window = desktop.window();
        // Recording has to start before the ticks run, or there would be nothing to go back to.
        history_start();
        load_clipboard_text("10 PRINT X:X=X+1:GOTO 10\rRUN\r");
        start_simulation();
        run_ticks(150);  // over 11 s
        const std::uint64_t before = machine.total_cycles;
        const FrameBuffer screen_before = frame;
        press_key(window, Qt::Key_F4);
        // Five seconds are 5,000,000 cycles, one per microsecond. Adding on the left avoids an
        // unsigned subtraction that could wrap round. The next check allows landing up to 1.1 s
        // further back.
        QVERIFY(machine.total_cycles + 5'000'000 <= before);
        QVERIFY(machine.total_cycles + 6'100'000 >= before);
        QVERIFY(frame.pixels != screen_before.pixels);
        QVERIFY(shows_the_frame(window));
        const std::uint64_t once = machine.total_cycles;
        // The menu command rewinds from where F4 landed, so the two steps add up.
        window.command_action(kCommandRewind)->trigger();
        QVERIFY(machine.total_cycles + 5'000'000 <= once);
        QVERIFY(shows_the_frame(window));
    }

    void a_refused_state_file_says_why_and_changes_nothing() {
        Desktop desktop(1);
        MainWindow& window = desktop.window();
        desktop.folder.write("notes.zst", {'h', 'i'});
        machine.memory[0x3000] = 0x11;
        ModalAnswerer answerer;
        // Called directly, without the chooser; false reports the refusal, and the marker below
        // must survive it.
        QVERIFY(!window.load_state_from(desktop.folder.file("notes.zst")));
        QCOMPARE(int(answerer.boxes.size()), 1);
        QCOMPARE(answerer.boxes[0].title, text_of(10, 1));
        QCOMPARE(answerer.boxes[0].text,
                 text_of(20, 1) + "\n" + QString::fromStdString(desktop.folder.file("notes.zst")));
        QCOMPARE(machine.memory[0x3000], 0x11);
    }

    void a_state_of_other_firmware_asks_first() {
        Desktop desktop(0);
        MainWindow& window = desktop.window();
        const std::string path = desktop.folder.file("state.zst");
        {
            ModalAnswerer answerer;
            choose(answerer, path);
            window.command_action(kCommandSaveState)->trigger();
        }
        const RomImage& basic = rom_image(RomId::basic14k);
        Bytes other(basic.builtin.begin(), basic.builtin.end());
        // One inverted byte makes this firmware differ from the one the state was saved with.
        // Written under the ROM's own file name in the working folder, it stands in for the
        // built-in image.
        other[10] ^= 0xFF;
        desktop.folder.write(std::string(basic.file_name), other);
        // Set after the save, so 0x33 means that nothing was loaded and 0 that the saved state
        // came back.
        machine.memory[0x3000] = 0x33;
        {
            ModalAnswerer answerer(QMessageBox::Cancel);
            QVERIFY(!window.load_state_from(path));
            QCOMPARE(int(answerer.boxes.size()), 1);
            QCOMPARE(answerer.boxes[0].title, text_of(12, 0));
            QCOMPARE(answerer.boxes[0].text, text_of(41, 0));
            QCOMPARE(machine.memory[0x3000], 0x33);
        }
        {
            ModalAnswerer answerer(QMessageBox::Ok);
            QVERIFY(window.load_state_from(path));
            QCOMPARE(machine.memory[0x3000], 0);
        }
    }

    void the_debugger_steps_back_and_runs_back() {
        Desktop desktop;
        history_start();
        // INC $2000; INC $2001; BRA back, put in by hand (a change the history keeps).
        const std::uint8_t program[] = {0x7C, 0x20, 0x00, 0x7C, 0x20, 0x01, 0x20, 0xF8};
        std::copy(std::begin(program), std::end(program), machine.memory.begin() + 0x1000);
        machine.cpu.pc = 0x1000;
        machine.cpu.cc = 0xD0;
        // Comes after the program and registers are in place, so that the history takes in these
        // changes made by hand.
        history_cut();
        desktop.window().run_command(kCommandDebugger);
        auto* window = qobject_cast<DebuggerWindow*>(shell.debugger_window.data());
        QVERIFY(window != nullptr);
        auto* exec = qobject_cast<QPushButton*>(window->control(kIdExec));
        auto* pc_box = qobject_cast<QLineEdit*>(window->control(kIdPc));
        // pcs[n] is the program counter after n steps: 1000, 1003, 1006, 1000, 1003, 1006, 1000,
        // 1003 in hex.
        std::vector<int> pcs{machine.cpu.pc};
        for (int i = 0; i < 7; ++i) {
            exec->click();  // Next step
            pcs.push_back(machine.cpu.pc);
        }
        // The first INC ran in steps 1, 4 and 7.
        QCOMPARE(machine.memory[0x2000], 3);

        qobject_cast<QPushButton*>(window->control(kIdStepBack))->click();
        QCOMPARE(int(machine.cpu.pc), pcs[6]);
        QCOMPARE(pc_box->text(), QStringLiteral("%1").arg(pcs[6], 4, 16, QChar('0')).toUpper());
        // The keys act in the debugger window, as when the user types there.
        QApplication::setActiveWindow(window);
        QTest::keyClick(window, Qt::Key_F11, Qt::ControlModifier);
        QCOMPARE(int(machine.cpu.pc), pcs[5]);
        // Two steps back undo the third INC of 0x2000, so memory must go back along with the
        // program counter.
        QCOMPARE(machine.memory[0x2000], 2);

        // Back to the last time the second INC was reached, with an execution break there.
        qobject_cast<QLineEdit*>(window->control(kIdBreakAddress))->setText(QStringLiteral("1003"));
        qobject_cast<QCheckBox*>(window->control(kIdBreakExec))->setChecked(true);
        QTest::keyClick(window, Qt::Key_F5, Qt::ControlModifier | Qt::ShiftModifier);
        // Running back from 0x1006 stops after step 4, where the second INC was about to run:
        // 0x2000 holds 2 and 0x2001 still 1.
        QCOMPARE(int(machine.cpu.pc), 0x1003);
        QCOMPARE(machine.memory[0x2000], 2);
        QCOMPARE(machine.memory[0x2001], 1);
        qobject_cast<QPushButton*>(window->control(kIdRunBack))->click();
        // The break at the current address must not stop it at once: it goes one loop further
        // back, to the state after step 1.
        QCOMPARE(int(machine.cpu.pc), 0x1003);
        QCOMPARE(machine.memory[0x2000], 1);
        QCOMPARE(machine.memory[0x2001], 0);
        window->close();
    }

    void the_state_keys_never_reach_the_machine() {
        Desktop desktop;
        MainWindow& window = desktop.window();
        ModalAnswerer answerer;
        for (int key : {Qt::Key_F2, Qt::Key_F3, Qt::Key_F4}) {
            // Set again for each key. F3 loads what F2 has just saved, when the port held this
            // same value.
            machine.io[6] = 0x77;
            machine.io[7] = 0x80;
            press_key(window, key);
            QCOMPARE(int(machine.io[6]), 0x77);
        }
    }
};

QTEST_MAIN(MachineStatesGuiTest)
#include "machine_states_gui_test.moc"
