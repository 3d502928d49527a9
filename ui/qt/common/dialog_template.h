// Dialog windows are built from templates: a table of controls, each with its id, its
// place in dialog units and its text, fixed or a message of the catalogue shown in the
// current language. This is what every template shares and the one factory that turns
// a table into widgets.
#pragma once

#include <QRect>
#include <QString>
#include <functional>
#include <map>
#include <span>

class DialogUnits;
class QWidget;

enum class ControlKind { group, push, radio, check, label, edit, list };

// How a control shows itself beyond its kind; the bits combine.
enum ControlStyle : unsigned {
    kStylePlain = 0,
    kAlignRight = 1,      // labels and edits: text to the right
    kAlignCentre = 2,     // labels and group titles: centred
    kReadOnly = 4,        // edits that only show
    kScrolled = 8,        // lists: a vertical scroll bar
    kDefaultButton = 16,  // push buttons: Enter presses it
    kWrapped = 32,        // labels: plain text whose words wrap
    kShrinkToFit = 64,    // a text too long for its place is shown a little smaller
    kAlignTop = 128,      // labels: text at the top of the place (else centred)
};

// One control of a template.
struct DialogControl {
    int id;  // 0 for a label that is never addressed
    ControlKind kind;
    int x, y, width, height;  // dialog units
    const char* text;         // the template's own text, or nullptr
    int message;              // the catalogue's text, or 0
    unsigned style = kStylePlain;
};

// The widgets of a built template, by control id.
class DialogControls {
  public:
    QWidget* operator[](int id) const;
    template <typename Widget>
    Widget* as(int id) const {
        return qobject_cast<Widget*>((*this)[id]);
    }
    void add(int id, QWidget* widget) { widgets_[id] = widget; }
    const std::map<int, QWidget*>& all() const { return widgets_; }

  private:
    std::map<int, QWidget*> widgets_;
};

// Makes every control of the table in parent, in table order (the order of Tab): its
// widget with its text (the catalogue's in the current language, else the fixed one),
// its id as object name and its place. Lists are made by make_list, which may place
// them itself (it gets the place in pixels).
DialogControls build_controls(
    QWidget& parent, std::span<const DialogControl> table, const DialogUnits& units,
    const std::function<QWidget*(const DialogControl&, const QRect& place)>& make_list = {});

// Grows the units until, on the built controls, every text shows whole in its place,
// the controls within a group lie inside its frame and each list shows a whole row;
// then places every control again with them. The window is to be placed with the units
// returned.
DialogUnits fit_controls(const DialogControls& controls, std::span<const DialogControl> table,
                         DialogUnits units);

// The template's own text of a control (empty when it has none).
QString fixed_text(const char* text);

// Names a control after its id ("id661"), the name by which the tests find it.
void name_control(QWidget& widget, int id);

// Sets the text of a group box, a button or a label; other controls have none.
void set_control_text(QWidget* widget, const QString& text);

// Sets the catalogue texts of every control of the table that has one, in the current
// language.
void set_template_texts(const DialogControls& controls, std::span<const DialogControl> table);

// The template's places were made for a narrower font than many desktops use: a text
// that does not fit its place is shown a little smaller rather than cut.
void fit_text(QWidget& widget);
