// The debugger window: opening and closing with the pause, texts, register boxes, the
// three ways to run and their breaks, the memory area, the binary load and the copy to
// the clipboard.
#include <QCheckBox>
#include <QClipboard>
#include <QFileDialog>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "app/menu_table.h"
#include "app/message_catalogue.h"
#include "board/machine_config.h"
#include "core/host.h"
#include "core/machine.h"
#include "tests/ui/gui_fixture.h"
#include "ui/qt/common/dialog_units.h"
#include "ui/qt/common/host_keys.h"
#include "ui/qt/main/shell_state.h"
#include "ui/qt/windows/debug_list.h"
#include "ui/qt/windows/debugger_window.h"

namespace {

// Opens the debugger over a real main window, works its controls and compares them with the global
// machine, shell and debugger_addresses. Tests set registers, memory and addresses before opening,
// because the window reads them as it opens, and then reach controls by id through box, list and
// button. A single step is done when the click on Exec returns. Go and a stepped-over subroutine
// run on the main window's timer, so tests that wait for such a run to end start the timer first
// and then poll with QTRY_VERIFY.
constexpr int kProgram = 0x1000;

QString text_of(int n, int language) {
    return QString::fromUtf8(message_text(n, language));
}

DebuggerWindow* debugger() {
    // Gives null once the window has been closed and deleted, since the shell's pointer clears
    // itself.
    return qobject_cast<DebuggerWindow*>(shell.debugger_window.data());
}

DebuggerWindow* open_debugger(MainWindow& window) {
    // Takes the same command as the menu, so a second call while the window is open gives back the
    // same window.
    window.run_command(kCommandDebugger);
    return debugger();
}

QLineEdit* box(DebuggerWindow* window, int id) {
    // Gives null if the id belongs to another kind of control. The tests use the result without a
    // check, so the id must fit the helper; the same goes for list and button.
    return qobject_cast<QLineEdit*>(window->control(id));
}

DebugList* list(DebuggerWindow* window, int id) {
    return qobject_cast<DebugList*>(window->control(id));
}

QAbstractButton* button(DebuggerWindow* window, int id) {
    return qobject_cast<QAbstractButton*>(window->control(id));
}

QStringList lines(const DebugList* list) {
    QStringList texts;
    for (int i = 0; i < list->count(); ++i) texts << list->item(i)->text();
    return texts;
}

void load(int address, std::initializer_list<int> bytes) {
    // Writes straight into RAM, past the bus, so no device sees the bytes and an open window does
    // not show them until it refreshes.
    for (int b : bytes) machine.memory[static_cast<std::size_t>(address++)] = std::uint8_t(b);
}

// Types into a box as the user does, over what it held.
void type_into(QLineEdit* edit, const QString& text) {
    edit->setFocus();
    // With everything selected, the first key replaces the old text. Real key events are sent so
    // that the box treats the text as typed input.
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

// Sets up Exec: the break address, the ticked break types and the run mode.
void prepare_exec(DebuggerWindow* window, const QString& address, bool exec, bool read, bool write,
                  int mode_button) {
    box(window, kIdBreakAddress)->setText(address);
    button(window, kIdBreakExec)->setChecked(exec);
    button(window, kIdBreakRead)->setChecked(read);
    button(window, kIdBreakWrite)->setChecked(write);
    button(window, mode_button)->setChecked(true);
}

bool first_line_selected(const DebugList* list) {
    // The count is tested first because item(0) is null in an empty list. Exactly one line may be
    // selected, so a leftover selection further down fails too.
    return list->count() > 0 && list->item(0)->isSelected() && list->selectedItems().size() == 1;
}

}  // namespace

// QtTest runs a slot whose name has a partner ending in _data once for each row that the partner
// adds, and QFETCH picks up the row's values by column name. Each run builds a fresh Desktop.
class DebuggerWindowTest : public QObject {
    Q_OBJECT

