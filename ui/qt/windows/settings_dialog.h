// The settings window: language, processor speed, stop on invalid codes, RAM, BASIC,
// zoom and how the keyboard types. Nothing is taken over before Apply or OK; a change of RAM or
// BASIC is confirmed and cold-starts the machine.
#pragma once

#include <QDialog>

#include "app/settings_form.h"
#include "ui/qt/common/dialog_template.h"

class WindowCommands;
class QAbstractButton;
class QButtonGroup;
class QLineEdit;

class SettingsDialog : public QDialog {
    Q_OBJECT

  public:
    explicit SettingsDialog(WindowCommands& main_window);

    // The caption and the texts that come from the catalogue, in the current language.
    void set_settings_texts();

    SettingsForm read_form() const;
    void show_form(const SettingsForm& form);

    QWidget* control(int id) const;

  private:
    void button_clicked(int id);
    void apply();

    WindowCommands& main_window_;
    DialogControls controls_;
    QButtonGroup* language_ = nullptr;
    QButtonGroup* ram_ = nullptr;
    QButtonGroup* basic_ = nullptr;
    QButtonGroup* keyboard_ = nullptr;
};

// Runs the settings window modally over the main window.
void run_settings_window(WindowCommands& main_window);
