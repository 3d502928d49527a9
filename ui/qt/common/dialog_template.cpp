/*
 * Turns a table of dialog controls into Qt widgets and adapts their places to the fonts in use.
 * build_controls comes first: it creates, places and registers the widgets. fit_controls then
 * measures those widgets, feeds their needs into the dialog units and places them again with the
 * result, which it returns because it works on its own copy. Controls with id 0 are created but
 * not registered, so the later passes, which find widgets by id, leave them where build_controls
 * put them.
 */
#include "ui/qt/common/dialog_template.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionGroupBox>

#include "ui/qt/common/dialog_units.h"
#include "ui/qt/common/message_boxes.h"

namespace {

// The smallest font a text may be shrunk to, against the window's own.
constexpr double kSmallestFontScale = 0.75;
constexpr double kFontStep = 0.5;

// Right alignment is tested first, so it wins if both bits are set.
Qt::Alignment horizontal_alignment(unsigned style) {
    if (style & kAlignRight) return Qt::AlignRight;
    if (style & kAlignCentre) return Qt::AlignHCenter;
    return Qt::AlignLeft;
}

// The new widget belongs to parent, which deletes it. An edit ignores the text, and a list gives
// nullptr because only the caller's make_list can build one.
QWidget* make_control(const DialogControl& control, const QString& text, QWidget* parent) {
    switch (control.kind) {
        case ControlKind::group: {
            auto* group = new QGroupBox(text, parent);
            if (control.style & kAlignCentre) group->setAlignment(Qt::AlignHCenter);
            return group;
        }
        case ControlKind::push: {
            auto* button = new QPushButton(text, parent);
            if (control.style & kDefaultButton) button->setDefault(true);
            return button;
        }
        case ControlKind::radio: return new QRadioButton(text, parent);
        case ControlKind::check: return new QCheckBox(text, parent);
        case ControlKind::label: {
            auto* label = new QLabel(text, parent);
            label->setAlignment(horizontal_alignment(control.style) |
                                (control.style & kAlignTop ? Qt::AlignTop : Qt::AlignVCenter));
            if (control.style & kWrapped) {
                label->setWordWrap(true);
                // Plain text keeps a message containing tag-like characters from being taken as
                // rich text, which QLabel otherwise detects by itself.
                label->setTextFormat(Qt::PlainText);
            }
            return label;
        }
        case ControlKind::edit: {
            auto* edit = new QLineEdit(parent);
            if (control.style & kAlignRight) edit->setAlignment(Qt::AlignRight);
            edit->setReadOnly((control.style & kReadOnly) != 0);
            return edit;
        }
        case ControlKind::list: return nullptr;
    }
    return nullptr;
}

// Room a push button needs beside its text, and an edit or button above and below it.
constexpr int kButtonTextMargin = 4;
constexpr int kLineMargin = 2;
// Room a group's title needs beside it, for the frame's corners.
constexpr int kGroupTitleMargin = 12;

// The frame of a group box inside its title, relative to the box.
QRect group_contents(QGroupBox& group) {
    // QGroupBox keeps its own option setup protected, so the fields the style needs are filled in
    // here. The result depends on the box's current size.
    QStyleOptionGroupBox option;
    option.initFrom(&group);
    option.text = group.title();
    option.lineWidth = 1;
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    option.textAlignment = group.alignment();
    return group.style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxContents,
                                         &group);
}

// Membership is decided by the centre, so a control slightly overlapping the frame still counts.
// The right and bottom edges are excluded: with x 10 and width 5 the centre is 12, which is
// outside a group spanning 0 to 12 but inside one starting at 12.
bool centre_inside(const DialogControl& control, const DialogControl& group) {
    int cx = control.x + control.width / 2;
    int cy = control.y + control.height / 2;
    return cx >= group.x && cx < group.x + group.width && cy >= group.y &&
           cy < group.y + group.height;
}