  private slots:
    void opening_pauses_and_closing_restores_data() {
        QTest::addColumn<int>("paused");
        QTest::addColumn<bool>("by_key");
        QTest::newRow("running, menu") << 0 << false;
        QTest::newRow("running, F9") << 0 << true;
        QTest::newRow("paused, menu") << 1 << false;
    }
    void opening_pauses_and_closing_restores() {
        QFETCH(int, paused);
        QFETCH(bool, by_key);
        Desktop desktop;
        MainWindow& main = desktop.window();
        // Set before opening, because this is the state that closing must bring back. The row that
        // starts paused shows that closing does not simply lift the pause.
        set_pause(paused);
        if (by_key) {
            main.key_down(vk::kF9, 0);
        } else {
            main.command_action(kCommandDebugger)->trigger();
        }
        DebuggerWindow* window = debugger();
        QVERIFY(window != nullptr);
        QVERIFY(window->isVisible());
        QCOMPARE(window->parentWidget(), &main);
        // The main window must stay usable beside the debugger, as the pause key and the menu item
        // are tried on it next.
        QVERIFY(!window->isModal());
        QCOMPARE(shell.paused, 1);
        QVERIFY(main.command_action(kCommandPause)->isChecked());

        // The pause belongs to the debugger while it is open.
        main.key_down(vk::kPause, 0);
        main.command_action(kCommandPause)->trigger();
        QCOMPARE(shell.paused, 1);
        QVERIFY(main.command_action(kCommandPause)->isChecked());

        // A second command keeps the one window.
        main.run_command(kCommandDebugger);
        QCOMPARE(debugger(), window);
        // Counts the children too, since the shell's pointer alone would not show a second window
        // left behind it.
        QCOMPARE(main.findChildren<DebuggerWindow*>().size(), 1);

        QTest::keyClick(window, Qt::Key_Escape);
        // Polled, since the window may be deleted only when the event loop runs again.
        QTRY_VERIFY(shell.debugger_window.isNull());
        QCOMPARE(shell.paused, paused);
        QCOMPARE(main.command_action(kCommandPause)->isChecked(), paused == 1);
    }

    void closing_the_main_window_ends_a_run() {
        Desktop desktop;
        // The offset 0xFE is -2 from the next instruction, so the program never ends by itself and
        // the run is still on when the main window closes.
        load(kProgram, {0x20, 0xFE});  // BRA to itself
        machine.cpu.pc = kProgram;
        DebuggerWindow* window = open_debugger(desktop.window());
        prepare_exec(window, QStringLiteral("0000"), false, false, false, kIdGo);
        button(window, kIdExec)->click();
        QVERIFY(window->running());
        desktop.window().close();
        // Checked at once and without polling: the debugger must be gone by the time close
        // returns.
        QVERIFY(shell.debugger_window.isNull());
    }

    void texts_follow_the_language_data() { add_language_rows(); }
    void texts_follow_the_language() {
        QFETCH(int, language);
        Desktop desktop(language);
        DebuggerWindow* window = open_debugger(desktop.window());
        QCOMPARE(window->objectName(), QStringLiteral("zelmoranddebug"));
        QCOMPARE(window->windowTitle(), text_of(150, language));
        // Pairs of a control's id and the number of its text in the catalogue, here and in the two
        // tables below.
        const std::pair<int, int> groups[] = {{kIdRegisterGroup, 151},
                                              {kIdIoGroup, 155},
                                              {kIdPcGroup, 156},
                                              {kIdExecGroup, 157},
                                              {kIdMemoryGroup, 165}};
        for (auto [id, n] : groups) {
            auto* group = qobject_cast<QGroupBox*>(window->control(id));
            QCOMPARE(group->title(), text_of(n, language));
            QCOMPARE(group->alignment(), Qt::AlignHCenter);
        }
        const std::pair<int, int> buttons[] = {{kIdConfirmRegisters, 152},
                                               {kIdCancelRegisters, 153},
                                               {kIdExec, 159},
                                               {kIdStop, 160},
                                               {kIdGo, 162},
                                               {kIdNextStep, 163},
                                               {kIdStepOver, 164},
                                               {kIdRefresh, 168},
                                               {kIdModify, 169},
                                               {kIdLoadBinary, 173}};
        for (auto [id, n] : buttons) QCOMPARE(button(window, id)->text(), text_of(n, language));
        const std::pair<int, int> labels[] = {{kIdBreakTypeLabel, 158},
                                              {kIdAtLabel, 161},
                                              {kIdAddressLabel, 166},
                                              {kIdValueLabel, 167},
                                              {kIdHint, 174}};
        for (auto [id, n] : labels) {
            QCOMPARE(qobject_cast<QLabel*>(window->control(id))->text(), text_of(n, language));
        }
        // Fixed texts, in both languages.
        QStringList fixed;
        for (QLabel* label : window->findChildren<QLabel*>()) {
            // Labels without an object name are the ones whose text does not follow the language.
            // The comparison below also depends on the order in which findChildren gives them.
            if (label->objectName().isEmpty()) fixed << label->text();
        }
        QCOMPARE(fixed, (QStringList{"PC", "A", "B", "X", "S", "CC", "CC flags : H I N Z V C"}));
        QCOMPARE(button(window, kIdBreakExec)->text(), QStringLiteral("Exec"));
        QCOMPARE(button(window, kIdBreakRead)->text(), QStringLiteral("Read"));
        QCOMPARE(button(window, kIdBreakWrite)->text(), QStringLiteral("Write"));
    }

