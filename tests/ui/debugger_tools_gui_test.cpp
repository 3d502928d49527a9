// The debugger window's newer controls and keys: the layout under several fonts, the run
// keys (go, stop, step, step over, step out, run to the cursor, the breakpoint at the
// cursor), copying with Ctrl+C, the pages of breakpoints and watchpoints, history, stack,
// memory tools, symbols and trace.
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTest>

#include <sys/stat.h>

#include "app/extra_settings.h"
#include "app/menu_table.h"
#include "app/message_catalogue.h"
#include "core/machine.h"
#include "debugger/debugger_addresses.h"
#include "tests/ui/gui_fixture.h"
#include "ui/qt/main/shell_state.h"
#include "ui/qt/windows/debug_list.h"
#include "ui/qt/windows/debugger_layout.h"
#include "ui/qt/windows/debugger_window.h"
#include "ui/qt/windows/history_view.h"

namespace {

// 1000 LDX #$2000 / 1003 JSR $1100 / 1006 INX / 1007 BRA $1003
// 1100 NOP / 1101 JSR $1200 / 1104 RTS          1200 INCB / 1201 RTS
void load_calls() {
    // Takes the address by value and counts it up per byte, so each list lands in consecutive
    // cells; the last pair, 20 FA at 1007, branches to 1009 - 6 = 1003, which makes the program an
    // endless loop.
    auto load = [](int address, std::initializer_list<int> bytes) {
        for (int b : bytes) machine.memory[std::size_t(address++)] = std::uint8_t(b);
    };
    load(0x1000, {0xCE, 0x20, 0x00, 0xBD, 0x11, 0x00, 0x08, 0x20, 0xFA});
    load(0x1100, {0x01, 0xBD, 0x12, 0x00, 0x39});
    load(0x1200, {0x5C, 0x39});
    machine.cpu.pc = 0x1000;
    // Each JSR takes two bytes off this value: S is 7F00 in the main loop, 7EFE in the routine at
    // 1100 and 7EFC in the one at 1200. The tests tell the call depth by it.
    machine.cpu.sp = 0x7F00;
    machine.cpu.b = 0;
    machine.cpu.cc = 0xD0;  // no interrupt: the program is all that runs
}

// Expected texts come from the catalogue by number, so a reworded message does not break a test;
// callers fill in its %s themselves.
QString text_of(int n, int language = 0) {
    return QString::fromUtf8(message_text(n, language));
}

// Its keys are its own while it is the active window, as when the user clicks it.
void activate(QWidget* window) {
    // Activation is a request that the window system grants later, hence the wait. A refusal is
    // only warned of, and the test goes on.
    window->activateWindow();
    if (!wait_until([window] { return QApplication::activeWindow() == window; })) {
        qWarning("the debugger window is not active");
    }
}

// The command returns no window; it is picked up from the shared shell state, and made active
// before any key is sent.
DebuggerWindow* open_debugger(Desktop& desktop) {
    desktop.window().run_command(kCommandDebugger);
    auto* window = qobject_cast<DebuggerWindow*>(shell.debugger_window.data());
    activate(window);
    return window;
}

// The cast gives null when the id belongs to another kind of widget, and the callers use the
// result unchecked: an id must fit the helper, here a line edit, below a list, a button or a
// label.
QLineEdit* box(DebuggerWindow* window, int id) {
    return qobject_cast<QLineEdit*>(window->control(id));
}
DebugList* list(DebuggerWindow* window, int id) {
    return qobject_cast<DebugList*>(window->control(id));
}
QAbstractButton* button(DebuggerWindow* window, int id) {
    return qobject_cast<QAbstractButton*>(window->control(id));
}
QString label_text(DebuggerWindow* window, int id) {
    return qobject_cast<QLabel*>(window->control(id))->text();
}

// The key goes to the window itself, not to the child with the focus. The Ctrl+C test, where the
// focused widget matters, sends its keys to the list or box instead.
void press(DebuggerWindow* window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(window, key, modifiers);
}

// Selects the PC list's line of an instruction.
void select_line(DebugList* source, const QString& address) {
    for (int row = 0; row < source->count(); ++row) {
        // The match is on the start of the line, so the address must be written as the list shows
        // it, four digits in upper case; a row holding only a label is passed over.
        if (source->item(row)->text().startsWith(address)) {
            source->setCurrentRow(row);
            return;
        }
    }
    // QFAIL records the failure and returns from this helper only; the calling test carries on
    // with the row that was current before.
    QFAIL(qPrintable(address + " is not listed"));
}

// A run under way ends on its own: the machine is held again.
bool wait_for_stop(DebuggerWindow* window) {
    // Both halves are needed: the run has ended, and the shell holds the machine. False also comes
    // from a wait that timed out. The tests that wait here start the desktop's timer first; those
    // that only step do without it.
    return wait_until([window] { return !window->running(); }) && shell.paused == 1;
}

// Controls sit in different parents, so their own positions cannot be compared; mapped to the
// window, all rectangles share one origin.
QRect place_in(const QWidget* widget, const QWidget* window) {
    return QRect(widget->mapTo(window, QPoint(0, 0)), widget->size());
}

// Answers the next file chooser with path.
void answer_chooser(ModalAnswerer& answerer, const std::string& path) {
    // The path is captured by value, as the handler runs later, when the chooser opens. A modal
    // window that is no file chooser is left alone by it.
    answerer.on_window = [path](QWidget* modal) {
        auto* chooser = qobject_cast<QFileDialog*>(modal);
        if (chooser == nullptr) return;
        // fileNameEdit is the object name Qt gives the name field in its own chooser, so this
        // works with Qt's dialog and not with a native one.
        chooser->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))
            ->setText(QString::fromStdString(path));
        // QFileDialog makes accept() protected, while it is public in QDialog; the call is
        // virtual, so the chooser's own version still runs.
        static_cast<QDialog*>(chooser)->accept();
    };
}

