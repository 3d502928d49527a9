// The message boxes built on the catalogue. Each opens over the window it belongs to,
// its owner (with none, where the platform puts it); the main window goes on under
// them (the machine keeps running unless it is paused).
#pragma once

#include <QMessageBox>
#include <QString>

// Message n in the current language.
QString message(int n);

// Shows a box and waits for it to be closed. Returns the button chosen.
QMessageBox::StandardButton run_box(QMessageBox::Icon icon, const QString& caption,
                                    const QString& text, QMessageBox::StandardButtons buttons,
                                    bool topmost, QWidget* owner = nullptr);

// Asks message n with OK and Cancel (caption message 12), the machine paused meanwhile.
// 1 for OK, 2 for Cancel or a closed box.
int ask_confirmation(int n, QWidget* owner = nullptr);

// The clipboard could not be opened (message 145).
void show_clipboard_error(QWidget* owner = nullptr);