    void opening_shows_the_machine() {
        Desktop desktop;
        debugger_addresses.break_address = 0xC123;
        debugger_addresses.dump_address = 0x3000;
        machine.cpu.pc = kProgram;
        machine.cpu.a = 0x0A;
        machine.cpu.b = 0xFF;
        machine.cpu.x = 0xBEEF;
        machine.cpu.sp = 0x7F00;
        // In binary 1101 0100. The low six bits are 010100, which the flags box must show as H 0,
        // I 1, N 0, Z 1, V 0, C 0.
        machine.cpu.cc = 0xD4;
        load(kProgram, {0xBD, 0x12, 0x34});
        load(0x3000, {0x86, 0x41});
        DebuggerWindow* window = open_debugger(desktop.window());

        // The boxes show capitals, as they do for whatever is typed into them.
        QCOMPARE(box(window, kIdPc)->text(), QStringLiteral("1000"));
        QCOMPARE(box(window, kIdA)->text(), QStringLiteral("0A"));
        QCOMPARE(box(window, kIdB)->text(), QStringLiteral("FF"));
        QCOMPARE(box(window, kIdX)->text(), QStringLiteral("BEEF"));
        QCOMPARE(box(window, kIdSp)->text(), QStringLiteral("7F00"));
        QCOMPARE(box(window, kIdCc)->text(), QStringLiteral("D4"));
        QCOMPARE(box(window, kIdFlags)->text(), QStringLiteral(" 0 1 0 1 0 0"));
        QVERIFY(box(window, kIdFlags)->isReadOnly());

        QStringList io = lines(list(window, kIdIoList));
        QCOMPARE(io.size(), 2);
        QVERIFY(io[0].startsWith(QStringLiteral("8000\t")));
        QVERIFY(io[1].startsWith(QStringLiteral("8010\t")));
        QVERIFY(first_line_selected(list(window, kIdIoList)));

        QStringList pc = lines(list(window, kIdPcList));
        QCOMPARE(pc.size(), 20);
        QCOMPARE(pc[0], QStringLiteral("1000 BD1234    JSR   $1234    "));
        QVERIFY(first_line_selected(list(window, kIdPcList)));
        // The JSR at 1000 is three bytes long, so a step over it must stop at 1003.
        QCOMPARE(window->session().step_over_target, kProgram + 3);

        QCOMPARE(box(window, kIdBreakAddress)->text(), QStringLiteral("C123"));
        // The single step is the mode chosen on opening, and a test that clicks Exec without
        // prepare_exec relies on it.
        QVERIFY(button(window, kIdNextStep)->isChecked());
        QVERIFY(!button(window, kIdGo)->isChecked() && !button(window, kIdStepOver)->isChecked());
        for (int id : {kIdBreakExec, kIdBreakRead, kIdBreakWrite}) {
            QVERIFY(!button(window, id)->isChecked());
        }

        QCOMPARE(box(window, kIdDumpAddress)->text(), QStringLiteral("3000"));
        // The patch box starts with the byte at the dump address, the 0x86 loaded above.
        QCOMPARE(box(window, kIdPatchValue)->text(), QStringLiteral("86"));
        QCOMPARE(list(window, kIdMemoryDump)->count(), 256);
        QCOMPARE(list(window, kIdMemoryDisassembly)->item(0)->text(),
                 QStringLiteral("3000 8641      LDAA  #$41     "));
        // Tabs part the address and the bytes, which is why the list needs tab stops. The third
        // byte is 00 because nothing was loaded there.
        QVERIFY(list(window, kIdMemoryDump)->item(0)->text().startsWith("3000\t86\t41\t00"));
        QVERIFY(first_line_selected(list(window, kIdMemoryDump)));
        QVERIFY(first_line_selected(list(window, kIdMemoryDisassembly)));
        QVERIFY(!window->running());
    }

