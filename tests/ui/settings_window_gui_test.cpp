// The settings window: its buttons, Apply against OK and Cancel, the confirmation and
// cold start on a RAM or BASIC change, the language switch.
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "app/extra_settings.h"
#include "app/message_catalogue.h"
#include "board/machine_config.h"
#include "core/machine.h"
#include "tests/ui/gui_fixture.h"
#include "ui/qt/windows/settings_dialog.h"

namespace {

// Gives the expected wording by message number, with 0 for French and 1 for English.
QString text_of(int n, int language) {
    return QString::fromUtf8(message_text(n, language));
}

// The cast gives null when the control is of another kind, and callers use the result unchecked,
// so the id must be that of an input field.
QLineEdit* edit(SettingsDialog& dialog, int id) {
    return qobject_cast<QLineEdit*>(dialog.control(id));
}
// QAbstractButton is the common base of push buttons, radio buttons and check boxes, so one helper
// serves for clicking and for reading the checked state of all three.
QAbstractButton* button(SettingsDialog& dialog, int id) {
    return qobject_cast<QAbstractButton*>(dialog.control(id));
}

}  // namespace

// Each test builds a Desktop, sets the globals it needs, and then creates the dialog, in that
// order, because the dialog fills its controls from the globals when it is constructed. Clicks
// change the controls; Apply and OK carry them over into settings, extra_settings and
// machine_config, and a changed RAM or BASIC choice asks first. The dialog is never run with
// exec(), so the test keeps control between clicks, and a ModalAnswerer closes the boxes that open
// meanwhile.
class SettingsWindowTest : public QObject {
    Q_OBJECT

  private slots:
    void the_keyboard_mode_is_chosen_here_data() { add_language_rows(); }
    void the_keyboard_mode_is_chosen_here() {
        QFETCH(int, language);
        Desktop desktop(language);
        ModalAnswerer answerer;
        SettingsDialog dialog(desktop.window());
        QCOMPARE(qobject_cast<QGroupBox*>(dialog.control(kIdKeyboardGroup))->title(),
                 text_of(84, language));
        QCOMPARE(button(dialog, kIdByCharacter)->text(), text_of(85, language));
        QCOMPARE(button(dialog, kIdByPosition)->text(), text_of(86, language));
        QVERIFY(button(dialog, kIdByCharacter)->isChecked());
        QVERIFY(!button(dialog, kIdByPosition)->isChecked());

        button(dialog, kIdByPosition)->click();
        QCOMPARE(extra_settings.keyboard, KeyboardMode::by_character);  // not before Apply
        button(dialog, kIdApply)->click();
        QCOMPARE(extra_settings.keyboard, KeyboardMode::by_position);
        // Choosing by position switches input methods off for the picture area, and going back to
        // by character switches them on again below.
        QVERIFY(!desktop.window().frame_view()->testAttribute(Qt::WA_InputMethodEnabled));

        // Restoring the defaults moves the radio button but leaves the mode in force until OK is
        // pressed.
        button(dialog, kIdRestoreDefaults)->click();
        QVERIFY(button(dialog, kIdByCharacter)->isChecked());
        QCOMPARE(extra_settings.keyboard, KeyboardMode::by_position);
        button(dialog, kIdOk)->click();
        QCOMPARE(extra_settings.keyboard, KeyboardMode::by_character);
        QVERIFY(desktop.window().frame_view()->testAttribute(Qt::WA_InputMethodEnabled));
        // A new keyboard mode needs no cold start, so there is nothing to confirm.
        QVERIFY(answerer.boxes.empty());

        // The window opens with the mode in force.
        extra_settings.keyboard = KeyboardMode::by_position;
        // The controls are filled at construction, so a second dialog is needed to see the changed
        // mode.
        SettingsDialog again(desktop.window());
        QVERIFY(button(again, kIdByPosition)->isChecked());
    }

