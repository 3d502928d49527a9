/*
 * Puts catalogue messages into modal boxes: every box goes through run_box, which builds it on the
 * stack and blocks in exec until it is answered.
 */
#include "ui/qt/common/message_boxes.h"

#include "app/message_catalogue.h"
#include "core/host.h"
#include "core/message_numbers.h"

QString message(int n) {
    return QString::fromUtf8(message_text(n));
}

QMessageBox::StandardButton run_box(QMessageBox::Icon icon, const QString& caption,
                                    const QString& text, QMessageBox::StandardButtons buttons,
                                    bool topmost, QWidget* owner) {
    QMessageBox box(icon, caption, text, buttons, owner);
    if (topmost) box.setWindowFlag(Qt::WindowStaysOnTopHint);
    int chosen = box.exec();
    return static_cast<QMessageBox::StandardButton>(chosen);
}

int ask_confirmation(int n, QWidget* owner) {
    // The earlier state is put back after the answer instead of simply resuming, so a machine that
    // was already paused stays paused.
    int was_paused = is_paused();
    set_pause(1);
    QMessageBox::StandardButton chosen =
        run_box(QMessageBox::Warning, message(kConfirmationCaption), message(n),
                QMessageBox::Ok | QMessageBox::Cancel, true, owner);
    set_pause(was_paused);
    // Anything but OK, a failure of the box included, counts as 2.
    return chosen == QMessageBox::Ok ? 1 : 2;
}

void show_clipboard_error(QWidget* owner) {
    run_box(QMessageBox::NoIcon, message(kWarningCaption), message(kClipboardErrorMessage),
            QMessageBox::Ok, false, owner);
}