std::string file_text(const std::string& path) {
    // Opened without the Text flag, so the bytes compare exactly as written. A file that cannot be
    // opened gives the same empty string as an empty file.
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll().toStdString();
}

}  // namespace

// Qt Test runs each private slot as a test, with the rows of the slot of the same name ending in
// _data where there is one. Each test builds its own Desktop first, then sets the memory,
// registers and debugger_addresses it starts from, and only then opens the debugger, so that the
// window comes up on that state. Keys and clicks go in through the window; results are read from
// the machine, the shell and the window's controls.
class DebuggerToolsTest : public QObject {
    Q_OBJECT

  private slots:
    void no_control_covers_another_data() {
        QTest::addColumn<QString>("family");
        QTest::addColumn<int>("points");
        // An empty family means that the font is left as it is, and the 0 points are then not
        // used.
        QTest::newRow("desktop font") << QString() << 0;
        QTest::newRow("DejaVu Sans 8") << QStringLiteral("DejaVu Sans") << 8;
        QTest::newRow("DejaVu Sans 13") << QStringLiteral("DejaVu Sans") << 13;
        QTest::newRow("DejaVu Serif 11") << QStringLiteral("DejaVu Serif") << 11;
        QTest::newRow("DejaVu Sans Mono 10") << QStringLiteral("DejaVu Sans Mono") << 10;
    }
    void no_control_covers_another() {
        QFETCH(QString, family);
        QFETCH(int, points);
        // The font belongs to the whole application, so it is kept here and put back at the end.
        // It changes before the Desktop exists, so the window is built with it, and the inner
        // block ends the Desktop before the old font returns.
        QFont before = QApplication::font();
        if (!family.isEmpty()) QApplication::setFont(QFont(family, points));
        {
            Desktop desktop;
            DebuggerWindow* window = open_debugger(desktop);
            auto* pages = qobject_cast<QTabWidget*>(window->control(kIdPages));
            for (int page = 0; page < pages->count(); ++page) {
                // layout_problem looks only at what would be visible, so each page has to be
                // brought to the front to be checked.
                pages->setCurrentIndex(page);
                QString problem = layout_problem(window);
                QVERIFY2(problem.isEmpty(),
                         qPrintable(QStringLiteral("page %1: ").arg(page) + problem));
                // Pictures are taken only when this variable names a folder. The row's name and
                // the page number make the file name: "DejaVu Sans 8" on page 0 gives
                // DejaVu_Sans_8_0.png. A page that fails the check above returns first and leaves
                // no picture.
                QString shots = qEnvironmentVariable("ZELMORAND_DEBUGGER_SHOTS");
                if (!shots.isEmpty()) {
                    QString name = QString(QTest::currentDataTag()).replace(QLatin1Char(' '), '_');
                    window->grab().save(
                        QDir(shots).filePath(name + QStringLiteral("_%1.png").arg(page)));
                }
            }
            // The lists show what they promise.
            DebugList* io = list(window, kIdIoList);
            QCOMPARE(io->count(), 2);
            // bottom() is the last pixel row of the item itself, so it has to be less than the
            // height for the second line to show in full.
            QVERIFY(io->visualItemRect(io->item(1)).bottom() < io->viewport()->height());
            QVERIFY(list(window, kIdPcList)->viewport()->height() >=
                    kPcListRows * list(window, kIdPcList)->line_height());
            for (int id : {kIdMemoryDisassembly, kIdMemoryDump}) {
                QVERIFY(list(window, id)->viewport()->height() >=
                        kMemoryListRows * list(window, id)->line_height());
            }
            for (int id : {kIdIoList, kIdMemoryDump}) {
                DebugList* dump = list(window, id);
                // The width is measured on the text as drawn, not on the item's raw text, which
                // holds tabs and unprintable characters.
                QString shown = shown_dump_line(dump->item(0)->text());
                int needed = QFontMetrics(dump->font()).horizontalAdvance(shown);
                QVERIFY2(needed <= dump->viewport()->width(), qPrintable(shown));
            }
        }
        QApplication::setFont(before);
    }

