/*
 * Small helpers shared by the dialogs, which turn template text into a QString, name widgets and
 * set a text according to the widget's real Qt class.
 */
#include "shell/qt/dialog_template.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>

QString fixed_text(const char* text) {
    return text != nullptr ? QString::fromLatin1(text) : QString();
}

void name_control(QWidget& widget, int id) {
    widget.setObjectName(QStringLiteral("id%1").arg(id));
}

void set_control_text(QWidget* widget, const QString& text) {
    // A null widget fails all three casts and is ignored.
    if (auto* group = qobject_cast<QGroupBox*>(widget)) {
        group->setTitle(text);
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        button->setText(text);
    } else if (auto* label = qobject_cast<QLabel*>(widget)) {
        label->setText(text);
    }
}
