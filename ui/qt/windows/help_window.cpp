/*
 * Fills one list with the lines of a help text and keeps that list as large as the window. The
 * text is chosen once, at construction, from the mode and the current language, so a later change
 * of language does not reach a window that is already open.
 */
#include "ui/qt/windows/help_window.h"

#include <QListWidget>

#include "app/extra_settings.h"
#include "app/help_texts.h"
#include "app/settings.h"
#include "board/machine_config.h"
#include "core/message_numbers.h"
#include "ui/qt/common/dialog_font.h"
#include "ui/qt/common/dialog_units.h"
#include "ui/qt/common/message_boxes.h"

HelpWindow::HelpWindow(QWidget* owner, int mode) : QWidget(owner, Qt::Window) {
    setObjectName(QStringLiteral("zelmorandhelp"));
    setFont(dialog_font());
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(message(kHelpCaption));

    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("id800"));
    list_->setSelectionMode(QAbstractItemView::NoSelection);
    list_->setFocusPolicy(Qt::NoFocus);
    list_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->setTextElideMode(Qt::ElideNone);

    // Any mode other than kKeyboardHelp shows the general help in the dialog font.
    std::string_view text = general_help_text(settings.language);
    if (mode == kKeyboardHelp) {
        list_->setFont(fixed_list_font());
        text = keyboard_help_text(extra_settings.keyboard, settings.language);
    }
    for (const std::string& entry : help_list_entries(text)) {
        list_->addItem(QString::fromUtf8(entry.data(), qsizetype(entry.size())));
    }

    DialogUnits units(font());
    units.place_window(*this, owner, 20, 10, 290, 219);
}

void HelpWindow::resizeEvent(QResizeEvent*) {
    // The list has no layout to follow, so without this it would keep its old size.
    list_->setGeometry(rect());
}