    void the_run_keys_step_go_and_stop() {
        Desktop desktop;
        load_calls();
        DebuggerWindow* window = open_debugger(desktop);
        // From here on runs can make progress while wait_for_stop waits; a single step is complete
        // when its key press returns, so it is checked at once.
        desktop.window().start_timer();

        press(window, Qt::Key_F11);  // step
        QCOMPARE(machine.cpu.pc, 0x1003);
        QCOMPARE(label_text(window, kIdRunState), text_of(139).replace("%s", "1003"));
        // The one instruction run is LDX immediate, three cycles long.
        QCOMPARE(label_text(window, kIdRunCounts), QStringLiteral("Cycles 3   Instructions 1"));

        // Step over the call, the Exec box unticked: the run stops after it.
        QVERIFY(!button(window, kIdBreakExec)->isChecked());
        press(window, Qt::Key_F10);
        QVERIFY(wait_for_stop(window));
        QCOMPARE(machine.cpu.pc, 0x1006);
        // B went from 0 to 1, so the INCB two calls down did run, and S back at 7F00 shows that
        // both routines have returned.
        QCOMPARE(machine.cpu.b, 1);
        QCOMPARE(machine.cpu.sp, 0x7F00);

        // Into the nested routine, then out of it and out of its caller.
        for (int pc : {0x1007, 0x1003, 0x1100, 0x1101, 0x1200}) {
            // INX, BRA, JSR, NOP and JSR in turn: a plain step follows each call instead of
            // passing over it, and ends on the INCB at 1200 with S at 7EFC.
            press(window, Qt::Key_F11);
            QCOMPARE(int(machine.cpu.pc), pc);
        }
        // Leaving the inner routine runs INCB and RTS and stops at 1104, behind the call at 1101;
        // the second time only the RTS at 1104 is left, which leads back to 1006.
        press(window, Qt::Key_F11, Qt::ShiftModifier);
        QVERIFY(wait_for_stop(window));
        QCOMPARE(machine.cpu.pc, 0x1104);
        press(window, Qt::Key_F11, Qt::ShiftModifier);
        QVERIFY(wait_for_stop(window));
        QCOMPARE(machine.cpu.pc, 0x1006);

        // Run to the selected line.
        select_line(list(window, kIdPcList), QStringLiteral("1007"));
        list(window, kIdPcList)->setFocus();
        press(window, Qt::Key_F10, Qt::ControlModifier);
        QVERIFY(wait_for_stop(window));
        QCOMPARE(machine.cpu.pc, 0x1007);

        // F9 puts a breakpoint at the selected line (and marks it); go stops there.
        press(window, Qt::Key_F11);
        QCOMPARE(machine.cpu.pc, 0x1003);
        select_line(list(window, kIdPcList), QStringLiteral("1006"));
        press(window, Qt::Key_F9);
        // Two, because row 0 is the entry that follows the break boxes and is there from the
        // start; entries that are added begin at row 1.
        QCOMPARE(list(window, kIdBreakpointList)->count(), 2);
        QVERIFY(list(window, kIdBreakpointList)->item(1)->text().contains(QStringLiteral("1006")));
        int row = list(window, kIdPcList)->currentRow();
        QVERIFY(list(window, kIdPcList)->item(row)->background().style() != Qt::NoBrush);
        // From 1003 to the stop at 1006 the program passes INCB once, so B must grow by exactly
        // one.
        std::uint8_t turns = machine.cpu.b;
        press(window, Qt::Key_F5);
        QVERIFY(wait_for_stop(window));
        QCOMPARE(machine.cpu.pc, 0x1006);
        // B is one byte: the cast lets the sum wrap from 255 to 0 as INCB does.
        QCOMPARE(machine.cpu.b, std::uint8_t(turns + 1));
        // The reason for the stop names the entry's number and kind, here entry 1 and Exec.
        QVERIFY(label_text(window, kIdRunState).contains(text_of(141).replace("%s", "1 Exec")));
        QVERIFY(list(window, kIdPcList)->item(0)->text().startsWith(QStringLiteral("1006")));

        // F9 again takes it away; a go then runs until Shift+F5.
        select_line(list(window, kIdPcList), QStringLiteral("1006"));
        press(window, Qt::Key_F9);
        QCOMPARE(list(window, kIdBreakpointList)->count(), 1);
        press(window, Qt::Key_F5);
        QVERIFY(window->running());
        QCOMPARE(shell.paused, 0);
        // One turn of the loop is eight instructions, so 10000 of them mean some 1250 passes over
        // 1006 with no stop. The macro keeps the event loop going while it waits, without which
        // the run could not advance.
        QTRY_VERIFY(window->session().run.instructions > 10000);
        press(window, Qt::Key_F5, Qt::ShiftModifier);
        // No wait here: the stop has to be in force when the key press returns.
        QVERIFY(!window->running());
        QCOMPARE(shell.paused, 1);
        // The history holds what ran, the last line the last instruction.
        auto* history = qobject_cast<HistoryView*>(window->control(kIdHistoryList));
        QVERIFY(history->count() > 10000);
        QString last = history->model()->index(history->count() - 1, 0).data().toString();
        // Where the run was stopped is a matter of chance, so the pattern admits any instruction
        // of the three routines and the three call depths S=7F00, 7EFE and 7EFC. A stays 00, as
        // nothing in the program touches it.
        QRegularExpression trace_line(QStringLiteral(
            "^1[012]0[0-9A-F] [0-9A-F]{2,6} +[A-Z]{3,4} .*A=00 B=[0-9A-F]{2} X=[0-9A-F]{4} "
            "S=7(F00|EFE|EFC) CC=[0-9A-F]{2}$"));
        QVERIFY2(trace_line.match(last).hasMatch(), qPrintable(last));
    }

