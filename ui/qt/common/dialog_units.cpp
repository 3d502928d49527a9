/*
 * Turns dialog units into pixels from two base measures, taken once from a font and afterwards
 * only grown. The conversions all go through one rounding helper, and the fit calls raise a base
 * until a span is wide or tall enough, so places computed earlier must be computed again.
 */
#include "ui/qt/common/dialog_units.h"

#include <QFontMetrics>
#include <QWidget>

namespace {

// Rounded units * base / divisor.
int scale(int units, int base, int divisor) {
    // Doubling keeps the half: 2 units at base 11 over 4 give 11, then (11 + 1) / 2 = 6; -2 units
    // give -6.
    long long scaled = static_cast<long long>(units) * base * 2 / divisor;
    return static_cast<int>((scaled + (scaled >= 0 ? 1 : -1)) / 2);
}

}  // namespace

DialogUnits::DialogUnits(const QFont& font) {
    QFontMetrics metrics(font);
    static const QString kAlphabet =
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    // Dividing 52 letters' width by 26 gives twice the average, halved with rounding: 370 gives
    // 14, then 7.
    base_x_ = (metrics.horizontalAdvance(kAlphabet) / 26 + 1) / 2;
    base_y_ = metrics.height();
}

int DialogUnits::x(int units) const {
    return scale(units, base_x_, 4);
}
int DialogUnits::y(int units) const {
    return scale(units, base_y_, 8);
}

QRect DialogUnits::rect(int x, int y, int width, int height) const {
    // Both edges rounded on their own: controls that touch in dialog units touch in
    // pixels too, never overlapping by a rounded pixel.
    int left = this->x(x);
    int top = this->y(y);
    return QRect(left, top, this->x(x + width) - left, this->y(y + height) - top);
}

QSize DialogUnits::size(int width, int height) const {
    return QSize(x(width), y(height));
}

void DialogUnits::place_window(QWidget& window, QWidget* owner, int x, int y, int width,
                               int height) const {
    window.resize(size(width, height));
    QPoint origin = owner != nullptr ? owner->mapToGlobal(QPoint(0, 0)) : QPoint(0, 0);
    window.move(origin + QPoint(this->x(x), this->y(y)));
}

void DialogUnits::fit_across(int from, int to, int pixels) {
    // An empty span stays at 0 pixels however large the base, so the loop would not end.
    if (to <= from) return;
    while (x(to) - x(from) < pixels) ++base_x_;
}

void DialogUnits::fit_down(int from, int to, int pixels) {
    if (to <= from) return;
    while (y(to) - y(from) < pixels) ++base_y_;
}
