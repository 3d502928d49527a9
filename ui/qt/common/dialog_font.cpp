/*
 * Chooses fonts by looking for installed families first, because Qt would otherwise substitute
 * another font without saying so. Each family is looked up on the first call that needs it and
 * then kept, so the application object must exist by then and fonts installed later are not
 * noticed. An override set through use_dialog_font is consulted on every dialog_font call, but
 * fonts already handed out are copies and do not follow it. The list font ignores the override.
 */
#include "ui/qt/common/dialog_font.h"

#include <QFontDatabase>
#include <QStringList>
#include <optional>

namespace {

constexpr int kDialogPointSize = 8;
constexpr int kListPixelSize = 14;

// A static inside a function is built on first use, so no initialisation order between source
// files matters; an empty optional means that no override is set.
std::optional<QFont>& chosen_dialog_font() {
    static std::optional<QFont> font;
    return font;
}

// The first of the families that is installed, else the fallback's own.
QString present_family(const QStringList& wanted, const QFont& fallback) {
    const QStringList installed = QFontDatabase::families();
    for (const QString& family : wanted) {
        if (installed.contains(family, Qt::CaseInsensitive)) return family;
    }
    return fallback.family();
}

}  // namespace

QFont dialog_font() {
    if (chosen_dialog_font()) return *chosen_dialog_font();
    static const QString family =
        present_family({QStringLiteral("MS Sans Serif"), QStringLiteral("Microsoft Sans Serif"),
                        QStringLiteral("DejaVu Sans")},
                       QFontDatabase::systemFont(QFontDatabase::GeneralFont));
    QFont font(family);
    font.setPointSize(kDialogPointSize);
    return font;
}

QFont fixed_list_font() {
    static const QString family =
        present_family({QStringLiteral("Courier New"), QStringLiteral("DejaVu Sans Mono")},
                       QFontDatabase::systemFont(QFontDatabase::FixedFont));
    QFont font(family);
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    // A size in pixels does not follow the screen's resolution; it also leaves the point size
    // unset, which makes fit_text pass over widgets using this font.
    font.setPixelSize(kListPixelSize);
    font.setWeight(QFont::Normal);
    font.setItalic(false);
    font.setUnderline(false);
    font.setStrikeOut(false);
    return font;
}

void use_dialog_font(const QFont& font) {
    // QFont() stands for the application's default font, so passing a font equal to that one
    // clears the override too.
    if (font == QFont()) {
        chosen_dialog_font().reset();
    } else {
        chosen_dialog_font() = font;
    }
}