    void ctrl_c_copies_without_asking() {
        Desktop desktop;
        load_calls();
        DebuggerWindow* window = open_debugger(desktop);
        // Collects the message boxes that come up; its list being empty further down is what
        // proves that copying asked nothing.
        ModalAnswerer answerer;
        DebugList* pc_list = list(window, kIdPcList);
        pc_list->setFocus();
        // Row 0 is selected already when the window opens, so adding row 1 gives two lines. Each
        // is copied with its trailing blanks and ends in CR LF, the last one too.
        pc_list->item(1)->setSelected(true);
        QTest::keyClick(pc_list, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(
            QGuiApplication::clipboard()->text(),
            QStringLiteral("1000 CE2000    LDX   #$2000   \r\n1003 BD1100    JSR   $1100    \r\n"));
        // The I/O list too, whose double-click copies nothing.
        DebugList* io = list(window, kIdIoList);
        io->setFocus();
        QTest::keyClick(io, Qt::Key_C, Qt::ControlModifier);
        QVERIFY(QGuiApplication::clipboard()->text().startsWith(QStringLiteral("8000 ")));
        QVERIFY(answerer.boxes.empty());
        // In a box, Ctrl+C is the box's own.
        QLineEdit* address = box(window, kIdBreakAddress);
        // The clipboard holds the I/O line at this point, so finding C123 there shows that the box
        // handled the key and the list did not.
        address->setFocus();
        address->setText(QStringLiteral("C123"));
        address->selectAll();
        QTest::keyClick(address, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("C123"));
    }

    void watchpoints_with_conditions_and_hit_counts() {
        Desktop desktop;
        // 1000 LDX #$2000 / 1003 STAB 0,X / 1005 INX / 1006 INCB / 1007 BRA 1003
        const int code[] = {0xCE, 0x20, 0x00, 0xE7, 0x00, 0x08, 0x5C, 0x20, 0xFA};
        for (int i = 0; i < 9; ++i) machine.memory[std::size_t(0x1000 + i)] = std::uint8_t(code[i]);
        machine.cpu.pc = 0x1000;
        machine.cpu.b = 0;
        machine.cpu.cc = 0xD0;
        DebuggerWindow* window = open_debugger(desktop);
        desktop.window().start_timer();

        box(window, kIdBreakpointAddress)->setText(QStringLiteral("2002-2005"));
        button(window, kIdBreakpointWrite)->setChecked(true);
        // The store of 2 at 2002 is within the range but fails the condition; the store of 3 at
        // 2003 is the first to satisfy both.
        box(window, kIdCondition)->setText(QStringLiteral("B=03"));
        button(window, kIdAddBreakpoint)->click();
        QCOMPARE(list(window, kIdBreakpointList)->count(), 2);
        // The fraction is hits so far over the hit to stop at, 1 when the hit box is left alone.
        QCOMPARE(list(window, kIdBreakpointList)->item(1)->text(),
                 QStringLiteral("[x] 1  Write 2002-2005  if B=03  0/1"));
        press(window, Qt::Key_F5);
        QVERIFY(wait_for_stop(window));
        // A watchpoint stops after the instruction that wrote: the PC is already at 1005 and the 3
        // is in memory, while the list still begins with the STAB at 1003.
        QCOMPARE(machine.cpu.pc, 0x1005);
        QCOMPARE(machine.memory[0x2003], 3);
        QVERIFY(list(window, kIdPcList)->item(0)->text().startsWith(QStringLiteral("1003")));
        QVERIFY(label_text(window, kIdRunState).contains(QStringLiteral("1 Write 2003")));
        // One hit, not two: the store at 2002, whose condition failed, was not counted.
        QCOMPARE(list(window, kIdBreakpointList)->item(1)->text(),
                 QStringLiteral("[x] 1  Write 2002-2005  if B=03  1/1"));

        // Disabled, it passes; an execution breakpoint stops from its second hit on.
        list(window, kIdBreakpointList)->item(1)->setSelected(true);
        button(window, kIdToggleBreakpoint)->click();
        QVERIFY(list(window, kIdBreakpointList)->item(1)->text().startsWith(QStringLiteral("[ ]")));
        box(window, kIdBreakpointAddress)->setText(QStringLiteral("1006"));
        button(window, kIdBreakpointExec)->setChecked(true);
        // The condition of the entry before would otherwise go into this one as well.
        box(window, kIdCondition)->clear();
        box(window, kIdStopHit)->setText(QStringLiteral("2"));
        button(window, kIdAddBreakpoint)->click();
        std::uint8_t b = machine.cpu.b;
        // From 1005 the INX leads to 1006 for the first hit, which passes; INCB, BRA, STAB and INX
        // follow, and the second hit stops before INCB runs again. B has therefore grown by one.
        press(window, Qt::Key_F5);
        QVERIFY(wait_for_stop(window));
        QCOMPARE(machine.cpu.pc, 0x1006);
        QCOMPARE(machine.cpu.b, std::uint8_t(b + 1));  // the first hit passed

        // Removed, both are gone; the first entry stays.
        list(window, kIdBreakpointList)->clearSelection();
        list(window, kIdBreakpointList)->item(1)->setSelected(true);
        list(window, kIdBreakpointList)->item(2)->setSelected(true);
        // The first entry is selected along with the other two to show that Remove spares it:
        // three rows chosen, one left.
        list(window, kIdBreakpointList)->item(0)->setSelected(true);
        button(window, kIdRemoveBreakpoint)->click();
        QCOMPARE(list(window, kIdBreakpointList)->count(), 1);

        // What is not understood is said, and nothing is added.
        ModalAnswerer answerer;
        box(window, kIdBreakpointAddress)->setText(QStringLiteral("NOWHERE"));
        button(window, kIdAddBreakpoint)->click();
        QCOMPARE(int(answerer.boxes.size()), 1);
        // The message repeats the text as it was typed.
        QCOMPARE(answerer.boxes[0].text, text_of(75).replace("%s", "NOWHERE"));
        QCOMPARE(list(window, kIdBreakpointList)->count(), 1);
    }

    void the_first_entry_follows_its_boxes() {
        Desktop desktop;
        // Set before the window opens, so the first entry shows this address from the start.
        debugger_addresses.break_address = 0x1234;
        DebuggerWindow* window = open_debugger(desktop);
        DebugList* entries = list(window, kIdBreakpointList);
        QCOMPARE(entries->item(0)->text(), QStringLiteral("[ ] 0  1234"));
        button(window, kIdBreakExec)->setChecked(true);
        button(window, kIdBreakWrite)->setChecked(true);
        QCOMPARE(entries->item(0)->text(), QStringLiteral("[x] 0  1234 Exec Write"));
        // The boxes act at once: the session that decides on stops has the new kinds with no
        // button pressed.
        QVERIFY(window->session().run.first_entry_types.exec);
        QVERIFY(window->session().run.first_entry_types.write);
        // X is no hexadecimal digit; typing it must cost the entry neither its address nor its
        // mark.
        QTest::keyClicks(box(window, kIdBreakAddress), QStringLiteral("X"));
        QVERIFY(entries->item(0)->text().startsWith(QStringLiteral("[x] 0  1234")));
    }

    void memory_tools_search_write_fill_and_save() {
        Desktop desktop;
        debugger_addresses.dump_address = 0x3000;
        DebuggerWindow* window = open_debugger(desktop);
        QLineEdit* bytes = box(window, kIdBytes);

        // Text in quotes gives one byte a character and bare digits give hexadecimal bytes, so
        // this makes six: 48 45 4C 4C 4F 0D.
        bytes->setText(QStringLiteral("\"HELLO\" 0D"));
        button(window, kIdWriteBytes)->click();
        QCOMPARE(std::string(reinterpret_cast<const char*>(&machine.memory[0x3000]), 6),
                 std::string("HELLO\r"));
        // Writing moves the address box one past the last byte, 3000 + 6, so a second write would
        // continue where this one ended.
        QCOMPARE(box(window, kIdDumpAddress)->text(), QStringLiteral("3006"));

        box(window, kIdDumpAddress)->setText(QStringLiteral("3000"));
        bytes->setText(QStringLiteral("\"LL\""));
        button(window, kIdSearch)->click();
        // HELLO starts at 3000, so its first L is at 3002; the search moves the dump there, with
        // 4c in front.
        QCOMPARE(debugger_addresses.dump_address, 0x3002);
        QVERIFY(
            list(window, kIdMemoryDump)->item(0)->text().startsWith(QStringLiteral("3002\t4c")));
        bytes->setText(QStringLiteral("12 34 56 78 9A"));
        button(window, kIdSearch)->click();
        // A search without success is reported in the page's label instead of a box, and the dump
        // stays where it was.
        QCOMPARE(label_text(window, kIdMemoryResult), text_of(62));
        QCOMPARE(debugger_addresses.dump_address, 0x3002);

        box(window, kIdDumpAddress)->setText(QStringLiteral("3100"));
        box(window, kIdEnd)->setText(QStringLiteral("3104"));
        // The end address belongs to the range, so 3100 to 3104 are five bytes. The two-byte
        // pattern repeats and is cut off in the middle: AA 55 AA 55 AA, with 3105 untouched.
        bytes->setText(QStringLiteral("AA55"));
        button(window, kIdFill)->click();
        QCOMPARE(machine.memory[0x3100], 0xAA);
        QCOMPARE(machine.memory[0x3103], 0x55);
        QCOMPARE(machine.memory[0x3104], 0xAA);
        QCOMPARE(machine.memory[0x3105], 0x00);

        box(window, kIdDumpAddress)->setText(QStringLiteral("3000"));
        // Again the end counts: 3000 to 3004 is HELLO without the 0D at 3005.
        box(window, kIdEnd)->setText(QStringLiteral("3004"));
        ModalAnswerer answerer;
        std::string saved = desktop.folder.file("hello.bin");
        answer_chooser(answerer, saved);
        button(window, kIdSaveRange)->click();
        QCOMPARE(file_text(saved), std::string("HELLO"));
        QVERIFY(answerer.boxes.empty());

        // Saving into a FIFO that nothing reads: refused with a box, the FIFO kept.
        std::string pipe = desktop.folder.file("pipe.bin");  // the chooser adds ".bin"
        // An ordinary open for writing waits until a program reads from the FIFO, so a save done
        // that way would hang the window here instead of coming back with a box.
        QCOMPARE(::mkfifo(pipe.c_str(), 0600), 0);
        answer_chooser(answerer, pipe);
        button(window, kIdSaveRange)->click();
        QCOMPARE(int(answerer.boxes.size()), 1);
        QVERIFY(answerer.boxes[0].text.contains(QStringLiteral("no program reads from the FIFO")));
        struct stat info {};
        // lstat looks at the name itself, so this shows that the save did not put a regular file
        // in the FIFO's place.
        QCOMPARE(::lstat(pipe.c_str(), &info), 0);
        QVERIFY(S_ISFIFO(info.st_mode));
    }

    void symbol_maps_give_labels_and_are_remembered() {
        Desktop desktop;
        load_calls();
        // The lines are not in order of address, INNER at 1200 coming before OUTER at 1100.
        desktop.folder.write_text("calls.map", "AGAIN $1003\nINNER $1200\nOUTER $1100\n");
        DebuggerWindow* window = open_debugger(desktop);
        ModalAnswerer answerer;
        answer_chooser(answerer, desktop.folder.file("calls.map"));
        button(window, kIdLoadSymbols)->click();
        QVERIFY(answerer.boxes.empty());
        // Loading remembers the map at once, both in the settings in memory and in the
        // configuration file.
        QCOMPARE(extra_settings.symbol_files,
                 std::vector<std::string>{desktop.folder.file("calls.map")});
        QVERIFY(file_text(desktop.folder.file("zelmorand.cfg"))
                    .find("symbols=" + desktop.folder.file("calls.map")) != std::string::npos);
        DebugList* pc_list = list(window, kIdPcList);
        // A label takes a row of its own above its instruction, so the JSR at 1003 moves down to
        // row 2; in its operand the name replaces $1100 and the columns stay in place.
        QCOMPARE(pc_list->item(1)->text(), QStringLiteral("AGAIN:"));
        QCOMPARE(pc_list->item(2)->text(), QStringLiteral("1003 BD1100    JSR   OUTER    "));

        // The boxes take the labels: the PC box, go to one, and run to it from the break box.
        box(window, kIdPc)->setText(QStringLiteral("OUTER"));
        button(window, kIdConfirmRegisters)->click();
        QCOMPARE(machine.cpu.pc, 0x1100);
        QCOMPARE(pc_list->item(0)->text(), QStringLiteral("OUTER:"));
        // Puts the PC back at the start, so that the run further down goes through both calls.
        box(window, kIdPc)->setText(QStringLiteral("1000"));
        button(window, kIdConfirmRegisters)->click();
        QCOMPARE(machine.cpu.pc, 0x1000);
        // The boxes take the labels: go to one, and run to it from the break box.
        box(window, kIdGoToAddress)->setText(QStringLiteral("inner"));
        button(window, kIdGoTo)->click();
        QCOMPARE(pc_list->item(0)->text(), QStringLiteral("INNER:"));
        QCOMPARE(pc_list->currentRow(), 1);
        desktop.window().start_timer();
        box(window, kIdBreakAddress)->setText(QStringLiteral("INNER"));
        button(window, kIdBreakExec)->setChecked(true);
        button(window, kIdGo)->setChecked(true);
        // From 1000 the run passes 1003, 1100 and 1101 and stops on reaching 1200. The break box
        // has turned the label into an address, and the state line shows both.
        button(window, kIdExec)->click();
        QVERIFY(wait_for_stop(window));
        QCOMPARE(machine.cpu.pc, 0x1200);
        QVERIFY(label_text(window, kIdRunState).contains(QStringLiteral("1200 (INNER)")));

        // A map that cannot be read is said and not remembered.
        desktop.folder.write_text("bad.map", "nonsense\n");
        answer_chooser(answerer, desktop.folder.file("bad.map"));
        button(window, kIdLoadSymbols)->click();
        QCOMPARE(int(answerer.boxes.size()), 1);
        QVERIFY(answerer.boxes[0].text.contains(QStringLiteral("line 1 is not NAME $XXXX")));
        // Still the one map loaded before.
        QCOMPARE(extra_settings.symbol_files.size(), 1u);

        button(window, kIdForgetSymbols)->click();
        QVERIFY(extra_settings.symbol_files.empty());
        QVERIFY(file_text(desktop.folder.file("zelmorand.cfg")).find("symbols=") ==
                std::string::npos);
        box(window, kIdGoToAddress)->setText(QStringLiteral("1003"));
        button(window, kIdGoTo)->click();
        // Forgetting also takes the names out of the listing: the operand is $1100 again, and the
        // instruction is the first row with no AGAIN: above it.
        QCOMPARE(pc_list->item(0)->text(), QStringLiteral("1003 BD1100    JSR   $1100    "));
    }

    void a_trace_goes_into_the_chosen_file() {
        Desktop desktop;
        load_calls();
        DebuggerWindow* window = open_debugger(desktop);
        ModalAnswerer answerer;
        std::string path = desktop.folder.file("steps.txt");
        answer_chooser(answerer, path);
        button(window, kIdTrace)->click();
        // The button shows which way it will act: message 160 while a trace is being written, 68
        // when none is.
        QCOMPARE(button(window, kIdTrace)->text(), text_of(160));
        activate(window);  // after the chooser
        for (int i = 0; i < 3; ++i) press(window, Qt::Key_F11);
        QVERIFY(label_text(window, kIdTraceState).endsWith(QStringLiteral("(3)")));
        // The second click ends the trace, and the file is compared only after it.
        button(window, kIdTrace)->click();
        QCOMPARE(button(window, kIdTrace)->text(), text_of(68));
        // Registers are shown as the instruction leaves them: the line of the JSR already has
        // S=7EFE, two below the 7F00 it started with.
        QCOMPARE(file_text(path),
                 std::string("1000 CE2000    LDX   #$2000   A=00 B=00 X=2000 S=7F00 CC=D0\n"
                             "1003 BD1100    JSR   $1100    A=00 B=00 X=2000 S=7EFE CC=D0\n"
                             "1100 01        NOP            A=00 B=00 X=2000 S=7EFE CC=D0\n"));
        QVERIFY(answerer.boxes.empty());
    }

    void the_history_and_stack_pages_show_the_stop() {
        Desktop desktop;
        load_calls();
        DebuggerWindow* window = open_debugger(desktop);
        for (int i = 0; i < 2; ++i) press(window, Qt::Key_F11);
        auto* history = qobject_cast<HistoryView*>(window->control(kIdHistoryList));
        QCOMPARE(history->count(), 2);
        QCOMPARE(history->model()->index(1, 0).data().toString(),
                 QStringLiteral("1003 BD1100    JSR   $1100    A=00 B=00 X=2000 S=7EFE CC=D0"));
        DebugList* stack = list(window, kIdStackList);
        QCOMPARE(stack->currentRow(), 4);
        // The JSR pushed its return address 1006, the low byte at 7F00 and the high byte 10 at
        // 7EFF, leaving S at the free byte 7EFE. A row gives the address, the byte there and the
        // word that begins there, so the row of S+1 reads as the return address and is the current
        // one.
        QCOMPARE(stack->item(4)->text(), QStringLiteral("S+1  7EFF  10  1006"));
        QVERIFY(stack->item(3)->text().startsWith(QStringLiteral("S    7EFE")));
    }

    void dump_lists_draw_blanks_and_a_dot_for_7f() {
        Desktop desktop;
        debugger_addresses.dump_address = 0x3000;
        machine.memory[0x3000] = 0x7F;
        machine.memory[0x3001] = 'A';
        DebuggerWindow* window = open_debugger(desktop);
        QString line = list(window, kIdMemoryDump)->item(0)->text();
        QVERIFY(line.contains(QChar(0x7F)));  // the line stays as produced
        // Only the drawn form changes: 7F has no visible character and becomes a dot like the zero
        // bytes, while 41 appears as A.
        QString shown = shown_dump_line(line);
        QVERIFY(shown.startsWith(QStringLiteral("3000 7f 41 00")));
        QVERIFY(shown.endsWith(QStringLiteral("   .A..............")));
        // Four digits of address, sixteen times a blank and two digits, three blanks and sixteen
        // characters: 4 + 48 + 3 + 16 = 71.
        QCOMPARE(shown.size(), 71);
    }

  private:
    // What covers what, or leaves its group, in the window as it is shown; empty when
    // nothing does.
    static QString layout_problem(DebuggerWindow* window) {
        QList<QWidget*> controls;
        QList<QWidget*> containers;
        for (QWidget* widget : window->findChildren<QWidget*>()) {
            // Asks whether the widget would show if the window did, which leaves out whatever sits
            // on the tab pages behind the current one.
            if (!widget->isVisibleTo(window)) continue;
            // Controls are known by object names that begin with "id"; the fixed labels have no
            // name and lie directly in the window. Everything else, such as the scroll bars and
            // viewports inside a list, is passed over, as it overlaps its owner by design.
            bool named = widget->objectName().startsWith(QStringLiteral("id"));
            bool fixed_label = widget->objectName().isEmpty() && qobject_cast<QLabel*>(widget) &&
                               widget->parentWidget() == window;
            if (!named && !fixed_label) continue;
            // Groups and tab widgets are kept apart because controls are meant to lie on them;
            // they are tested for containment, not for overlap.
            if (qobject_cast<QGroupBox*>(widget) || qobject_cast<QTabWidget*>(widget)) {
                containers << widget;
            } else {
                controls << widget;
            }
        }
        auto name = [](const QWidget* widget) {
            QString text = widget->property("text").toString();
            return widget->objectName() + (text.isEmpty() ? QString() : " \"" + text + "\"");
        };
        for (QWidget* control : controls + containers) {
            if (!window->rect().contains(place_in(control, window))) {
                return name(control) + " leaves the window";
            }
        }
        for (int i = 0; i < controls.size(); ++i) {
            QRect a = place_in(controls[i], window);
            // Starting behind i compares each pair once and no control with itself. Rectangles
            // that merely touch do not intersect: one covering columns 0 to 9 is clear of one that
            // starts at 10.
            for (int j = i + 1; j < controls.size(); ++j) {
                if (a.intersects(place_in(controls[j], window))) {
                    return name(controls[i]) + " covers " + name(controls[j]);
                }
            }
            // A control that meets a group lies inside it, below its title.
            for (QWidget* container : containers) {
                QRect group = place_in(container, window);
                // A control that shares no pixel with the group is outside it, which is fine; one
                // that shares some must lie within it entirely.
                if (!group.intersects(a)) continue;
                if (!group.contains(a)) return name(controls[i]) + " leaves " + name(container);
                auto* titled = qobject_cast<QGroupBox*>(container);
                // With a group at 100 and a title font 15 high, a control may start at 115 but not
                // at 114. Tab widgets and groups without a title skip this.
                if (titled != nullptr && !titled->title().isEmpty() &&
                    a.top() < group.top() + QFontMetrics(titled->font()).height()) {
                    return name(controls[i]) + " is under the title of " + name(container);
                }
            }
            // Texts are whole: shown smaller, or on more lines, where the font is wide.
            auto* label = qobject_cast<QLabel*>(controls[i]);
            // A wrapping label is judged by the height its text needs at the present width, any
            // other by the width of its single line.
            if (label != nullptr && !label->text().isEmpty() &&
                (label->wordWrap() ? label->heightForWidth(label->width()) > label->height()
                                   : label->sizeHint().width() > label->width())) {
                return name(label) + " does not show its whole text";
            }
            auto* choice = qobject_cast<QAbstractButton*>(controls[i]);
            // Push buttons have their own test below; this one is for the other kinds, such as
            // check boxes and radio buttons.
            if (choice != nullptr && !qobject_cast<QPushButton*>(choice) &&
                choice->sizeHint().width() > choice->width()) {
                return name(choice) + " does not show its whole text";
            }
            // The newer buttons show their whole text.
            auto* push = qobject_cast<QPushButton*>(controls[i]);
            // Applies to push buttons inside a group or page, and to those directly in the window
            // whose name begins with id901. The prefix test works on name() because the object
            // name comes first in it.
            if (push != nullptr &&
                (push->parentWidget() != window || name(push).startsWith("id901")) &&
                push->width() < push->minimumSizeHint().width()) {
                return name(push) + " is too narrow";
            }
        }
        return {};
    }
};

// Supplies main() with a QApplication and runs the slots. As the class is declared in a .cpp file,
// the moc output has to be included after it.
QTEST_MAIN(DebuggerToolsTest)
#include "debugger_tools_gui_test.moc"