// What one control needs of the units: its text across and down.
void fit_control(const DialogControl& control, QWidget& widget, DialogUnits& units) {
    QFontMetrics metrics(widget.font());
    const int left = control.x;
    const int right = control.x + control.width;
    const int top = control.y;
    const int bottom = control.y + control.height;
    // The order of the casts matters: a QPushButton is also a QAbstractButton, so it must be
    // tested before the general button branch that serves radio buttons and check boxes.
    if (auto* group = qobject_cast<QGroupBox*>(&widget)) {
        units.fit_across(left, right,
                         metrics.horizontalAdvance(group->title()) + kGroupTitleMargin);
    } else if (auto* push = qobject_cast<QPushButton*>(&widget)) {
        // The ampersand marks the shortcut letter and takes no room on the button; text() returns
        // a copy, so the button keeps its mark.
        QString text = push->text().remove(QLatin1Char('&'));
        units.fit_across(left, right, metrics.horizontalAdvance(text) + kButtonTextMargin);
        units.fit_down(top, bottom, metrics.height() + kLineMargin);
    } else if (auto* button = qobject_cast<QAbstractButton*>(&widget)) {
        // The size hint includes the indicator and its spacing, which the text width alone would
        // miss.
        units.fit_across(left, right, button->sizeHint().width());
        units.fit_down(top, bottom, metrics.height());
    } else if (auto* label = qobject_cast<QLabel*>(&widget)) {
        // A wrapped label can break its lines to suit its width, so it asks for no width, only for
        // the height of one line.
        if (!label->wordWrap() && !label->text().isEmpty()) {
            units.fit_across(left, right, label->sizeHint().width());
        }
        units.fit_down(top, bottom, metrics.height());
    } else if (qobject_cast<QLineEdit*>(&widget) != nullptr) {
        units.fit_down(top, bottom, metrics.height() + kLineMargin);
    } else if (auto* list = qobject_cast<QListWidget*>(&widget)) {
        // An empty list has no row to measure, so the font's line spacing stands in for one; the
        // frame counts at both top and bottom.
        int row = list->count() > 0 ? list->sizeHintForRow(0) : metrics.lineSpacing();
        units.fit_down(top, bottom, row + 2 * list->frameWidth());
    }
}

// What a group needs of the units: room for its frame and title around its controls.
void fit_group(const DialogControl& group, QGroupBox& box, const DialogControl& control,
               DialogUnits& units) {
    QRect contents = group_contents(box);
    // Each call concerns the gap between an edge of the group and the same edge of the control,
    // which has to hold the frame or title in pixels.
    units.fit_down(group.y, control.y, contents.top());
    // QRect::bottom() is the last row inside the rectangle, hence the extra 1: in a box 100 high
    // whose contents end at row 95, rows 96 to 99 remain, and 100 - 95 - 1 gives 4. The right edge
    // below works likewise.
    units.fit_down(control.y + control.height, group.y + group.height,
                   box.height() - contents.bottom() - 1);
    units.fit_across(group.x, control.x, contents.left());
    units.fit_across(control.x + control.width, group.x + group.width,
                     box.width() - contents.right() - 1);
}

void place_controls(const DialogControls& controls, std::span<const DialogControl> table,
                    const DialogUnits& units) {
    for (const DialogControl& control : table) {
        if (QWidget* widget = controls[control.id]; widget != nullptr && control.id != 0) {
            widget->setGeometry(units.rect(control.x, control.y, control.width, control.height));
        }
    }
}

// Whether the control shows its whole text at its size.
bool text_fits(const QWidget& widget) {
    // A wrapped label is judged by the height its text takes at the present width; other widgets,
    // unwrapped labels included, are judged by width alone.
    if (auto* label = qobject_cast<const QLabel*>(&widget)) {
        if (label->wordWrap()) return label->heightForWidth(label->width()) <= label->height();
    }
    return widget.sizeHint().width() <= widget.width();
}

}  // namespace

// An unknown id gives nullptr rather than an error, so callers must check the result or pass it to
// something that accepts null, as set_control_text does.
QWidget* DialogControls::operator[](int id) const {
    auto found = widgets_.find(id);
    return found == widgets_.end() ? nullptr : found->second;
}

