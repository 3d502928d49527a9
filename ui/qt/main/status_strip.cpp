/*
 * Splits the strip's width among four framed labels without using a layout. The labels are made
 * once and live as long as the strip. After that the setters change only their texts, and each
 * resize recomputes their places.
 */
#include "ui/qt/main/status_strip.h"

#include <QFontMetrics>

#include "app/status_bar_text.h"

namespace {

constexpr int kVerticalPadding = 6;

}  // namespace

StatusStrip::StatusStrip(QWidget* parent) : QWidget(parent) {
    for (std::size_t n = 0; n < parts_.size(); ++n) {
        auto* label = new QLabel(this);
        label->setObjectName(QStringLiteral("status_part%1").arg(n));
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        label->setIndent(3);
        parts_[n] = label;
    }
}

void StatusStrip::set_texts(const std::array<std::string, 3>& texts) {
    for (std::size_t n = 0; n < texts.size(); ++n) {
        QString text = QString::fromLocal8Bit(texts[n].c_str());
        // Unchanged text is left alone, so frequent updates cause no needless work.
        if (parts_[n]->text() != text) parts_[n]->setText(text);
    }
}

void StatusStrip::set_warp_text(const QString& text) {
    parts_[3]->setText(text);
}

QSize StatusStrip::sizeHint() const {
    return QSize(kStatusBarEdges.back(), fontMetrics().height() + kVerticalPadding);
}

QSize StatusStrip::minimumSizeHint() const {
    return QSize(0, sizeHint().height());
}

void StatusStrip::resizeEvent(QResizeEvent*) {
    int left = 0;
    for (std::size_t n = 0; n < parts_.size(); ++n) {
        // The part without an edge of its own ends at width(). If the strip is only 300 wide, it
        // would start at 430, and the max makes its width 0 instead of -130.
        int right = n < kStatusBarEdges.size() ? kStatusBarEdges[n] : width();
        parts_[n]->setGeometry(left, 0, std::max(0, right - left), height());
        left = right;
    }
}