    void the_lists_use_a_fixed_font_and_tab_stops() {
        Desktop desktop;
        DebuggerWindow* window = open_debugger(desktop.window());
        // Dialog units are measured with the window's font and not with the list's, so the tab
        // stops keep in step with the rest of the window.
        DialogUnits units(window->font());
        for (int id : {kIdIoList, kIdPcList, kIdMemoryDisassembly, kIdMemoryDump}) {
            DebugList* debug_list = list(window, id);
            QFont font = debug_list->font();
            QCOMPARE(font.family(), QStringLiteral("Courier New"));
            QCOMPARE(font.pixelSize(), 14);
            QCOMPARE(font.weight(), QFont::Normal);
            QFontMetrics metrics(font);
            // family() gives back the name that was asked for even where another font stands in
            // for it. Equal widths for 0 and W show that the font really in use has a fixed pitch.
            QCOMPARE(metrics.horizontalAdvance(QStringLiteral("0000")),
                     metrics.horizontalAdvance(QStringLiteral("WWWW")));
            QVERIFY(qAbs(metrics.horizontalAdvance(QStringLiteral("0123456789")) - 80) <= 5);
            QCOMPARE(debug_list->selectionMode(), QAbstractItemView::ExtendedSelection);
            // Whole lines only, each as high as the font's lowest stroke needs.
            int inside = debug_list->height() - 2 * debug_list->frameWidth();
            QVERIFY(debug_list->line_height() >= metrics.height());
            // The underscore reaches lowest. The bottom of a QRect is its last row of pixels,
            // hence the 1 added to get a height.
            QVERIFY(debug_list->line_height() >=
                    metrics.ascent() + metrics.boundingRect(QLatin1Char('_')).bottom() + 1);
            // With the frame taken off, the height must be a whole number of lines, or the last
            // line would be cut.
            QCOMPARE(inside % debug_list->line_height(), 0);
        }
        QCOMPARE(list(window, kIdIoList)->tab_stop(), units.x(10));
        QCOMPARE(list(window, kIdMemoryDump)->tab_stop(), units.x(10));
        QCOMPARE(list(window, kIdIoList)->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QCOMPARE(list(window, kIdPcList)->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    }

    void register_edits_are_confirmed_or_dropped_data() {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("pc");
        QTest::addColumn<int>("a");
        // Too many digits keep the first ones, so 12345 gives 1234 and not 2345. A register the
        // row does not edit keeps its starting value: 1000 for PC, 0A for A.
        QTest::newRow("PC five digits") << int(kIdPc) << "12345"
                                        << "1234" << 0x1234 << 0x0A;
        QTest::newRow("PC not hexadecimal") << int(kIdPc) << "zz"
                                            << "0000" << 0 << 0x0A;
        QTest::newRow("PC lower case") << int(kIdPc) << "c0de"
                                       << "C0DE" << 0xC0DE << 0x0A;
        QTest::newRow("A three digits") << int(kIdA) << "1ff"
                                        << "1F" << kProgram << 0x1F;
    }
    void register_edits_are_confirmed_or_dropped() {
        QFETCH(int, id);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(int, pc);
        QFETCH(int, a);
        Desktop desktop;
        machine.cpu.pc = kProgram;
        machine.cpu.a = 0x0A;
        DebuggerWindow* window = open_debugger(desktop.window());

        type_into(box(window, id), typed);
        // The box turns letters into capitals but takes all the digits; the cut to four or two
        // happens when the edit is confirmed.
        QCOMPARE(box(window, id)->text(), typed.toUpper());
        // Cancel fills the boxes from the machine again, which is why the text has to be typed a
        // second time below.
        button(window, kIdCancelRegisters)->click();
        QCOMPARE(machine.cpu.pc, kProgram);
        QCOMPARE(box(window, kIdPc)->text(), QStringLiteral("1000"));
        QCOMPARE(box(window, kIdA)->text(), QStringLiteral("0A"));

        // Return in a box confirms.
        type_into(box(window, id), typed);
        QTest::keyClick(box(window, id), Qt::Key_Return);
        QCOMPARE(int(machine.cpu.pc), pc);
        QCOMPARE(int(machine.cpu.a), a);
        QCOMPARE(box(window, id)->text(), shown);
        // The list must move to the new PC as well. The number is written with four digits and
        // zeros in front, so PC 0 gives 0000.
        QCOMPARE(list(window, kIdPcList)->item(0)->text().left(4),
                 QStringLiteral("%1").arg(pc, 4, 16, QLatin1Char('0')).toUpper());
    }

    void next_step_runs_one_instruction_per_exec() {
        Desktop desktop;
        load(kProgram, {0x86, 0x41, 0xC6, 0x42});  // LDAA #$41, LDAB #$42
        machine.cpu.pc = kProgram;
        DebuggerWindow* window = open_debugger(desktop.window());
        // Not a hexadecimal number. Exec reads the break address even for a single step, and puts
        // 0000 in the box and 0 in debugger_addresses for it.
        box(window, kIdBreakAddress)->setText(QStringLiteral("zz"));
        button(window, kIdExec)->click();
        // The step is over when click returns, with no timer running.
        QVERIFY(!window->running());
        QCOMPARE(machine.cpu.pc, kProgram + 2);
        QCOMPARE(box(window, kIdA)->text(), QStringLiteral("41"));
        QCOMPARE(box(window, kIdBreakAddress)->text(), QStringLiteral("0000"));
        QCOMPARE(debugger_addresses.break_address, 0);
        QCOMPARE(list(window, kIdPcList)->item(0)->text(),
                 QStringLiteral("1002 C642      LDAB  #$42     "));
        button(window, kIdExec)->click();
        QCOMPARE(machine.cpu.pc, kProgram + 4);
        QCOMPARE(box(window, kIdB)->text(), QStringLiteral("42"));
    }

    // 1000 LDAA $2000 / 1003 INC $2001 / 1006 STAA $2002 / 1009 BRA $1000
    void a_run_stops_at_its_break_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("exec");
        QTest::addColumn<bool>("read");
        QTest::addColumn<bool>("write");
        QTest::addColumn<int>("listed");  // the first line of the PC list
        QTest::addColumn<int>("pc");
        // An execution break stops before the instruction, so both addresses are 1006.
        QTest::newRow("execution") << "1006" << true << false << false << 0x1006 << 0x1006;
        // A read or write break lets the instruction finish: PC has moved on to 1003, but the list
        // starts at 1000, the instruction that touched the address. The write row works the same
        // way with 1006 and 1009.
        QTest::newRow("read") << "2000" << false << true << false << 0x1000 << 0x1003;
        QTest::newRow("write") << "2002" << false << false << true << 0x1006 << 0x1009;
    }
    void a_run_stops_at_its_break() {
        QFETCH(QString, address);
        QFETCH(bool, exec);
        QFETCH(bool, read);
        QFETCH(bool, write);
        QFETCH(int, listed);
        QFETCH(int, pc);
        Desktop desktop;
        // The last byte, 0xF5, is -11. Counted from 100B, it leads back to 1000, so the loop comes
        // round to its break however often it must turn.
        load(kProgram, {0xB6, 0x20, 0x00, 0x7C, 0x20, 0x01, 0xB7, 0x20, 0x02, 0x20, 0xF5});
        machine.cpu.pc = kProgram;
        DebuggerWindow* window = open_debugger(desktop.window());
        prepare_exec(window, address, exec, read, write, kIdGo);
        desktop.window().start_timer();  // a run goes as the main timer runs the machine
        button(window, kIdExec)->click();
        // The click returns while the run is still going; it ends later, under the event loop.
        QVERIFY(window->running());
        QCOMPARE(shell.paused, 0);
        QTRY_VERIFY(!window->running());
        QCOMPARE(int(machine.cpu.pc), pc);
        QString start = QStringLiteral("%1").arg(listed, 4, 16, QLatin1Char('0')).toUpper();
        // The window shows the stop once the run loop has returned (a queued call).
        QTRY_VERIFY(list(window, kIdPcList)->item(0)->text().startsWith(start));
        QVERIFY(first_line_selected(list(window, kIdPcList)));
        QCOMPARE(box(window, kIdPc)->text(),
                 QStringLiteral("%1").arg(pc, 4, 16, QLatin1Char('0')).toUpper());
        // The stop leaves the run mode alone, so another click on Exec would go on in the same
        // way.
        QVERIFY(button(window, kIdGo)->isChecked());
        QCOMPARE(shell.paused, 1);
    }

    void step_over_runs_the_subroutine() {
        Desktop desktop;
        // 1000 JSR $1010 / 1003 NOP ... 1010 NOP / 1011 RTS
        load(kProgram, {0xBD, 0x10, 0x10, 0x01});
        load(kProgram + 0x10, {0x01, 0x39});
        machine.cpu.pc = kProgram;
        // JSR pushes its return address here, and RTS must bring the pointer back to the same
        // value, which is checked after the run.
        machine.cpu.sp = 0x7F00;
        DebuggerWindow* window = open_debugger(desktop.window());
        // An execution break at C123 is ticked as well, to show that a step over watches the
        // address after the JSR and not the one in the box.
        prepare_exec(window, QStringLiteral("c123"), true, false, false, kIdStepOver);
        desktop.window().start_timer();
        button(window, kIdExec)->click();
        // Must be read right after the click, before the event loop lets the timer run the machine
        // to its stop.
        QCOMPARE(machine.watch_address, kProgram + 3);
        QCOMPARE(box(window, kIdBreakAddress)->text(), QStringLiteral("C123"));
        QTRY_VERIFY(!window->running());
        QCOMPARE(machine.cpu.pc, kProgram + 3);
        QCOMPARE(machine.cpu.sp, 0x7F00);
        QTRY_VERIFY(list(window, kIdPcList)->item(0)->text().startsWith(QStringLiteral("1003 01")));

        // On an instruction without "SR" a step over is one step.
        button(window, kIdExec)->click();
        // The NOP at 1003 is no subroutine call, so the step ends within the click and no run is
        // begun.
        QVERIFY(!window->running());
        QCOMPARE(machine.cpu.pc, kProgram + 4);
    }

    void a_run_without_breaks_goes_on_until_stop() {
        Desktop desktop;
        // The offset 0xFD is -3 from 1003, back to the INX at 1000.
        load(kProgram, {0x08, 0x20, 0xFD});  // INX, BRA back
        machine.cpu.pc = kProgram;
        machine.cpu.x = 0;
        machine.cpu.cc = 0xD0;  // no interrupt: the loop is all that runs
        DebuggerWindow* window = open_debugger(desktop.window());
        prepare_exec(window, QStringLiteral("0000"), true, true, true, kIdGo);
        // The break address is never met by the loop.
        box(window, kIdBreakAddress)->setText(QStringLiteral("3000"));
        desktop.window().start_timer();
        button(window, kIdExec)->click();
        // The machine goes at its own speed under the main timer: the pause is lifted,
        // and the register boxes and the run's counts follow the run.
        QVERIFY(window->running());
        QCOMPARE(shell.paused, 0);
        QVERIFY(!desktop.window().command_action(kCommandPause)->isChecked());
        QTRY_VERIFY(box(window, kIdX)->text() != QStringLiteral("0000"));
        // Waits for a long run, to show that neither the ticked breaks nor anything else ends it
        // early.
        QTRY_VERIFY(window->session().run.cycles > 200000);
        QVERIFY(window->running());
        auto* state = qobject_cast<QLabel*>(window->control(kIdRunState));
        QCOMPARE(state->text(), text_of(138, 0));

        button(window, kIdStop)->click();
        // Stop takes effect within the click, so the pause and the lists can be checked without
        // polling.
        QVERIFY(!window->running());
        QCOMPARE(shell.paused, 1);
        QVERIFY(desktop.window().command_action(kCommandPause)->isChecked());
        // The stop may fall on either of the two instructions, so the expected address comes from
        // the machine.
        QString start = QStringLiteral("%1").arg(machine.cpu.pc, 4, 16, QLatin1Char('0')).toUpper();
        QVERIFY(list(window, kIdPcList)->item(0)->text().startsWith(start));
        QVERIFY(state->text().startsWith(text_of(139, 0).left(6)));
        // The run began on INX and took turns of INX and BRA: X counts the INXs among the
        // instructions the run's counts give.
        std::uint64_t instructions = window->session().run.instructions;
        // After 5 instructions, INX BRA INX BRA INX, X is (5 + 1) / 2 = 3, and after 4 it is 2.
        // The mask follows X when it wraps past FFFF.
        QCOMPARE(std::uint64_t(machine.cpu.x), ((instructions + 1) / 2) & 0xFFFF);
        // The machine stays where the run left it.
        std::uint16_t x = machine.cpu.x;
        // The main timer still runs, so only the pause can keep X from changing during this wait.
        QTest::qWait(200);
        QCOMPARE(machine.cpu.x, x);
    }

    void the_memory_area_refreshes_and_patches() {
        Desktop desktop;
        debugger_addresses.dump_address = 0x3000;
        load(0x3000, {0x11, 0x22});
        // The byte that the patch box must show once the address has wrapped round to 0000.
        load(0x0000, {0x5A});
        DebuggerWindow* window = open_debugger(desktop.window());

        // Cut to its first two digits, as a register is, so 1F is written.
        type_into(box(window, kIdPatchValue), QStringLiteral("1ff"));
        button(window, kIdModify)->click();
        QCOMPARE(machine.memory[0x3000], 0x1F);
        // Modify writes the byte and moves on by one, so that bytes can be patched one after
        // another.
        QCOMPARE(debugger_addresses.dump_address, 0x3001);
        QCOMPARE(box(window, kIdDumpAddress)->text(), QStringLiteral("3001"));
        QCOMPARE(box(window, kIdPatchValue)->text(), QStringLiteral("22"));
        QVERIFY(list(window, kIdMemoryDump)->item(0)->text().startsWith("3001\t22"));

        type_into(box(window, kIdDumpAddress), QStringLiteral("ffff"));
        button(window, kIdRefresh)->click();
        QCOMPARE(debugger_addresses.dump_address, 0xFFFF);
        // At ffff both lists stay empty, though the patch box still shows the byte there.
        QCOMPARE(list(window, kIdMemoryDump)->count(), 0);
        QCOMPARE(list(window, kIdMemoryDisassembly)->count(), 0);
        // The expected byte is read through the bus, since at this address the processor may see
        // something other than RAM.
        QCOMPARE(box(window, kIdPatchValue)->text(),
                 QStringLiteral("%1").arg(bus_read(0xFFFF), 2, 16, QLatin1Char('0')).toUpper());

        // A patch at ffff goes on at 0000, with the lists empty until the next Refresh.
        button(window, kIdModify)->click();
        QCOMPARE(box(window, kIdDumpAddress)->text(), QStringLiteral("0000"));
        // Here the byte loaded at 0000 at the start shows up, which proves that the address
        // wrapped and did not run past the end.
        QCOMPARE(box(window, kIdPatchValue)->text(), QStringLiteral("5A"));
        QCOMPARE(list(window, kIdMemoryDump)->count(), 0);
        button(window, kIdRefresh)->click();
        QCOMPARE(list(window, kIdMemoryDump)->count(), 256);
    }

    void a_binary_file_loads_at_the_dump_address_data() {
        QTest::addColumn<bool>("chosen");
        QTest::newRow("chosen") << true;
        QTest::newRow("cancelled") << false;
    }
    void a_binary_file_loads_at_the_dump_address() {
        QFETCH(bool, chosen);
        Desktop desktop;
        desktop.folder.write("code.bin", {0x86, 0x41, 0x39});
        debugger_addresses.dump_address = 0x3000;
        DebuggerWindow* window = open_debugger(desktop.window());
        // The load takes the dump address last set, not the box's text.
        box(window, kIdDumpAddress)->setText(QStringLiteral("4000"));

        ModalAnswerer answerer;
        QStringList filters;
        // Called for a modal window while the click on the load button is still waiting inside it.
        // It has to close the chooser on both paths, or that click would never return.
        answerer.on_window = [&](QWidget* modal) {
            auto* chooser = qobject_cast<QFileDialog*>(modal);
            if (chooser == nullptr) return;
            filters = chooser->nameFilters();
            if (!chosen) {
                chooser->reject();
                return;
            }
            // The name field inside Qt's own file dialog, found by its object name. This needs the
            // Qt dialog; one drawn by the system has no such child.
            chooser->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))
                ->setText(QString::fromStdString(desktop.folder.file("code.bin")));
            // accept is protected in QFileDialog but public in QDialog. It is virtual, so the call
            // through the base class still runs the file dialog's own version.
            static_cast<QDialog*>(chooser)->accept();
        };
        button(window, kIdLoadBinary)->click();
        QCOMPARE(filters, (QStringList{"Binary files (*.bin)", "All Files (*.*)"}));
        // The first and last of the three bytes, and then the one after them, which must stay 00
        // to show that the load stopped at the file's end.
        QCOMPARE(machine.memory[0x3000], chosen ? 0x86 : 0x00);
        QCOMPARE(machine.memory[0x3002], chosen ? 0x39 : 0x00);
        QCOMPARE(machine.memory[0x3003], 0x00);
        QCOMPARE(debugger_addresses.dump_address, 0x3000);
        // The views are refreshed either way.
        QCOMPARE(box(window, kIdDumpAddress)->text(), QStringLiteral("3000"));
        QCOMPARE(list(window, kIdMemoryDisassembly)->item(0)->text().left(14),
                 chosen ? QStringLiteral("3000 8641     ") : QStringLiteral("3000 00       "));
        QVERIFY(answerer.boxes.empty());
    }

