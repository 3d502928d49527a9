// Host key events reaching the emulated keyboard port (0x8006 code, 0x8007 bit 7)
// through the translation into virtual keys and the key table, by position and by the
// character that US, UK, German and French layouts give.
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QTest>

#include "app/extra_settings.h"
#include "core/machine.h"
#include "tests/ui/gui_fixture.h"
#include "ui/qt/common/host_keys.h"

namespace {

// X11 key codes of the keys the tests press.
constexpr unsigned kLeftCtrl = 37;
constexpr unsigned kRightCtrl = 105;

// Which Ctrl keys are held. Qt gives both the same key, Key_Control, and the same modifier, so
// only the scan code (37 or 105) sent with the press tells left from right.
enum class Ctrl { none, left, right, both };

constexpr int kUntouched = 0x77;  // what the port holds before the key, so a key that
                                  // never reaches it is told from one without a code

}  // namespace

// Lets Qt Test keep a Ctrl in a data column and QFETCH read it back, as both go through the
// meta-type system.
Q_DECLARE_METATYPE(Ctrl)

class KeyboardTest : public QObject {
    Q_OBJECT

  private slots:
    // Supplies the rows of keys_reach_the_port; Qt Test pairs the two by the _data suffix. The
    // values streamed in a row must match the columns in number, order and type, which is why the
    // lambda below takes the code before the keypad flag but streams it last.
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
        // Code 0 is a result of its own: the port is written with 0 and its bit 7 cleared, unlike
        // a key that leaves the port alone.
        row("Shift A empties the port", Qt::Key_A, 38, true, Ctrl::none, 0);
        // Right Ctrl sets bit 7 of the plain code: 0x41 | 0x80 = 0xC1.
        row("right Ctrl A", Qt::Key_A, 38, false, Ctrl::right, 0xC1);
        // Left Ctrl gives the control code, the low five bits of the letter: 0x41 & 0x1F = 0x01.
        row("left Ctrl A", Qt::Key_A, 38, false, Ctrl::left, 0x01);
        // With both held left Ctrl wins: 0x01, not 0xC1.
        row("left and right Ctrl A", Qt::Key_A, 38, false, Ctrl::both, 0x01);
        row("left Ctrl Shift A", Qt::Key_A, 38, true, Ctrl::left, 0x01);
        // Shift is applied before right Ctrl: Shift K is 0x5B, and 0x5B | 0x80 = 0xDB.
        row("Shift right Ctrl K", Qt::Key_K, 45, true, Ctrl::right, 0xDB);
        row("Shift P", Qt::Key_P, 33, true, Ctrl::none, 0x40);
        // Letters go by the Qt key and not by the place, so Z counts as Z wherever the layout puts
        // it.
        row("Z by the layout's letter", Qt::Key_Z, 52, false, Ctrl::none, 0x5A);
        row("M where a French keyboard has its comma", Qt::Key_M, 58, false, Ctrl::none, 0x4D);
        // Digit keys go the other way: place 10 decides, so the key that reports "&" without Shift
        // gives 1 (0x31), and with Shift "!" (0x21) in the next row.
        row("French & key gives 1", Qt::Key_Ampersand, 10, false, Ctrl::none, 0x31);
        row("French Shift 1 gives !", Qt::Key_1, 10, true, Ctrl::none, 0x21);
        row("French e acute key gives 2", Qt::Key_Eacute, 11, false, Ctrl::none, 0x32);
        row("French a grave key gives 0", Qt::Key_Agrave, 19, false, Ctrl::none, 0x30);
        row("Shift 0 gives a space", Qt::Key_0, 19, true, Ctrl::none, 0x20);
        // Place 14 is the 5 key, 0x35, and right Ctrl adds bit 7: 0xB5.
        row("right Ctrl 5", Qt::Key_ParenLeft, 14, false, Ctrl::right, 0xB5);
        // Shift 9 is ")", 0x29, and with bit 7 it becomes 0xA9.
        row("Shift right Ctrl 9", Qt::Key_9, 18, true, Ctrl::right, 0xA9);
        row("left Ctrl 1 has no code", Qt::Key_Ampersand, 10, false, Ctrl::left, 0);
        // Scan code 0 means that the place is unknown; the Qt key then has to decide, here the
        // digit itself and in the next row the French letter that shares the 9 key.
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
        // The Qt key is the mu sign, which the machine's code does not follow: place 51 with Shift
        // gives "-", 0x2D.
        row("Shift * gives -", Qt::Key_mu, 51, true, Ctrl::none, 0x2D);
        row("<", Qt::Key_Less, 94, false, Ctrl::none, 0x3C);
        row(">", Qt::Key_Greater, 94, true, Ctrl::none, 0x3E);
        // Right Ctrl is not simply bit 7 on the plain code here: "<" is 0x3C, yet the result is
        // 0x2C | 0x80 = 0xAC.
        row("right Ctrl <", Qt::Key_Less, 94, false, Ctrl::right, 0xAC);
        row("; without a place", Qt::Key_Semicolon, 0, false, Ctrl::none, 0x3B);
        // A known place that the table lacks gives code 0; there is no falling back on the Qt key
        // as there is with scan code 0.
        row("a placed key outside the table", Qt::Key_ParenRight, 20, false, Ctrl::none, 0);
        row("space", Qt::Key_Space, 65, false, Ctrl::none, 0x20);
        row("right Ctrl space", Qt::Key_Space, 65, false, Ctrl::right, 0xA0);
        // Shift right Ctrl space is 0x40 | 0x80 = 0xC0, whereas without Shift it is the space
        // itself with bit 7, 0xA0.
        row("Shift right Ctrl space", Qt::Key_Space, 65, true, Ctrl::right, 0xC0);
        // The arrows send control codes that Shift and either Ctrl leave unchanged: 0x08 left,
        // 0x09 right, 0x0A down, 0x0B up.
        row("left", Qt::Key_Left, 113, false, Ctrl::none, 0x08);
        row("Shift left", Qt::Key_Left, 113, true, Ctrl::none, 0x08);
        row("left Ctrl up", Qt::Key_Up, 111, false, Ctrl::left, 0x0B);
        row("right Ctrl right", Qt::Key_Right, 114, false, Ctrl::right, 0x09);
        row("Shift right Ctrl down", Qt::Key_Down, 116, true, Ctrl::right, 0x0A);
        // The same code as the left arrow, and likewise unchanged by Shift and left Ctrl.
        row("back space", Qt::Key_Backspace, 22, true, Ctrl::left, 0x08);
        row("Return", Qt::Key_Return, 36, false, Ctrl::none, 0x0D);
        row("keypad Enter", Qt::Key_Enter, 104, false, Ctrl::none, 0x0D, true);
        row("Escape", Qt::Key_Escape, 9, false, Ctrl::none, 0x1B);
        // No text is sent with this press. In the layout rows further down a keypad 7 that carries
        // the text "7" does give its digit by character.
        row("keypad 1 has no code", Qt::Key_1, 87, false, Ctrl::none, 0, true);
        row("Tab has no code", Qt::Key_Tab, 23, false, Ctrl::none, 0);
        row("Shift alone empties the port", Qt::Key_Shift, 50, true, Ctrl::none, 0);
        // The one row with -1: F10 must leave both port bytes as they were, where a key that
        // merely has no code would clear them.
        row("F10 belongs to the system", Qt::Key_F10, 76, false, Ctrl::none, -1);
    }
    void keys_reach_the_port() {
        QFETCH(int, key);
        QFETCH(unsigned, scan_code);
        QFETCH(bool, shift);
        QFETCH(Ctrl, ctrl);
        QFETCH(bool, keypad);
        QFETCH(int, code);
        // Keys without a text, as these are, mean the same in both modes.
        for (KeyboardMode mode : {KeyboardMode::by_position, KeyboardMode::by_character}) {
            // A failed check inside press_in_mode returns from that function alone, so the other
            // mode is still tried.
            press_in_mode(mode, key, scan_code, shift, ctrl, keypad, code);
        }
    }

    // Each row: what a layout gives for a key (its Qt key, xkb key code, modifiers and
    // text), and the machine code the port must get by character (-1: nothing reaches
    // it, the character being one the machine has not).
    void layouts_type_by_character_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<unsigned>("scan_code");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("code");
        constexpr int shift = Qt::ShiftModifier;
        constexpr int altgr = Qt::GroupSwitchModifier;  // how X11 reports AltGr
        // Windows reports AltGr as Ctrl and Alt together. This must count as typing a character,
        // not as an Alt combination, which is kept from the machine, nor as a Ctrl code.
        constexpr int windows_altgr = Qt::ControlModifier | Qt::AltModifier;
        constexpr int pad = Qt::KeypadModifier;
        auto row = [](const char* name, int key, unsigned scan, int modifiers, const char* text,
                      int code) {
            // The texts hold characters outside ASCII, such as the pound sign, so they are decoded
            // as UTF-8.
            QTest::newRow(name) << key << scan << modifiers << QString::fromUtf8(text) << code;
        };
        // US
        row("US 1", Qt::Key_1, 10, 0, "1", 0x31);
        row("US !", Qt::Key_Exclam, 10, shift, "!", 0x21);
        row("US @", Qt::Key_At, 11, shift, "@", 0x40);
        row("US #", Qt::Key_NumberSign, 12, shift, "#", 0x23);
        row("US ^", Qt::Key_AsciiCircum, 15, shift, "^", 0x5E);
        row("US &", Qt::Key_Ampersand, 16, shift, "&", 0x26);
        row("US *", Qt::Key_Asterisk, 17, shift, "*", 0x2A);
        // By position, place 18 with Shift is ")", 0x29; here the text decides and the same place
        // gives "(", 0x28.
        row("US (", Qt::Key_ParenLeft, 18, shift, "(", 0x28);
        row("US )", Qt::Key_ParenRight, 19, shift, ")", 0x29);
        row("US -", Qt::Key_Minus, 20, 0, "-", 0x2D);
        row("US _", Qt::Key_Underscore, 20, shift, "_", 0x5F);
        row("US =", Qt::Key_Equal, 21, 0, "=", 0x3D);
        row("US +", Qt::Key_Plus, 21, shift, "+", 0x2B);
        row("US [", Qt::Key_BracketLeft, 34, 0, "[", 0x5B);
        // The codes expected in this table stop at 0x5F. "{" is 0x7B, so nothing may be sent; the
        // backquote (0x60), "|" (0x7C) and "~" (0x7E) are refused in the same way.
        row("US {", Qt::Key_BraceLeft, 34, shift, "{", -1);
        row("US ]", Qt::Key_BracketRight, 35, 0, "]", 0x5D);
        row("US ;", Qt::Key_Semicolon, 47, 0, ";", 0x3B);
        row("US :", Qt::Key_Colon, 47, shift, ":", 0x3A);
        row("US '", Qt::Key_Apostrophe, 48, 0, "'", 0x27);
        row("US \"", Qt::Key_QuoteDbl, 48, shift, "\"", 0x22);
        row("US `", Qt::Key_QuoteLeft, 49, 0, "`", -1);
        row("US ~", Qt::Key_AsciiTilde, 49, shift, "~", -1);
        row("US backslash", Qt::Key_Backslash, 51, 0, "\\", 0x5C);
        row("US |", Qt::Key_Bar, 51, shift, "|", -1);
        row("US ,", Qt::Key_Comma, 59, 0, ",", 0x2C);
        row("US <", Qt::Key_Less, 59, shift, "<", 0x3C);
        row("US .", Qt::Key_Period, 60, 0, ".", 0x2E);
        row("US >", Qt::Key_Greater, 60, shift, ">", 0x3E);
        row("US /", Qt::Key_Slash, 61, 0, "/", 0x2F);
        row("US ?", Qt::Key_Question, 61, shift, "?", 0x3F);
        row("US space", Qt::Key_Space, 65, 0, " ", 0x20);
        // On the keypad too the text decides, so "+" gives 0x2B.
        row("US keypad +", Qt::Key_Plus, 86, pad, "+", 0x2B);
        row("US keypad 7", Qt::Key_7, 79, pad, "7", 0x37);
        // Small letters become the machine's capitals: "q" is 0x71 as text but 0x51 at the port.
        row("US letter", Qt::Key_Q, 24, 0, "q", 0x51);
        // Letters are the exception to going by text: "K" would be 0x4B, but Shift with a letter
        // keeps the meaning it has by position.
        row("US Shift K keeps the machine's [", Qt::Key_K, 45, shift, "K", 0x5B);
        // Also as by position: the port is emptied (0), not left untouched (-1).
        row("US Shift A keeps nothing", Qt::Key_A, 38, shift, "A", 0);
        // UK
        row("UK \"", Qt::Key_QuoteDbl, 11, shift, "\"", 0x22);
        // A character outside ASCII that has no code on the machine; the port must stay as it was
        // and not receive some part of the character.
        row("UK pound", Qt::Key_sterling, 12, shift, "£", -1);
        row("UK @", Qt::Key_At, 48, shift, "@", 0x40);
        row("UK #", Qt::Key_NumberSign, 51, 0, "#", 0x23);
        row("UK ~", Qt::Key_AsciiTilde, 51, shift, "~", -1);
        row("UK backslash", Qt::Key_Backslash, 94, 0, "\\", 0x5C);
        // German
        row("DE \"", Qt::Key_QuoteDbl, 11, shift, "\"", 0x22);
        row("DE /", Qt::Key_Slash, 16, shift, "/", 0x2F);
        row("DE (", Qt::Key_ParenLeft, 17, shift, "(", 0x28);
        // By position, place 19 with Shift is a space, 0x20; by character the layout's "="
        // arrives.
        row("DE =", Qt::Key_Equal, 19, shift, "=", 0x3D);
        row("DE sharp s", Qt::Key_ssharp, 20, 0, "ß", -1);
        row("DE ?", Qt::Key_Question, 20, shift, "?", 0x3F);
        row("DE +", Qt::Key_Plus, 35, 0, "+", 0x2B);
        row("DE *", Qt::Key_Asterisk, 35, shift, "*", 0x2A);
        row("DE a umlaut", Qt::Key_Adiaeresis, 48, 0, "ä", -1);
        row("DE AltGr [", Qt::Key_BracketLeft, 17, altgr, "[", 0x5B);
        row("DE AltGr backslash", Qt::Key_Backslash, 20, altgr, "\\", 0x5C);
        row("DE AltGr @", Qt::Key_At, 24, altgr, "@", 0x40);
        // The same key as the row above with the modifiers Windows reports; both must give 0x40.
        row("DE AltGr @ on Windows", Qt::Key_At, 24, windows_altgr, "@", 0x40);
        row("DE AltGr ~", Qt::Key_AsciiTilde, 35, altgr, "~", -1);
        row("DE <", Qt::Key_Less, 94, 0, "<", 0x3C);
        row("DE >", Qt::Key_Greater, 94, shift, ">", 0x3E);
        // By position, this place with Shift gives "."; by character it gives ";", 0x3B.
        row("DE ;", Qt::Key_Semicolon, 59, shift, ";", 0x3B);
        row("DE z", Qt::Key_Z, 29, 0, "z", 0x5A);
        // French
        row("FR &", Qt::Key_Ampersand, 10, 0, "&", 0x26);
        row("FR 1", Qt::Key_1, 10, shift, "1", 0x31);
        // By position this key is the 2 (0x32). By character the machine has no accented letter,
        // so nothing is sent.
        row("FR e acute", Qt::Key_Eacute, 11, 0, "é", -1);
        row("FR \"", Qt::Key_QuoteDbl, 12, 0, "\"", 0x22);
        row("FR '", Qt::Key_Apostrophe, 13, 0, "'", 0x27);
        row("FR -", Qt::Key_Minus, 15, 0, "-", 0x2D);
        row("FR )", Qt::Key_ParenRight, 20, 0, ")", 0x29);
        row("FR $", Qt::Key_Dollar, 35, 0, "$", 0x24);
        row("FR !", Qt::Key_Exclam, 61, 0, "!", 0x21);
        row("FR ;", Qt::Key_Semicolon, 59, 0, ";", 0x3B);
        row("FR .", Qt::Key_Period, 59, shift, ".", 0x2E);
        row("FR AltGr @", Qt::Key_At, 19, altgr, "@", 0x40);
        row("FR AltGr ]", Qt::Key_BracketRight, 20, altgr, "]", 0x5D);
        row("FR a", Qt::Key_A, 24, 0, "a", 0x41);
    }
    void layouts_type_by_character() {
        QFETCH(int, key);
        QFETCH(unsigned, scan_code);
        QFETCH(int, modifiers);
        QFETCH(QString, text);
        QFETCH(int, code);
        // No keyboard mode is set, so the rows run in the one a default ExtraSettings holds, and
        // they expect that to be by_character.
        Desktop desktop;
        QWidget* target = desktop.window().frame_view();
        // Bit 7 starts set, as if an earlier key were still waiting. An emptied port then shows as
        // 0x00, an untouched one keeps both values, and a key with a code must replace the old
        // one.
        machine.io[6] = kUntouched;
        machine.io[7] = 0x80;
        send_key(target, QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers), scan_code, text);
        if (code < 0) {
            QCOMPARE(int(machine.io[6]), kUntouched);
            QCOMPARE(int(machine.io[7]), 0x80);
        } else {
            QCOMPARE(int(machine.io[6]), code);
            QCOMPARE(int(machine.io[7]), code == 0 ? 0x00 : 0x80);
        }
    }

    // Runs in by_character mode, the default, with keys whose text is empty or a control
    // character, or that are held with a Ctrl. Their text cannot decide, so the key and its place
    // must.
    void keys_without_a_character_keep_their_place_by_character() {
        Desktop desktop;
        QWidget* target = desktop.window().frame_view();
        struct Case {
            int key;
            unsigned scan;
            Ctrl ctrl;
            const char* text;
            int code;
        };
        // Left Ctrl A carries the text 0x01, while the right Ctrl rows carry plain "1" and "a" and
        // must still get bit 7: 0x31 becomes 0xB1 and 0x41 becomes 0xC1.
        const Case cases[] = {
            {Qt::Key_Escape, 9, Ctrl::none, "\x1b", 0x1B},
            {Qt::Key_Return, 36, Ctrl::none, "\r", 0x0D},
            {Qt::Key_Backspace, 22, Ctrl::none, "\b", 0x08},
            {Qt::Key_Left, 113, Ctrl::none, "", 0x08},
            {Qt::Key_Up, 111, Ctrl::none, "", 0x0B},
            {Qt::Key_A, 38, Ctrl::left, "\x01", 0x01},
            // HERE IS with a US layout's 1 key: the machine's graphic of that place.
            {Qt::Key_1, 10, Ctrl::right, "1", 0xB1},
            {Qt::Key_A, 38, Ctrl::right, "a", 0xC1},
        };
        // The cases share one window, so what a case leaves held would change the next one.
        for (const Case& c : cases) {
            if (c.ctrl == Ctrl::left) {
                send_key(target, QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier, kLeftCtrl);
            } else if (c.ctrl == Ctrl::right) {
                send_key(target, QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier,
                         kRightCtrl);
            }
            // Set after the Ctrl press, so that whatever that press does to the port is not taken
            // for the key's result.
            machine.io[6] = kUntouched;
            machine.io[7] = 0;
            Qt::KeyboardModifiers modifiers =
                c.ctrl == Ctrl::none ? Qt::NoModifier : Qt::ControlModifier;
            send_key(target, QEvent::KeyPress, c.key, modifiers, c.scan,
                     QString::fromLatin1(c.text));
            QCOMPARE(int(machine.io[6]), c.code);
            // Lets the Ctrl go before the next case. Cases without Ctrl send the release as well,
            // which leaves both keys up.
            send_key(target, QEvent::KeyRelease, Qt::Key_Control, Qt::NoModifier,
                     c.ctrl == Ctrl::left ? kLeftCtrl : kRightCtrl);
        }
    }

    // A dead key sends nothing by itself: it waits for the next key, which decides whether its
    // sign is typed. The steps share one window, so each one must end the wait before the next
    // sequence starts.
    void dead_keys_give_their_sign_with_a_space() {
        Desktop desktop;
        QWidget* target = desktop.window().frame_view();
        // Clears the port, sends one press without a release and returns the code, so kUntouched
        // as the result means that the key sent nothing.
        auto press = [target](int key, unsigned scan, const char* text) {
            machine.io[6] = kUntouched;
            machine.io[7] = 0;
            send_key(target, QEvent::KeyPress, key, Qt::NoModifier, scan, QString::fromUtf8(text));
            return int(machine.io[6]);
        };
        // A French keyboard's circumflex: a dead key, then a space.
        QCOMPARE(press(Qt::Key_Dead_Circumflex, 34, ""), kUntouched);
        // The space completes the sign and is itself used up: the port gets "^", 0x5E, and not
        // 0x20.
        QCOMPARE(press(Qt::Key_Space, 65, " "), 0x5E);
        // Twice the same dead key.
        QCOMPARE(press(Qt::Key_Dead_Diaeresis, 34, ""), kUntouched);
        // The second press both types the sign and ends the wait; the diaeresis comes out as the
        // double quote, 0x22.
        QCOMPARE(press(Qt::Key_Dead_Diaeresis, 34, ""), 0x22);
        // With a letter it would be an accented one: nothing, and the next key is plain.
        QCOMPARE(press(Qt::Key_Dead_Circumflex, 34, ""), kUntouched);
        // The letter is swallowed with the accent, since the machine could not show the pair. The
        // second E proves that the wait is over.
        QCOMPARE(press(Qt::Key_E, 26, "e"), kUntouched);
        QCOMPARE(press(Qt::Key_E, 26, "e"), 0x45);
        // A US international layout's dead acute gives the apostrophe.
        QCOMPARE(press(Qt::Key_Dead_Acute, 48, ""), kUntouched);
        QCOMPARE(press(Qt::Key_Space, 65, " "), 0x27);
        // Shift on its way to the second key does not end the wait.
        QCOMPARE(press(Qt::Key_Dead_Circumflex, 34, ""), kUntouched);
        // The result is ignored, as Shift may change the port; the next press fills it with
        // kUntouched again.
        press(Qt::Key_Shift, 50, "");
        QCOMPARE(press(Qt::Key_Space, 65, " "), 0x5E);

        // Where an input method composes them, its text arrives whole.
        QVERIFY(target->testAttribute(Qt::WA_InputMethodEnabled));
        // The picture must accept input methods both as a widget attribute and when queried, or
        // composed text would not be delivered to it.
        QVERIFY(target->inputMethodQuery(Qt::ImEnabled).toBool());
        machine.io[6] = kUntouched;
        machine.io[7] = 0;
        QInputMethodEvent composed;
        // A committed string comes without a key or a place, so its character alone selects the
        // code.
        composed.setCommitString(QStringLiteral("^"));
        QApplication::sendEvent(target, &composed);
        QCOMPARE(int(machine.io[6]), 0x5E);
        machine.io[6] = kUntouched;
        QInputMethodEvent accented;
        accented.setCommitString(QStringLiteral("ê"));
        QApplication::sendEvent(target, &accented);
        // An accented letter is refused here just as it is when typed as a key.
        QCOMPARE(int(machine.io[6]), kUntouched);
    }

    void by_position_keeps_the_azerty_places_and_ignores_texts() {
        Desktop desktop;
        extra_settings.keyboard = KeyboardMode::by_position;
        // The window takes up the changed setting through this call, which must follow the
        // assignment.
        desktop.window().apply_keyboard_mode();
        QWidget* target = desktop.window().frame_view();
        // Composed text has no place on the keyboard, so this mode must have input methods off.
        QVERIFY(!target->testAttribute(Qt::WA_InputMethodEnabled));
        // A US keyboard's Shift 2 gives "@", but the key's place is the French 2: '"'.
        machine.io[7] = 0;
        send_key(target, QEvent::KeyPress, Qt::Key_At, Qt::ShiftModifier, 11, "@");
        QCOMPARE(int(machine.io[6]), 0x22);
        // Its ";" key (place 47) is no key of the table.
        machine.io[7] = 0;
        send_key(target, QEvent::KeyPress, Qt::Key_Semicolon, Qt::NoModifier, 47, ";");
        // Bit 7 was cleared before the press, so 0 here means that no key was announced. With scan
        // code 0 the same Qt key does give ";".
        QCOMPARE(int(machine.io[7]), 0);
        // Its "," key is where a French keyboard has ";".
        machine.io[7] = 0;
        send_key(target, QEvent::KeyPress, Qt::Key_Comma, Qt::NoModifier, 59, ",");
        QCOMPARE(int(machine.io[6]), 0x3B);
    }

    // Neither the Alt press nor the letter pressed under it may write a code. Both are sent
    // without text, unlike the Ctrl and Alt pair that stands for AltGr on Windows.
    void alt_combinations_never_reach_the_machine() {
        Desktop desktop;
        QWidget* target = desktop.window().frame_view();
        machine.io[6] = kUntouched;
        send_key(target, QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier, 64);
        send_key(target, QEvent::KeyPress, Qt::Key_A, Qt::AltModifier, 38);
        QCOMPARE(int(machine.io[6]), kUntouched);
    }

    // Follows the two Ctrl flags through overlapping presses, where Qt's single Ctrl modifier
    // cannot tell which key is down.
    void ctrl_states_follow_presses_and_releases() {
        Desktop desktop;
        MainWindow& window = desktop.window();
        QWidget* target = window.frame_view();
        send_key(target, QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier, kRightCtrl);
        QVERIFY(window.keyboard().right_ctrl());
        QVERIFY(!window.keyboard().left_ctrl());
        send_key(target, QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier, kLeftCtrl);
        // The modifier stays set because left Ctrl is still held; the scan code alone shows that
        // the right one went up.
        send_key(target, QEvent::KeyRelease, Qt::Key_Control, Qt::ControlModifier, kRightCtrl);
        QVERIFY(!window.keyboard().right_ctrl());
        QVERIFY(window.keyboard().left_ctrl());
        send_key(target, QEvent::KeyPress, Qt::Key_B, Qt::ControlModifier, 56);
        // With left Ctrl remaining, B gives 0x42 & 0x1F = 0x02; had right Ctrl been kept it would
        // be 0xC2.
        QCOMPARE(int(machine.io[6]), 0x02);
        machine.io[7] = 0;  // the machine takes the key before the next press
        send_key(target, QEvent::KeyRelease, Qt::Key_Control, Qt::NoModifier, kLeftCtrl);
        send_key(target, QEvent::KeyPress, Qt::Key_B, Qt::NoModifier, 56);
        QCOMPARE(int(machine.io[6]), 0x42);
        machine.io[7] = 0;

        // A release that went to another window: the next key without Ctrl is plain.
        send_key(target, QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier, kRightCtrl);
        // The missing modifier shows that Ctrl is up although no release came. The stale flag must
        // be dropped before the code is chosen, or C would give 0xC3 instead of 0x43.
        send_key(target, QEvent::KeyPress, Qt::Key_C, Qt::NoModifier, 54);
        QCOMPARE(int(machine.io[6]), 0x43);
        QVERIFY(!window.keyboard().right_ctrl());
    }

    // The expected numbers are the Windows virtual-key codes. Function keys run on from F1 at
    // 0x70, so F9 is 0x70 + 8 = 0x78 and F12 is 0x7B.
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
        // The keypad modifier changes the result for digits: keypad 7 is 0x67, while the 7 of the
        // main block is 0x37.
        QTest::newRow("keypad 7") << int(Qt::Key_7) << int(Qt::KeypadModifier) << 0x67;
        QTest::newRow("keypad *") << int(Qt::Key_Asterisk) << int(Qt::KeypadModifier) << 0x6A;
        // A dead key has no virtual key, which is reported as 0.
        QTest::newRow("dead key") << int(Qt::Key_Dead_Circumflex) << 0 << 0;
    }
    void named_keys_have_their_virtual_keys() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, virtual_key);
        // The event is built by hand and passed straight to virtual_key_of, without a window. Its
        // scan code is 0, so the key and modifiers must suffice.
        QKeyEvent event(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers), 0, 0, 0);
        QCOMPARE(virtual_key_of(event), virtual_key);
    }

  private:
    // Presses one key in the given mode and checks both port bytes. It builds its own Desktop, so
    // no Ctrl or waiting dead key is carried over from an earlier call.
    void press_in_mode(KeyboardMode mode, int key, unsigned scan_code, bool shift, Ctrl ctrl,
                       bool keypad, int code) {
        Desktop desktop;
        // Must come after the Desktop is built, because its constructor puts extra_settings back
        // to the defaults.
        extra_settings.keyboard = mode;
        desktop.window().apply_keyboard_mode();
        QWidget* target = desktop.window().frame_view();

        Qt::KeyboardModifiers modifiers;
        if (shift) modifiers |= Qt::ShiftModifier;
        if (keypad) modifiers |= Qt::KeypadModifier;
        if (ctrl != Ctrl::none) modifiers |= Qt::ControlModifier;
        // The modifier does not say which Ctrl is held, so the presses are sent first with their
        // own scan codes.
        if (ctrl == Ctrl::left || ctrl == Ctrl::both) {
            send_key(target, QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier, kLeftCtrl);
        }
        if (ctrl == Ctrl::right || ctrl == Ctrl::both) {
            send_key(target, QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier, kRightCtrl);
        }
        // Filled in after the Ctrl presses, so the checks below see the tested key's effect alone.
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
};

// Supplies main with a QApplication and runs the private slots as tests. The moc file is included
// below because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(KeyboardTest)
#include "keyboard_gui_test.moc"
