#include "ui/qt/common/clipboard_typing.h"

#include <QMimeData>

#include "app/simulation_panel.h"
#include "ui/qt/common/message_boxes.h"

void type_clipboard(const QMimeData* clipboard, QWidget* owner) {
    if (clipboard == nullptr) {
        simulate_clipboard_text({});  // the previous text is released all the same
        show_clipboard_error(owner);
        return;
    }
    // Composed characters, so that a letter and its accent make one byte.
    QString text = clipboard->hasText() ? clipboard->text() : QString();
    simulate_clipboard_text(text.normalized(QString::NormalizationForm_C).toStdU16String());
}