DialogControls build_controls(
    QWidget& parent, std::span<const DialogControl> table, const DialogUnits& units,
    const std::function<QWidget*(const DialogControl&, const QRect& place)>& make_list) {
    DialogControls controls;
    for (const DialogControl& control : table) {
        QRect place = units.rect(control.x, control.y, control.width, control.height);
        // A message number takes precedence over the fixed text; 0 means that there is none.
        QString text = control.message != 0 ? message(control.message) : fixed_text(control.text);
        // Without a make_list function a list falls through to make_control, which returns
        // nullptr, and the control is skipped.
        QWidget* widget = control.kind == ControlKind::list && make_list
                              ? make_list(control, place)
                              : make_control(control, text, &parent);
        if (widget == nullptr) continue;
        // A list is not placed here because make_list already received its place.
        if (control.kind != ControlKind::list) widget->setGeometry(place);
        if (control.id != 0) {
            name_control(*widget, control.id);
            controls.add(control.id, widget);
        }
        // Shrinking must follow setGeometry, since the text is compared with the widget's actual
        // size.
        if (control.style & kShrinkToFit) fit_text(*widget);
    }
    return controls;
}

DialogUnits fit_controls(const DialogControls& controls, std::span<const DialogControl> table,
                         DialogUnits units) {
    // The needs are measured at the place each control has: a second round settles what
    // the first one's larger places change (a group's frame, a list's rows).
    for (int round = 0; round < 2; ++round) {
        for (const DialogControl& control : table) {
            QWidget* widget = control.id != 0 ? controls[control.id] : nullptr;
            if (widget == nullptr) continue;
            fit_control(control, *widget, units);
            if (control.kind != ControlKind::group) continue;
            auto* box = qobject_cast<QGroupBox*>(widget);
            // Only controls that are not groups themselves are considered, so a group nested in
            // another one puts no demand on the outer frame.
            for (const DialogControl& inside : table) {
                if (&inside != &control && inside.kind != ControlKind::group &&
                    centre_inside(inside, control)) {
                    fit_group(control, *box, inside, units);
                }
            }
        }
        // Placing at the end of each round gives the next one real sizes to measure, as
        // group_contents and fit_group read the box's current width and height.
        place_controls(controls, table, units);
    }
    // Fonts are shrunk only after the final placement, for texts that the fitted units still leave
    // too little room.
    for (const DialogControl& control : table) {
        QWidget* widget = control.id != 0 ? controls[control.id] : nullptr;
        if (widget != nullptr && (control.style & kShrinkToFit)) fit_text(*widget);
    }
    return units;
}

QString fixed_text(const char* text) {
    // A null pointer becomes an empty string, so table entries without a text are allowed.
    return text != nullptr ? QString::fromLatin1(text) : QString();
}

void name_control(QWidget& widget, int id) {
    // The object name lets a control be found by its number: id 12 becomes "id12".
    widget.setObjectName(QStringLiteral("id%1").arg(id));
}

// Edits and lists are left alone, and a null widget does nothing because qobject_cast of null is
// null.
void set_control_text(QWidget* widget, const QString& text) {
    if (auto* group = qobject_cast<QGroupBox*>(widget)) {
        group->setTitle(text);
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        button->setText(text);
    } else if (auto* label = qobject_cast<QLabel*>(widget)) {
        label->setText(text);
    }
}

// Looks the messages up again and replaces only texts that come from a message number; fixed texts
// stay. Nothing is measured or moved here, so longer texts get more room only through another
// fit_controls call.
void set_template_texts(const DialogControls& controls, std::span<const DialogControl> table) {
    for (const DialogControl& control : table) {
        if (control.message != 0 && control.id != 0) {
            set_control_text(controls[control.id], message(control.message));
        }
    }
}

void fit_text(QWidget& widget) {
    QFont font = widget.font();
    // pointSizeF() returns -1 for a font whose size was set in pixels.
    if (font.pointSizeF() <= 0) return;  // a font sized in pixels is left as it is
    double smallest = font.pointSizeF() * kSmallestFontScale;
    // The next size is checked before it is applied, so the font never drops below the limit. From
    // 8 points the limit is 6, reached through 7.5, 7 and 6.5; from 9 points it is 6.75, so the
    // loop stops at 7. A text still too wide there stays at that size.
    while (!text_fits(widget) && font.pointSizeF() - kFontStep >= smallest) {
        font.setPointSizeF(font.pointSizeF() - kFontStep);
        widget.setFont(font);
    }
}
