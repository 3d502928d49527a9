/*
 * Edits the settings in a form that stays apart from them until it is applied. The constructor
 * builds the controls from a table and fills them from the settings; the speed, zoom and default
 * buttons then change just the fields. Apply and OK read the fields back into a form, hand it over
 * to the settings, and let the main window, the Qt texts and, after a confirmation, the machine
 * follow. The radio groups translate between button ids and choice numbers, which ties the code to
 * the order of those ids.
 */
#include "ui/qt/windows/settings_dialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <array>

#include "app/run_options.h"
#include "app/settings.h"
#include "board/machine_config.h"
#include "board/power.h"
#include "core/host.h"
#include "core/machine.h"
#include "core/message_numbers.h"
#include "ui/qt/common/dialog_font.h"
#include "ui/qt/common/dialog_template.h"
#include "ui/qt/common/dialog_units.h"
#include "ui/qt/common/message_boxes.h"
#include "ui/qt/common/qt_language.h"
#include "ui/qt/common/window_commands.h"

namespace {

// Longest zoom a field takes: three digits, as the settings file keeps them.
constexpr int kZoomFieldDigits = 3;

// Places are x, y, width and height in dialog units: Cancel starts at 5 and is 55 wide, so it ends
// at 60, and Apply begins at 65. A control has either a fixed text or, with nullptr, the number of
// a catalogue message; edit fields have neither. The lowest row ends at 175 + 15 = 190, which the
// window height of 195 in the constructor must cover.
constexpr std::array<DialogControl, 37> kControls = {{
    {kIdLanguageGroup, ControlKind::group, 5, 10, 50, 39, nullptr, 81},
    {kIdFrench, ControlKind::radio, 10, 22, 39, 10, nullptr, 82},
    {kIdEnglish, ControlKind::radio, 10, 32, 39, 10, nullptr, 83},
    {kIdProcessorGroup, ControlKind::group, 60, 10, 130, 39, nullptr, 88},
    {kIdSpeed, ControlKind::edit, 65, 22, 22, 10, nullptr, 0, kAlignRight},
    {kIdSpeedUnit, ControlKind::label, 89, 23, 16, 8, "kHz", 0},
    {kIdSpeedHalve, ControlKind::push, 114, 22, 12, 10, "<<", 0},
    {kIdSpeedDown, ControlKind::push, 126, 22, 12, 10, "<", 0},
    {kIdSpeedNormal, ControlKind::push, 138, 22, 22, 10, "100%", 0},
    {kIdSpeedUp, ControlKind::push, 160, 22, 12, 10, ">", 0},
    {kIdSpeedDouble, ControlKind::push, 172, 22, 12, 10, ">>", 0},
    {kIdStopOnInvalid, ControlKind::check, 65, 36, 120, 10, nullptr, 89},
    {kIdRamGroup, ControlKind::group, 5, 55, 50, 45, "RAM", 0},
    {kIdRam16K, ControlKind::radio, 10, 67, 39, 10, "16K", 0},
    {kIdRam32K, ControlKind::radio, 10, 77, 39, 10, "32K", 0},
    {kIdRam48K, ControlKind::radio, 10, 87, 39, 10, "48K", 0},
    {kIdBasicGroup, ControlKind::group, 5, 105, 50, 35, "BASIC", 0},
    {kIdBasic8K, ControlKind::radio, 10, 117, 39, 10, " 8K", 0},
    {kIdBasic14K, ControlKind::radio, 10, 127, 39, 10, "14K", 0},
    {kIdZoomGroup, ControlKind::group, 60, 55, 130, 65, nullptr, 95},
    {kIdWidthLabel, ControlKind::label, 75, 70, 28, 8, nullptr, 96},
    {kIdZoomWidth, ControlKind::edit, 105, 69, 18, 10, nullptr, 0, kAlignRight},
    {kIdWidthUnit, ControlKind::label, 125, 70, 56, 8, nullptr, 97},
    {kIdHeightLabel, ControlKind::label, 75, 85, 28, 8, nullptr, 98},
    {kIdZoomHeight, ControlKind::edit, 105, 84, 18, 10, nullptr, 0, kAlignRight},
    {kIdHeightUnit, ControlKind::label, 125, 85, 56, 8, nullptr, 99},
    {kIdZoom50, ControlKind::push, 67, 102, 25, 10, " 50%", 0},
    {kIdZoom100, ControlKind::push, 97, 102, 25, 10, "100%", 0},
    {kIdZoom150, ControlKind::push, 127, 102, 25, 10, "150%", 0},
    {kIdZoom200, ControlKind::push, 157, 102, 25, 10, "200%", 0},
    {kIdRestoreDefaults, ControlKind::push, 60, 125, 130, 15, nullptr, 77},
    {kIdKeyboardGroup, ControlKind::group, 5, 145, 185, 25, nullptr, kKeyboardGroupMessage},
    {kIdByCharacter, ControlKind::radio, 10, 157, 80, 10, nullptr, kByCharacterMessage,
     kShrinkToFit},
    {kIdByPosition, ControlKind::radio, 95, 157, 90, 10, nullptr, kByPositionMessage, kShrinkToFit},
    {kIdCancel, ControlKind::push, 5, 175, 55, 15, nullptr, 78},
    {kIdApply, ControlKind::push, 65, 175, 60, 15, nullptr, 76},
    {kIdOk, ControlKind::push, 130, 175, 60, 15, nullptr, 79, kDefaultButton},
}};

// Checks the button of the group that stands for choice (first_id + choice), or none.
void select(QButtonGroup* group, int first_id, int choice) {
    // The ids of a group must follow one another in the order of the choices: choice 1 of the RAM
    // group looks for kIdRam16K + 1. A choice without a button, such as -1, finds nothing and
    // clears the group below.
    if (QAbstractButton* button = group->button(first_id + choice)) {
        button->setChecked(true);
        return;
    }
    // An exclusive group refuses to uncheck its checked button, so the rule is lifted while all
    // are cleared.
    group->setExclusive(false);
    for (QAbstractButton* button : group->buttons()) button->setChecked(false);
    group->setExclusive(true);
}

// The reverse of select: the distance of the checked button from first_id, or -1 when none is
// checked, since checkedId is then -1.
int choice_of(const QButtonGroup* group, int first_id) {
    int id = group->checkedId();
    return id < 0 ? -1 : id - first_id;
}

}  // namespace

