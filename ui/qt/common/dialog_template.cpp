#include "ui/qt/common/dialog_template.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "ui/qt/common/dialog_units.h"
#include "ui/qt/common/message_boxes.h"

namespace {

// The smallest font a text may be shrunk to, against the window's own.
constexpr double kSmallestFontScale = 0.75;
constexpr double kFontStep = 0.5;

Qt::Alignment horizontal_alignment(unsigned style) {
    if (style & kAlignRight) return Qt::AlignRight;
    if (style & kAlignCentre) return Qt::AlignHCenter;
    return Qt::AlignLeft;
}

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

// Whether the control shows its whole text at its size.
bool text_fits(const QWidget& widget) {
    if (auto* label = qobject_cast<const QLabel*>(&widget)) {
        if (label->wordWrap()) return label->heightForWidth(label->width()) <= label->height();
    }
    return widget.sizeHint().width() <= widget.width();
}

}  // namespace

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
        QString text = control.message != 0 ? message(control.message) : fixed_text(control.text);
        QWidget* widget = control.kind == ControlKind::list && make_list
                              ? make_list(control, place)
                              : make_control(control, text, &parent);
        if (widget == nullptr) continue;
        if (control.kind != ControlKind::list) widget->setGeometry(place);
        if (control.id != 0) {
            name_control(*widget, control.id);
            controls.add(control.id, widget);
        }
        if (control.style & kShrinkToFit) fit_text(*widget);
    }
    return controls;
}

QString fixed_text(const char* text) {
    return text != nullptr ? QString::fromLatin1(text) : QString();
}

void name_control(QWidget& widget, int id) {
    widget.setObjectName(QStringLiteral("id%1").arg(id));
}

void set_control_text(QWidget* widget, const QString& text) {
    if (auto* group = qobject_cast<QGroupBox*>(widget)) {
        group->setTitle(text);
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        button->setText(text);
    } else if (auto* label = qobject_cast<QLabel*>(widget)) {
        label->setText(text);
    }
}

void set_template_texts(const DialogControls& controls, std::span<const DialogControl> table) {
    for (const DialogControl& control : table) {
        if (control.message != 0 && control.id != 0) {
            set_control_text(controls[control.id], message(control.message));
        }
    }
}

void fit_text(QWidget& widget) {
    QFont font = widget.font();
    if (font.pointSizeF() <= 0) return;  // a font sized in pixels is left as it is
    double smallest = font.pointSizeF() * kSmallestFontScale;
    while (!text_fits(widget) && font.pointSizeF() - kFontStep >= smallest) {
        font.setPointSizeF(font.pointSizeF() - kFontStep);
        widget.setFont(font);
    }
}
