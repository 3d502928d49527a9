// Dialog windows are built from templates: a table of controls, each with its id, its
// place in dialog units and its text, fixed or a message of the catalogue shown in the
// current language. What every template shares is here.
#pragma once

#include <QString>

class QWidget;

// One control of a template. Kind is the dialog's own list of control kinds.
template <typename Kind>
struct DialogControl {
    int id;  // 0 for a label that is never addressed
    Kind kind;
    int x, y, width, height;  // dialog units
    const char* text;         // the template's own text, or nullptr
    int message;              // the catalogue's text, or 0
};

// The template's own text of a control (empty when it has none).
QString fixed_text(const char* text);

// Names a control after its id ("id661"), the name by which the tests find it.
void name_control(QWidget& widget, int id);

// Sets the text of a group box, a button or a label; other controls have none.
void set_control_text(QWidget* widget, const QString& text);