SettingsDialog::SettingsDialog(WindowCommands& main_window)
    : QDialog(main_window.main_widget(), Qt::Dialog | Qt::WindowTitleHint |
                                             Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                                             Qt::MSWindowsFixedSizeDialogHint),
      main_window_(main_window) {
    setObjectName(QStringLiteral("zelmorandoptions"));
    setFont(dialog_font());
    DialogUnits units(font());
    language_ = new QButtonGroup(this);
    ram_ = new QButtonGroup(this);
    basic_ = new QButtonGroup(this);
    keyboard_ = new QButtonGroup(this);

    controls_ = build_controls(*this, kControls, units);
    // Just the push buttons act on a click. Radio buttons, the check box and the edit fields keep
    // their state until read_form collects it.
    for (const auto& [id, widget] : controls_.all()) {
        if (auto* button = qobject_cast<QPushButton*>(widget)) {
            connect(button, &QPushButton::clicked, this, [this, id = id] { button_clicked(id); });
        }
    }
    // The pattern takes digits alone, but also no digits at all, so an empty field can still reach
    // read_form.
    for (int id : {kIdSpeed, kIdZoomWidth, kIdZoomHeight}) {
        auto* edit = controls_.as<QLineEdit>(id);
        edit->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
    }
    // The control id doubles as the id within the group; select and choice_of depend on that.
    // Without it the group would hand out ids of its own.
    for (int id : {kIdFrench, kIdEnglish}) {
        language_->addButton(qobject_cast<QAbstractButton*>(control(id)), id);
    }
    for (int id : {kIdRam16K, kIdRam32K, kIdRam48K}) {
        ram_->addButton(qobject_cast<QAbstractButton*>(control(id)), id);
    }
    for (int id : {kIdBasic8K, kIdBasic14K}) {
        basic_->addButton(qobject_cast<QAbstractButton*>(control(id)), id);
    }
    for (int id : {kIdByCharacter, kIdByPosition}) {
        keyboard_->addButton(qobject_cast<QAbstractButton*>(control(id)), id);
    }
    // The user cannot pick 48K, but show_form can still check it, as disabling does not stop
    // setChecked.
    control(kIdRam48K)->setEnabled(false);
    qobject_cast<QLineEdit*>(control(kIdZoomWidth))->setMaxLength(kZoomFieldDigits);
    qobject_cast<QLineEdit*>(control(kIdZoomHeight))->setMaxLength(kZoomFieldDigits);
    // The places grow where the font needs more room than its letters tell.
    units = fit_controls(controls_, kControls, units);
    // The window is sized with the units that fit_controls returned, so that it grows along with
    // its controls; the size is frozen after that.
    units.place_window(*this, main_window.main_widget(), 30, 20, 195, 195);
    setFixedSize(size());

    // A window the user resized by dragging is reflected in the zoom, even if the
    // window is then cancelled.
    main_window_.zoom_from_window();
    // Comes after zoom_from_window, so that the form starts from the zoom the window really has.
    show_form(form_from_settings());
    set_settings_texts();
}

QWidget* SettingsDialog::control(int id) const {
    return controls_[id];
}

