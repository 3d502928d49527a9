/*
 * Shows debugger text in rows exactly one font line high, with tab stops in pixels. The list holds
 * the lines unaltered, while its delegate measures and paints them, replacing characters of dump
 * lines only on the way to the screen. Delegate and list take the line height from the same
 * function, which keeps the list's whole-line arithmetic in step with the rows drawn.
 */
#include "ui/qt/windows/debug_list.h"
#include "core/message_numbers.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>
#include <QStyledItemDelegate>
#include <algorithm>

namespace {

constexpr int kListFontHeight = 14;
constexpr qreal kListCharacterWidth = 8;
constexpr QRgb kMarkedGround = 0xFFF4C8C8;

// A line of the font from the top of its tallest letter to the bottom of its lowest
// stroke: some fonts draw "_" below the height they give.
int line_height_of(const QFont& font) {
    QFontMetrics metrics(font);
    // bottom() is the last pixel row below the baseline, hence the + 1. With an ascent of 11, a
    // height of 14 and "_" reaching down to 3, the line is 11 + 3 + 1 = 15 high rather than 14.
    return std::max(metrics.height(),
                    metrics.ascent() + metrics.boundingRect(QLatin1Char('_')).bottom() + 1);
}

// Draws an item's text with the list's tab stops; the style draws everything else
// (background, selection, focus frame).
class TabStopDelegate : public QStyledItemDelegate {
  public:
    TabStopDelegate(QObject* parent, int tab_stop, DebugList::Lines lines)
        : QStyledItemDelegate(parent), tab_stop_(tab_stop), lines_(lines) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem item = option;
        initStyleOption(&item, index);
        QString text = shown(item.text);
        // The text is taken out before the style draws, or it would appear twice, once without the
        // list's tab stops.
        item.text.clear();
        const QWidget* widget = item.widget;
        QStyle* style = widget != nullptr ? widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &item, painter, widget);

        // The style's text margins across, the line's whole height down: a row is exactly
        // one line of the font high, and its descenders (the "_" of a label) need all of it.
        QRect area = style->subElementRect(QStyle::SE_ItemViewItemText, &item, widget);
        area.setTop(option.rect.top());
        area.setBottom(option.rect.bottom());
        QPalette::ColorGroup group =
            item.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
        QPalette::ColorRole role =
            item.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text;
        QTextOption layout(Qt::AlignLeft | Qt::AlignTop);
        layout.setWrapMode(QTextOption::NoWrap);
        layout.setTabStopDistance(tab_stop_);
        painter->save();
        painter->setFont(item.font);
        painter->setPen(item.palette.color(group, role));
        painter->drawText(QRectF(area), text, layout);
        painter->restore();
    }

    // The width is measured with the same tab stops and replacements that paint() uses.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QFontMetrics metrics(option.font);
        QString text = shown(index.data(Qt::DisplayRole).toString());
        int width = metrics.size(Qt::TextSingleLine | Qt::TextExpandTabs, text, tab_stop_).width();
        return QSize(width, line_height_of(option.font));
    }

  private:
    QString shown(const QString& text) const {
        return lines_ == DebugList::Lines::dump ? shown_dump_line(text) : text;
    }
    int tab_stop_;
    DebugList::Lines lines_;
};

}  // namespace

// Works on its own copy, and each replacement is one character for one, so the length stays the
// same.
QString shown_dump_line(QString line) {
    line.replace(QLatin1Char('\t'), QLatin1Char(' '));
    line.replace(QChar(0x7F), QLatin1Char('.'));
    return line;
}

QFont debugger_list_font() {
    QFont font;
    font.setFamilies({QStringLiteral("Courier New"),
                      QFontDatabase::systemFont(QFontDatabase::FixedFont).family()});
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    font.setPixelSize(kListFontHeight);
    font.setWeight(QFont::Normal);
    // The lines are laid out for characters 8 pixels wide; a font that draws them wider
    // or narrower is stretched to that width.
    qreal advance = QFontMetricsF(font).horizontalAdvance(QLatin1Char('0'));
    // A digit 10 pixels wide gives a stretch of 80, one 7 wide gives 114. The result is kept
    // within 50 to 200, and a font reporting no width is left unstretched.
    if (advance > 0) font.setStretch(qBound(50, qRound(100 * kListCharacterWidth / advance), 200));
    return font;
}

DebugList::DebugList(QWidget* parent, int tab_stop, bool vertical_scroll_bar, Lines lines)
    : QListWidget(parent), tab_stop_(tab_stop) {
    setFont(debugger_list_font());
    // The view does not take ownership of a delegate; the parent passed here deletes it with the
    // list.
    setItemDelegate(new TabStopDelegate(this, tab_stop, lines));
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Lets the view measure one row and use its size for the rest, which holds because every row
    // is a single line in the same font.
    setUniformItemSizes(true);
    setTextElideMode(Qt::ElideNone);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(vertical_scroll_bar ? Qt::ScrollBarAsNeeded
                                                   : Qt::ScrollBarAlwaysOff);
}

int DebugList::line_height() const {
    return line_height_of(font());
}

int DebugList::height_for_rows(int rows) const {
    return 2 * frameWidth() + rows * line_height();
}

// Rows beyond the end of marked lose their tint, so an empty vector clears them all. Since
// set_lines() replaces the items and their backgrounds, marks have to be set again after it.
void DebugList::set_marks(const std::vector<bool>& marked) {
    for (int row = 0; row < count(); ++row) {
        bool mark = static_cast<std::size_t>(row) < marked.size() && marked[std::size_t(row)];
        item(row)->setBackground(mark ? QBrush(QColor::fromRgba(kMarkedGround)) : QBrush());
    }
}

// With a height of 100, a frame of 1 on each side and lines of 15, 98 / 15 gives 6 lines and a
// height of 92. If not even one line fits, the rectangle is used as it is.
void DebugList::place(const QRect& rect) {
    int frame = 2 * frameWidth();
    int line = line_height();
    int lines = line > 0 ? (rect.height() - frame) / line : 0;
    QRect placed = rect;
    if (lines > 0) placed.setHeight(frame + lines * line);
    setGeometry(placed);
}

void DebugList::set_lines(const std::vector<std::string>& lines) {
    // Holds back repainting until the list is filled again, so no half-filled state is drawn.
    setUpdatesEnabled(false);
    clear();
    QStringList texts;
    texts.reserve(qsizetype(lines.size()));
    for (const std::string& line : lines) {
        // Latin-1 maps each byte to one character, and the explicit length keeps zero bytes.
        // selected_lines() converts back the same way, so the bytes return unchanged.
        texts << QString::fromLatin1(line.data(), qsizetype(line.size()));
    }
    addItems(texts);
    if (count() > 0) setCurrentRow(0);
    setUpdatesEnabled(true);
}

std::vector<std::string> DebugList::selected_lines() const {
    std::vector<std::string> lines;
    // Going through the rows gives list order, which selectedItems() does not promise.
    for (int row = 0; row < count(); ++row) {
        const QListWidgetItem* line = item(row);
        if (line->isSelected()) lines.push_back(line->text().toLatin1().toStdString());
    }
    return lines;
}