    void double_clicks_copy_the_selected_lines_data() {
        QTest::addColumn<int>("id");
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("rows");  // lines selected by the shifted double-click
        QTest::addColumn<bool>("asks");
        QTest::newRow("PC list") << int(kIdPcList) << int(QMessageBox::Ok) << 3 << true;
        QTest::newRow("PC list, cancelled")
            << int(kIdPcList) << int(QMessageBox::Cancel) << 3 << true;
        QTest::newRow("dump") << int(kIdMemoryDump) << int(QMessageBox::Ok) << 2 << true;
        QTest::newRow("disassembly")
            << int(kIdMemoryDisassembly) << int(QMessageBox::Ok) << 1 << true;
        // The I/O list lets two lines be selected but asks nothing and leaves the clipboard as it
        // was.
        QTest::newRow("I/O list") << int(kIdIoList) << int(QMessageBox::Ok) << 2 << false;
    }
    void double_clicks_copy_the_selected_lines() {
        QFETCH(int, id);
        QFETCH(int, answer);
        QFETCH(int, rows);
        QFETCH(bool, asks);
        Desktop desktop(1);
        debugger_addresses.dump_address = 0x3000;
        load(0x3000, {0x48, 0x49, 0x09});
        machine.cpu.pc = 0x3000;  // no label line above the first instruction
        DebuggerWindow* window = open_debugger(desktop.window());
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));

        DebugList* source = list(window, id);
        // The first line is selected on opening, so a double-click with Shift on line number rows
        // stretches the selection over exactly that many lines.
        QRect last = source->visualItemRect(source->item(rows - 1));
        ModalAnswerer answerer{QMessageBox::StandardButton(answer)};
        // Through the window, so that the press, release, press and double-click come as
        // the windowing system sends them.
        QPoint at = source->viewport()->mapTo(window, last.center());
        QTest::mouseDClick(window->windowHandle(), Qt::LeftButton,
                           rows > 1 ? Qt::ShiftModifier : Qt::NoModifier, at);
        // The second press of the double-click must not shrink the selection back to one line
        // before the copy.
        QCOMPARE(source->selectedItems().size(), rows);

        QString expected = QStringLiteral("before");
        if (asks && answer == QMessageBox::Ok) {
            expected.clear();
            for (int row = 0; row < rows; ++row) {
                // The copy differs from the list in two ways: tabs become blanks, and each line,
                // the last one too, ends with CR LF.
                expected += source->item(row)->text().replace(QLatin1Char('\t'), QLatin1Char(' '));
                expected += QStringLiteral("\r\n");
            }
        }
        QCOMPARE(QGuiApplication::clipboard()->text(), expected);
        // The box is asked for before the copy, so the cancelled row has one as well, with the
        // clipboard unchanged.
        QCOMPARE(int(answerer.boxes.size()), asks ? 1 : 0);
        if (asks) {
            const ModalAnswerer::Box& question = answerer.boxes[0];
            QCOMPARE(question.text, text_of(26, 1));
            QCOMPARE(question.title, text_of(12, 1));
            QCOMPARE(question.icon, QMessageBox::Warning);
            QVERIFY(question.topmost);
            QCOMPARE(question.owner, window);  // the box opens over the debugger
        }
        if (id == kIdMemoryDump && asks && answer == QMessageBox::Ok) {
            // Literal text to stand beside the comparison above, which was built from the list
            // itself and would not notice a list that shows the wrong bytes.
            QVERIFY(expected.startsWith(QStringLiteral("3000 48 49 09 00")));
            QVERIFY(expected.contains(QStringLiteral(" 00   HI..")));
        }
    }
};

QTEST_MAIN(DebuggerWindowTest)
#include "app/settings.h"
#include "debugger/debugger_addresses.h"
#include "debugger_gui_test.moc"