    void speed_buttons_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("button_id");
        QTest::addColumn<QString>("result");
        // Half of 150 is 75, below the lower limit of 100, so the button that normally lowers the
        // speed raises it here.
        QTest::newRow("<< raises half of 150 to 100") << "150" << kIdSpeedHalve << "100";
        QTest::newRow("<< halves 3000") << "3000" << kIdSpeedHalve << "1500";
        // One step down from 100 would be 99, so the limit holds the value.
        QTest::newRow("< stays at 100") << "100" << kIdSpeedDown << "100";
        QTest::newRow("< steps down") << "2500" << kIdSpeedDown << "2499";
        QTest::newRow("100% is 1000") << "42" << kIdSpeedNormal << "1000";
        // An empty field counts as 0. Stepping up does not apply the lower limit, so the result is
        // 1 and not 100.
        QTest::newRow("> on an empty field gives 1") << "" << kIdSpeedUp << "1";
        QTest::newRow("> stops at 9999") << "9999" << kIdSpeedUp << "9999";
        // 5000 doubled is 10000, which no longer fits in four digits and is held at 9999.
        QTest::newRow(">> stops at 9999") << "5000" << kIdSpeedDouble << "9999";
        QTest::newRow(">> doubles") << "1200" << kIdSpeedDouble << "2400";
    }
    void speed_buttons() {
        QFETCH(QString, field);
        QFETCH(int, button_id);
        QFETCH(QString, result);
        Desktop desktop;
        SettingsDialog dialog(desktop.window());
        edit(dialog, kIdSpeed)->setText(field);
        button(dialog, button_id)->click();
        QCOMPARE(edit(dialog, kIdSpeed)->text(), result);
        // The buttons work on the text of the field alone, so the configured speed is still the
        // 1000 it started with.
        QCOMPARE(machine_config.speed_khz, 1000);  // nothing taken before Apply or OK
    }

    void an_empty_speed_steps_to_1_and_applies_as_100() {
        Desktop desktop;
        SettingsDialog dialog(desktop.window());
        edit(dialog, kIdSpeed)->clear();
        button(dialog, kIdSpeedUp)->click();
        QCOMPARE(edit(dialog, kIdSpeed)->text(), QStringLiteral("1"));
        // The lower limit that the step up ignores is enforced when the value is taken: the 1 in
        // the field becomes 100 in the configuration.
        button(dialog, kIdApply)->click();
        QCOMPARE(machine_config.speed_khz, 100);
    }

    void fields_take_digits_only() {
        Desktop desktop;
        SettingsDialog dialog(desktop.window());
        edit(dialog, kIdSpeed)->clear();
        // The keys are sent one by one because a validator checks typing but not setText(). The
        // letter and the minus are dropped and the digits around them kept.
        QTest::keyClicks(edit(dialog, kIdSpeed), "12a-3");
        QCOMPARE(edit(dialog, kIdSpeed)->text(), QStringLiteral("123"));
        edit(dialog, kIdZoomWidth)->clear();
        // A zoom field holds three digits, so the 4 and the 5 are ignored.
        QTest::keyClicks(edit(dialog, kIdZoomWidth), "12345");
        QCOMPARE(edit(dialog, kIdZoomWidth)->text(), QStringLiteral("123"));
    }

    void zoom_buttons_fill_both_fields() {
        Desktop desktop;
        SettingsDialog dialog(desktop.window());
        const std::pair<int, const char*> cases[] = {
            {kIdZoom50, "50"}, {kIdZoom100, "100"}, {kIdZoom150, "150"}, {kIdZoom200, "200"}};
        // The width and height fields are independent when typed into, but a zoom button sets both
        // to the same percentage.
        for (const auto& [id, percent] : cases) {
            button(dialog, id)->click();
            QCOMPARE(edit(dialog, kIdZoomWidth)->text(), QString::fromLatin1(percent));
            QCOMPARE(edit(dialog, kIdZoomHeight)->text(), QString::fromLatin1(percent));
        }
    }

    void opening_shows_the_settings() {
        Desktop desktop;
        settings.language = 1;
        // Setting 0 stands for 16K of RAM and for the 8K BASIC. Apart from the zoom, the values
        // chosen here differ from the defaults, so a control that was not filled from them would
        // be noticed.
        machine_config.ram_setting = 0;
        machine_config.basic_setting = 0;
        machine_config.speed_khz = 2345;
        machine_config.stop_on_invalid_opcode = 1;
        SettingsDialog dialog(desktop.window());
        QVERIFY(button(dialog, kIdEnglish)->isChecked());
        QVERIFY(button(dialog, kIdRam16K)->isChecked());
        QVERIFY(button(dialog, kIdBasic8K)->isChecked());
        QCOMPARE(edit(dialog, kIdSpeed)->text(), QStringLiteral("2345"));
        QVERIFY(button(dialog, kIdStopOnInvalid)->isChecked());
        // The zoom shown belongs to the actual size of the window, which is still the normal one
        // here.
        QCOMPARE(edit(dialog, kIdZoomWidth)->text(), QStringLiteral("100"));
        QCOMPARE(edit(dialog, kIdZoomHeight)->text(), QStringLiteral("100"));
    }

    void the_48k_button_is_shown_but_never_chosen() {
        Desktop desktop;
        machine_config.ram_setting = 2;
        SettingsDialog dialog(desktop.window());
        // A configuration with setting 2 is displayed truthfully, although the disabled button
        // cannot be clicked. Once another size is chosen there is no way back to 48K from this
        // window.
        QVERIFY(!button(dialog, kIdRam48K)->isEnabled());
        QVERIFY(button(dialog, kIdRam48K)->isChecked());
        button(dialog, kIdRestoreDefaults)->click();
        QVERIFY(button(dialog, kIdRam32K)->isChecked());
        QVERIFY(!button(dialog, kIdRam48K)->isChecked());
    }

    void restore_defaults_sets_the_controls_only() {
        Desktop desktop(1);
        // Everything starts away from its default, so that each control has to move when the
        // defaults are restored.
        machine_config.ram_setting = 0;
        machine_config.basic_setting = 0;
        machine_config.speed_khz = 3000;
        machine_config.stop_on_invalid_opcode = 1;
        SettingsDialog dialog(desktop.window());
        button(dialog, kIdZoom50)->click();
        button(dialog, kIdRestoreDefaults)->click();
        QVERIFY(button(dialog, kIdFrench)->isChecked());
        QVERIFY(button(dialog, kIdRam32K)->isChecked());
        QVERIFY(button(dialog, kIdBasic14K)->isChecked());
        QCOMPARE(edit(dialog, kIdSpeed)->text(), QStringLiteral("1000"));
        QVERIFY(!button(dialog, kIdStopOnInvalid)->isChecked());
        QCOMPARE(edit(dialog, kIdZoomWidth)->text(), QStringLiteral("100"));
        QCOMPARE(edit(dialog, kIdZoomHeight)->text(), QStringLiteral("100"));
        // The globals still hold what was set before the dialog opened: restoring the defaults is
        // a proposal until Apply or OK.
        QCOMPARE(settings.language, 1);
        QCOMPARE(machine_config.speed_khz, 3000);
        QCOMPARE(machine_config.ram_setting, 0);
    }

    void apply_keeps_the_window_ok_closes_it_cancel_takes_nothing() {
        Desktop desktop;
        SettingsDialog dialog(desktop.window());
        // The dialog has to be shown, or the isVisible() checks would say nothing about which
        // button closes it.
        dialog.show();
        edit(dialog, kIdSpeed)->setText("2000");
        button(dialog, kIdStopOnInvalid)->click();
        button(dialog, kIdApply)->click();
        QVERIFY(dialog.isVisible());
        QCOMPARE(machine_config.speed_khz, 2000);
        QCOMPARE(machine_config.stop_on_invalid_opcode, 1);

        edit(dialog, kIdSpeed)->setText("3000");
        // Cancel drops the 3000 typed since, but does not take back what Apply has stored, so the
        // speed stays at 2000.
        button(dialog, kIdCancel)->click();
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QCOMPARE(machine_config.speed_khz, 2000);

        SettingsDialog second(desktop.window());
        second.show();
        edit(second, kIdSpeed)->setText("4000");
        button(second, kIdOk)->click();
        QVERIFY(!second.isVisible());
        QCOMPARE(second.result(), int(QDialog::Accepted));
        QCOMPARE(machine_config.speed_khz, 4000);
    }

    void apply_resizes_the_main_window_at_once() {
        Desktop desktop;
        SettingsDialog dialog(desktop.window());
        button(dialog, kIdZoom150)->click();
        button(dialog, kIdApply)->click();
        QCOMPARE(settings.zoom_width_percent, 150);
        // 150 % of 560 x 432 is 840 x 648. The main window follows while the dialog is still open,
        // and its resize comes through the event loop.
        QTRY_COMPARE(desktop.window().frame_view()->size(), QSize(840, 648));
    }

    void a_language_change_switches_the_window_at_once() {
        Desktop desktop;
        // A marker in RAM: a cold start would set it to zero, so finding it intact at the end
        // shows that none took place.
        machine.memory[0x0100] = 0x55;
        ModalAnswerer answerer;
        SettingsDialog dialog(desktop.window());
        QCOMPARE(dialog.windowTitle(), text_of(80, 0));
        button(dialog, kIdEnglish)->click();
        button(dialog, kIdApply)->click();
        QCOMPARE(settings.language, 1);
        QCOMPARE(dialog.windowTitle(), QStringLiteral(" ZELMORAND - Settings"));
        // Pairs of a control and the number of its message, each compared with the English text
        // after Apply.
        const std::pair<int, int> texts[] = {
            {kIdLanguageGroup, 81}, {kIdFrench, 82},
            {kIdEnglish, 83},       {kIdProcessorGroup, 88},
            {kIdStopOnInvalid, 89}, {kIdZoomGroup, 95},
            {kIdWidthLabel, 96},    {kIdWidthUnit, 97},
            {kIdHeightLabel, 98},   {kIdHeightUnit, 99},
            {kIdApply, 76},         {kIdRestoreDefaults, 77},
            {kIdCancel, 78},        {kIdOk, 79},
        };
        for (const auto& [id, n] : texts) {
            QWidget* control = dialog.control(id);
            // Controls keep their wording in different places: a group box in its title, a button
            // in its text. For the rest the "text" property is read by name, which works for a
            // label without knowing its class.
            QString shown = qobject_cast<QGroupBox*>(control) != nullptr
                                ? qobject_cast<QGroupBox*>(control)->title()
                            : qobject_cast<QAbstractButton*>(control) != nullptr
                                ? qobject_cast<QAbstractButton*>(control)->text()
                                : control->property("text").toString();
            QCOMPARE(shown, text_of(n, 1));
        }
        QVERIFY(answerer.boxes.empty());
        QCOMPARE(machine.memory[0x0100], std::uint8_t(0x55));  // no cold start
        // The dialog changes language at once, while the main window keeps the one it started
        // with.
        QVERIFY(desktop.window().windowTitle().contains(QStringLiteral("Emulateur")));
    }

    void a_ram_change_asks_and_cold_starts_on_ok() {
        Desktop desktop;
        machine.memory[0x0100] = 0x55;
        // The answerer presses OK, which means the change and the cold start it brings are
        // accepted.
        ModalAnswerer answerer(QMessageBox::Ok);
        SettingsDialog dialog(desktop.window());
        dialog.show();
        button(dialog, kIdRam16K)->click();
        button(dialog, kIdOk)->click();
        QCOMPARE(int(answerer.boxes.size()), 1);
        QCOMPARE(answerer.boxes[0].text, text_of(15, 0));
        QCOMPARE(answerer.boxes[0].title, text_of(12, 0));
        QCOMPARE(answerer.boxes[0].icon, QMessageBox::Warning);
        // The machine is held while the question is open, and the last check makes sure it runs
        // again afterwards.
        QCOMPARE(answerer.boxes[0].paused, 1);
        QVERIFY(answerer.boxes[0].topmost);
        QCOMPARE(answerer.boxes[0].owner, &dialog);  // over the settings window
        QVERIFY(answerer.boxes[0].centred_on_owner);
        QCOMPARE(machine_config.ram_setting, 0);
        // 0x4000 is 16384 bytes, the 16K chosen. The cleared marker on the next line shows that
        // the cold start really took place.
        QCOMPARE(machine.ram_size, 0x4000);
        QCOMPARE(machine.memory[0x0100], std::uint8_t(0));
        QVERIFY(!dialog.isVisible());
        QCOMPARE(is_paused(), 0);
    }

    void a_refused_change_keeps_ram_and_basic_and_takes_the_rest() {
        Desktop desktop;
        machine.memory[0x0100] = 0x55;
        ModalAnswerer answerer(QMessageBox::Cancel);
        SettingsDialog dialog(desktop.window());
        dialog.show();
        // RAM and BASIC are both changed, yet a single question covers the two.
        button(dialog, kIdRam16K)->click();
        button(dialog, kIdBasic8K)->click();
        edit(dialog, kIdSpeed)->setText("1500");
        button(dialog, kIdOk)->click();
        QCOMPARE(int(answerer.boxes.size()), 1);
        // Both settings keep the value 1 they had, while the speed, which needs no cold start, is
        // taken despite the refusal. OK closes the window all the same.
        QCOMPARE(machine_config.ram_setting, 1);
        QCOMPARE(machine_config.basic_setting, 1);
        QCOMPARE(machine_config.speed_khz, 1500);
        QCOMPARE(machine.ram_size, 0x8000);
        QCOMPARE(machine.memory[0x0100], std::uint8_t(0x55));
        QVERIFY(!dialog.isVisible());
    }

    void a_basic_change_applied_maps_the_other_rom() {
        Desktop desktop;
        ModalAnswerer answerer(QMessageBox::Ok);
        SettingsDialog dialog(desktop.window());
        button(dialog, kIdBasic8K)->click();
        button(dialog, kIdApply)->click();
        QCOMPARE(int(answerer.boxes.size()), 1);
        QCOMPARE(machine_config.basic_setting, 0);
        // The ROM mapping follows the BASIC setting as part of Apply, with the dialog still open.
        QCOMPARE(machine.rom_map, 0);
        // A second Apply with the same choice asks nothing.
        button(dialog, kIdApply)->click();
        QCOMPARE(int(answerer.boxes.size()), 1);
    }

    void opening_takes_the_zoom_of_a_dragged_window_even_when_cancelled() {
        Desktop desktop;
        MainWindow& window = desktop.window();
        WindowMetrics metrics = window.window_metrics(700);
        window.resize(700, 500 + metrics.window_top_extra + metrics.window_bottom_extra);
        // The dialog reads the size of the window when it is constructed, so the resize has to be
        // complete before that.
        QTRY_COMPARE(window.frame_view()->size(), QSize(700, 500));
        SettingsDialog dialog(window);
        // 700 / 560 gives 125 % and 500 / 432 = 115.74 % is rounded to 116.
        QCOMPARE(edit(dialog, kIdZoomWidth)->text(), QStringLiteral("125"));
        QCOMPARE(edit(dialog, kIdZoomHeight)->text(), QStringLiteral("116"));
        button(dialog, kIdCancel)->click();
        // The zoom is written to the settings when the dialog opens, not when it is confirmed, so
        // Cancel does not bring the old values back.
        QCOMPARE(settings.zoom_width_percent, 125);
        QCOMPARE(settings.zoom_height_percent, 116);
    }

    void every_control_is_in_place() {
        Desktop desktop;
        SettingsDialog dialog(desktop.window());
        // Each pair names a group box and a control that has to lie within its frame.
        const int groups[][2] = {{kIdLanguageGroup, kIdFrench},
                                 {kIdLanguageGroup, kIdEnglish},
                                 {kIdProcessorGroup, kIdSpeed},
                                 {kIdProcessorGroup, kIdSpeedDouble},
                                 {kIdProcessorGroup, kIdStopOnInvalid},
                                 {kIdRamGroup, kIdRam48K},
                                 {kIdBasicGroup, kIdBasic14K},
                                 {kIdZoomGroup, kIdZoomHeight},
                                 {kIdZoomGroup, kIdZoom200}};
        for (const auto& pair : groups) {
            // geometry() is relative to the parent widget, so the two rectangles can be compared
            // because the controls and the group boxes share the dialog as parent.
            QRect group = dialog.control(pair[0])->geometry();
            QRect inside = dialog.control(pair[1])->geometry();
            QVERIFY2(group.contains(inside), qPrintable(QStringLiteral("id%1").arg(pair[1])));
        }
        // Only direct children are taken, since the geometry of deeper ones would be relative to
        // something other than the dialog. Children whose name does not begin with "id" are not
        // numbered controls and are passed over.
        for (QWidget* child :
             dialog.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (!child->objectName().startsWith(QLatin1String("id"))) continue;
            QVERIFY2(dialog.rect().contains(child->geometry()), qPrintable(child->objectName()));
        }
        // As the default button, OK is the one that the Enter key presses.
        QVERIFY(qobject_cast<QPushButton*>(dialog.control(kIdOk))->isDefault());
    }
};

// Creates the application object and runs the slots above. The moc output has to be included after
// the class, because its Q_OBJECT definition lives in this .cpp and not in a header.
QTEST_MAIN(SettingsWindowTest)
#include "app/settings.h"
#include "settings_window_gui_test.moc"