// Kept apart from the constructor because Apply runs it again once the language may have changed.
void SettingsDialog::set_settings_texts() {
    setWindowTitle(message(kSettingsCaption));
    set_template_texts(controls_, kControls);
}

// Numbers stay as text here, empty fields included. RAM and BASIC can come out as -1 when no
// button is checked, while language and keyboard fall back to 0 in that case.
SettingsForm SettingsDialog::read_form() const {
    SettingsForm form;
    form.language = language_->checkedId() == kIdEnglish ? 1 : 0;
    form.speed = qobject_cast<QLineEdit*>(control(kIdSpeed))->text().toStdString();
    form.stop_on_invalid = qobject_cast<QCheckBox*>(control(kIdStopOnInvalid))->isChecked();
    form.ram_choice = choice_of(ram_, kIdRam16K);
    form.basic_choice = choice_of(basic_, kIdBasic8K);
    form.zoom_width = qobject_cast<QLineEdit*>(control(kIdZoomWidth))->text().toStdString();
    form.zoom_height = qobject_cast<QLineEdit*>(control(kIdZoomHeight))->text().toStdString();
    form.keyboard_choice = choice_of(keyboard_, kIdByCharacter) == 1 ? 1 : 0;
    return form;
}

// Writes to the controls alone, so it serves both the current settings and the defaults without
// applying anything.
void SettingsDialog::show_form(const SettingsForm& form) {
    select(language_, kIdFrench, form.language);
    qobject_cast<QLineEdit*>(control(kIdSpeed))->setText(QString::fromStdString(form.speed));
    qobject_cast<QCheckBox*>(control(kIdStopOnInvalid))->setChecked(form.stop_on_invalid);
    select(ram_, kIdRam16K, form.ram_choice);
    select(basic_, kIdBasic8K, form.basic_choice);
    qobject_cast<QLineEdit*>(control(kIdZoomWidth))
        ->setText(QString::fromStdString(form.zoom_width));
    qobject_cast<QLineEdit*>(control(kIdZoomHeight))
        ->setText(QString::fromStdString(form.zoom_height));
    select(keyboard_, kIdByCharacter, form.keyboard_choice);
}

void SettingsDialog::button_clicked(int id) {
    switch (id) {
        case kIdSpeedHalve:
        case kIdSpeedDown:
        case kIdSpeedNormal:
        case kIdSpeedUp:
        case kIdSpeedDouble: {
            auto* speed = qobject_cast<QLineEdit*>(control(kIdSpeed));
            // Starts from the number in the field, not from the setting in force, so repeated
            // clicks build on one another before anything is applied.
            int value = read_field_number(speed->text().toStdString());
            speed->setText(QString::number(speed_after_button(id, value)));
            break;
        }
        case kIdZoom50:
        case kIdZoom100:
        case kIdZoom150:
        case kIdZoom200: {
            // One percentage goes into both fields, which gives width and height the same zoom.
            QString percent = QString::number(zoom_button_percent(id));
            qobject_cast<QLineEdit*>(control(kIdZoomWidth))->setText(percent);
            qobject_cast<QLineEdit*>(control(kIdZoomHeight))->setText(percent);
            break;
        }
        // The defaults are just shown; Cancel still leaves the settings as they were.
        case kIdRestoreDefaults: show_form(default_form()); break;
        case kIdCancel: reject(); break;
        case kIdApply:
            apply();
            // The window stays open after Apply, so its own texts must follow a new language. OK
            // closes it and can do without.
            set_settings_texts();
            break;
        case kIdOk:
            apply();
            accept();
            break;
        default: break;
    }
}

// The order matters: the old run settings are noted first, the form is taken over next, and the
// window, keyboard and Qt texts then follow the new values.
void SettingsDialog::apply() {
    // Must be read before take_settings_form, or keep_settings_changed_since would have nothing
    // older to compare with.
    RunSettings before = current_run_settings();
    MachineChoice choice = take_settings_form(read_form());
    main_window_.apply_window_zoom();
    main_window_.apply_keyboard_mode();
    use_language_for_qt_texts(settings.language);
    // RAM and BASIC are held back in choice until the user agrees. Any answer but 1 leaves both as
    // they are and the machine running, while the other settings stay applied.
    if (choice.differs && ask_confirmation(kRebootQuestionMessage, this) == 1) {
        machine_config.ram_setting = choice.ram_setting;
        machine_config.basic_setting = choice.basic_setting;
        // Both sizes are stored before the restart, so that the machine starts with the new pair.
        machine_cold_start();
    }
    // What the user changed here is kept beyond this run, over the command line's.
    keep_settings_changed_since(before);
    update_status_bar();
}

void run_settings_window(WindowCommands& main_window) {
    // exec returns once the dialog is accepted or rejected. The dialog lives on the stack and goes
    // at the end of this function, so it must not be set to delete itself on close.
    SettingsDialog dialog(main_window);
    dialog.exec();
}
