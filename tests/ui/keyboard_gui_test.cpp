// Host key events reaching the emulated keyboard port (0x8006 code, 0x8007 bit 7)
// through the translation into virtual keys and the key table.
#include <QKeyEvent>
#include <QTest>

#include "core/machine.h"
#include "tests/ui/gui_fixture.h"
#include "ui/qt/common/host_keys.h"

namespace {

// X11 key codes of the keys the tests press.
constexpr unsigned kLeftCtrl = 37;
constexpr unsigned kRightCtrl = 105;

enum class Ctrl { none, left, right, both };

constexpr int kUntouched = 0x77;  // what the port holds before the key, so a key that
                                  // never reaches it is told from one without a code

}  // namespace

Q_DECLARE_METATYPE(Ctrl)

class KeyboardTest : public QObject {
    Q_OBJECT

  private slots:
    void keys_reach_the_port_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<unsigned>("scan_code");
        QTest::addColumn<bool>("shift");
        QTest::addColumn<Ctrl>("ctrl");
        QTest::addColumn<bool>("keypad");
        QTest::addColumn<int>("code");  // 0: the port is emptied, -1: the port is untouched

        auto row = [](const char* name, int key, unsigned scan, bool shift, Ctrl ctrl, int code,
                      bool keypad = false) {
            QTest::newRow(name) << key << scan << shift << ctrl << keypad << code;
        };
        row("A", Qt::Key_A, 38, false, Ctrl::none, 0x41);
        row("Shift A empties the port", Qt::Key_A, 38, true, Ctrl::none, 0);
        row("right Ctrl A", Qt::Key_A, 38, false, Ctrl::right, 0xC1);
        row("left Ctrl A", Qt::Key_A, 38, false, Ctrl::left, 0x01);
        row("left and right Ctrl A", Qt::Key_A, 38, false, Ctrl::both, 0x01);
        row("left Ctrl Shift A", Qt::Key_A, 38, true, Ctrl::left, 0x01);
        row("Shift right Ctrl K", Qt::Key_K, 45, true, Ctrl::right, 0xDB);
        row("Shift P", Qt::Key_P, 33, true, Ctrl::none, 0x40);
        row("Z by the layout's letter", Qt::Key_Z, 52, false, Ctrl::none, 0x5A);
        row("M where a French keyboard has its comma", Qt::Key_M, 58, false, Ctrl::none, 0x4D);
        row("French & key gives 1", Qt::Key_Ampersand, 10, false, Ctrl::none, 0x31);
        row("French Shift 1 gives !", Qt::Key_1, 10, true, Ctrl::none, 0x21);
        row("French e acute key gives 2", Qt::Key_Eacute, 11, false, Ctrl::none, 0x32);
        row("French a grave key gives 0", Qt::Key_Agrave, 19, false, Ctrl::none, 0x30);
        row("Shift 0 gives a space", Qt::Key_0, 19, true, Ctrl::none, 0x20);
        row("right Ctrl 5", Qt::Key_ParenLeft, 14, false, Ctrl::right, 0xB5);
        row("Shift right Ctrl 9", Qt::Key_9, 18, true, Ctrl::right, 0xA9);
        row("left Ctrl 1 has no code", Qt::Key_Ampersand, 10, false, Ctrl::left, 0);
        row("digit without a place", Qt::Key_7, 0, false, Ctrl::none, 0x37);
        row("French c cedilla without a place", Qt::Key_Ccedilla, 0, false, Ctrl::none, 0x39);
        row("=", Qt::Key_Equal, 21, false, Ctrl::none, 0x3D);
        row("+", Qt::Key_Plus, 21, true, Ctrl::none, 0x2B);
        row(",", Qt::Key_Comma, 58, false, Ctrl::none, 0x2C);
        row("?", Qt::Key_Question, 58, true, Ctrl::none, 0x3F);
        row(";", Qt::Key_Semicolon, 59, false, Ctrl::none, 0x3B);
        row(".", Qt::Key_Period, 59, true, Ctrl::none, 0x2E);
        row(":", Qt::Key_Colon, 60, false, Ctrl::none, 0x3A);
        row("/", Qt::Key_Slash, 60, true, Ctrl::none, 0x2F);
        row("*", Qt::Key_Asterisk, 51, false, Ctrl::none, 0x2A);
        row("Shift * gives -", Qt::Key_mu, 51, true, Ctrl::none, 0x2D);
        row("<", Qt::Key_Less, 94, false, Ctrl::none, 0x3C);
        row(">", Qt::Key_Greater, 94, true, Ctrl::none, 0x3E);
        row("right Ctrl <", Qt::Key_Less, 94, false, Ctrl::right, 0xAC);
        row("; without a place", Qt::Key_Semicolon, 0, false, Ctrl::none, 0x3B);
        row("a placed key outside the table", Qt::Key_ParenRight, 20, false, Ctrl::none, 0);
        row("space", Qt::Key_Space, 65, false, Ctrl::none, 0x20);
        row("right Ctrl space", Qt::Key_Space, 65, false, Ctrl::right, 0xA0);
        row("Shift right Ctrl space", Qt::Key_Space, 65, true, Ctrl::right, 0xC0);
        row("left", Qt::Key_Left, 113, false, Ctrl::none, 0x08);
        row("Shift left", Qt::Key_Left, 113, true, Ctrl::none, 0x08);
        row("left Ctrl up", Qt::Key_Up, 111, false, Ctrl::left, 0x0B);
        row("right Ctrl right", Qt::Key_Right, 114, false, Ctrl::right, 0x09);
        row("Shift right Ctrl down", Qt::Key_Down, 116, true, Ctrl::right, 0x0A);
        row("back space", Qt::Key_Backspace, 22, true, Ctrl::left, 0x08);
        row("Return", Qt::Key_Return, 36, false, Ctrl::none, 0x0D);
        row("keypad Enter", Qt::Key_Enter, 104, false, Ctrl::none, 0x0D, true);
        row("Escape", Qt::Key_Escape, 9, false, Ctrl::none, 0x1B);
        row("keypad 1 has no code", Qt::Key_1, 87, false, Ctrl::none, 0, true);
        row("Tab has no code", Qt::Key_Tab, 23, false, Ctrl::none, 0);
        row("Shift alone empties the port", Qt::Key_Shift, 50, true, Ctrl::none, 0);
        row("F10 belongs to the system", Qt::Key_F10, 76, false, Ctrl::none, -1);
    }
    void keys_reach_the_port() {
        QFETCH(int, key);
        QFETCH(unsigned, scan_code);
        QFETCH(bool, shift);
        QFETCH(Ctrl, ctrl);
        QFETCH(bool, keypad);
        QFETCH(int, code);
        Desktop desktop;
        QWidget* target = desktop.window().frame_view();

        Qt::KeyboardModifiers modifiers;
        if (shift) modifiers |= Qt::ShiftModifier;
        if (keypad) modifiers |= Qt::KeypadModifier;
        if (ctrl != Ctrl::none) modifiers |= Qt::ControlModifier;
        if (ctrl == Ctrl::left || ctrl == Ctrl::both) {
            send_key(target, QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier, kLeftCtrl);
        }
        if (ctrl == Ctrl::right || ctrl == Ctrl::both) {
            send_key(target, QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier, kRightCtrl);
        }
        machine.io[6] = kUntouched;
        machine.io[7] = 0x80;
        send_key(target, QEvent::KeyPress, key, modifiers, scan_code);

        if (code < 0) {
            QCOMPARE(int(machine.io[6]), kUntouched);
            QCOMPARE(int(machine.io[7]), 0x80);
        } else {
            QCOMPARE(int(machine.io[6]), code);
            QCOMPARE(int(machine.io[7]), code == 0 ? 0x00 : 0x80);
        }
    }

    void alt_combinations_never_reach_the_machine() {
        Desktop desktop;
        QWidget* target = desktop.window().frame_view();
        machine.io[6] = kUntouched;
        send_key(target, QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier, 64);
        send_key(target, QEvent::KeyPress, Qt::Key_A, Qt::AltModifier, 38);
        QCOMPARE(int(machine.io[6]), kUntouched);
    }

    void ctrl_states_follow_presses_and_releases() {
        Desktop desktop;
        MainWindow& window = desktop.window();
        QWidget* target = window.frame_view();
        send_key(target, QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier, kRightCtrl);
        QVERIFY(window.keyboard().right_ctrl());
        QVERIFY(!window.keyboard().left_ctrl());
        send_key(target, QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier, kLeftCtrl);
        send_key(target, QEvent::KeyRelease, Qt::Key_Control, Qt::ControlModifier, kRightCtrl);
        QVERIFY(!window.keyboard().right_ctrl());
        QVERIFY(window.keyboard().left_ctrl());
        send_key(target, QEvent::KeyPress, Qt::Key_B, Qt::ControlModifier, 56);
        QCOMPARE(int(machine.io[6]), 0x02);
        machine.io[7] = 0;  // the machine takes the key before the next press
        send_key(target, QEvent::KeyRelease, Qt::Key_Control, Qt::NoModifier, kLeftCtrl);
        send_key(target, QEvent::KeyPress, Qt::Key_B, Qt::NoModifier, 56);
        QCOMPARE(int(machine.io[6]), 0x42);
        machine.io[7] = 0;

        // A release that went to another window: the next key without Ctrl is plain.
        send_key(target, QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier, kRightCtrl);
        send_key(target, QEvent::KeyPress, Qt::Key_C, Qt::NoModifier, 54);
        QCOMPARE(int(machine.io[6]), 0x43);
        QVERIFY(!window.keyboard().right_ctrl());
    }

    void named_keys_have_their_virtual_keys_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("virtual_key");
        QTest::newRow("Pause") << int(Qt::Key_Pause) << 0 << 0x13;
        QTest::newRow("Page Up") << int(Qt::Key_PageUp) << 0 << 0x21;
        QTest::newRow("Page Down") << int(Qt::Key_PageDown) << 0 << 0x22;
        QTest::newRow("F1") << int(Qt::Key_F1) << 0 << 0x70;
        QTest::newRow("F9") << int(Qt::Key_F9) << 0 << 0x78;
        QTest::newRow("F12") << int(Qt::Key_F12) << 0 << 0x7B;
        QTest::newRow("Scroll Lock") << int(Qt::Key_ScrollLock) << 0 << 0x91;
        QTest::newRow("Shift") << int(Qt::Key_Shift) << 0 << 0x10;
        QTest::newRow("Control") << int(Qt::Key_Control) << 0 << 0x11;
        QTest::newRow("Home") << int(Qt::Key_Home) << 0 << 0x24;
        QTest::newRow("keypad End") << int(Qt::Key_End) << int(Qt::KeypadModifier) << 0x23;
        QTest::newRow("keypad 7") << int(Qt::Key_7) << int(Qt::KeypadModifier) << 0x67;
        QTest::newRow("keypad *") << int(Qt::Key_Asterisk) << int(Qt::KeypadModifier) << 0x6A;
        QTest::newRow("dead key") << int(Qt::Key_Dead_Circumflex) << 0 << 0;
    }
    void named_keys_have_their_virtual_keys() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, virtual_key);
        QKeyEvent event(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers), 0, 0, 0);
        QCOMPARE(virtual_key_of(event), virtual_key);
    }
};

QTEST_MAIN(KeyboardTest)
#include "keyboard_gui_test.moc"
