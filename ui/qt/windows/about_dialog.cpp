/*
 * Builds the about box from catalogue texts at fixed places and runs it until it is closed. Places
 * are given in dialog units, which are converted with the dialog's own font.
 */
#include "ui/qt/windows/about_dialog.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include "app/message_catalogue.h"
#include "app/version.h"
#include "core/message_numbers.h"
#include "ui/qt/common/dialog_font.h"
#include "ui/qt/common/dialog_units.h"
#include "ui/qt/common/message_boxes.h"

namespace {

constexpr int kVersionLine = 2;
constexpr int kDescription = 3;
constexpr int kCredit = 4;
constexpr int kLicence = 6;

QLabel* add_label(QWidget* parent, int id, QRect place, Qt::Alignment alignment,
                  const QString& text) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QStringLiteral("id%1").arg(id));
    label->setGeometry(place);
    // Callers choose only the horizontal alignment; wrapped text starts at the top of its
    // rectangle.
    label->setAlignment(alignment | Qt::AlignTop);
    label->setWordWrap(true);
    return label;
}

QGroupBox* add_group(QWidget* parent, int id, QRect place, const QString& title) {
    auto* group = new QGroupBox(title, parent);
    group->setObjectName(QStringLiteral("id%1").arg(id));
    group->setGeometry(place);
    return group;
}

}  // namespace

AboutDialog::AboutDialog(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName(QStringLiteral("zelmorandabout"));
    // The font must be set before DialogUnits is made from it, or the places would be worked out
    // for another font.
    setFont(dialog_font());
    DialogUnits units(font());
    setWindowTitle(message(kAboutCaption));
    // version_text must be filled by now; start_program does so before init_settings can open this
    // box. The labels are siblings of the groups, so both count from the dialog's corner: label
    // 705 spans 82 to 157 down, within group 704's 70 to 160.
    add_group(this, 700, units.rect(5, 5, 270, 62),
              QString::fromUtf8(fill_message(message_text(kVersionLine), version_text)));
    add_label(this, 702, units.rect(10, 20, 260, 10), Qt::AlignHCenter, message(kDescription));
    add_label(this, 703, units.rect(10, 35, 260, 25), Qt::AlignHCenter, message(kCredit));
    add_group(this, 704, units.rect(5, 70, 270, 90), message(kLicenceTitle));
    add_label(this, 705, units.rect(10, 82, 260, 75), Qt::AlignLeft, message(kLicence));
    auto* ok = new QPushButton(QStringLiteral("&OK"), this);
    ok->setObjectName(QStringLiteral("id1"));
    ok->setGeometry(units.rect(115, 165, 50, 15));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    units.place_window(*this, owner, 30, 20, 280, 185);
    // Fixes the size the dialog has at this point, so it has to come last.
    setFixedSize(size());
}

void run_about_box(QWidget* owner) {
    AboutDialog box(owner);
    box.exec();
}
