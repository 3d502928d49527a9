#include "ui/qt/windows/debug_list.h"
#include "core/message_numbers.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>
#include <QStyledItemDelegate>

namespace {

constexpr int kListFontHeight = 14;
constexpr qreal kListCharacterWidth = 8;

// Draws an item's text with the list's tab stops; the style draws everything else
// (background, selection, focus frame).
class TabStopDelegate : public QStyledItemDelegate {
  public:
    TabStopDelegate(QObject* parent, int tab_stop)
        : QStyledItemDelegate(parent), tab_stop_(tab_stop) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem item = option;
        initStyleOption(&item, index);
        QString text = item.text;
        item.text.clear();
        const QWidget* widget = item.widget;
        QStyle* style = widget != nullptr ? widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &item, painter, widget);

        QRect area = style->subElementRect(QStyle::SE_ItemViewItemText, &item, widget);
        QPalette::ColorGroup group =
            item.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
        QPalette::ColorRole role =
            item.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text;
        QTextOption layout(Qt::AlignLeft | Qt::AlignVCenter);
        layout.setWrapMode(QTextOption::NoWrap);
        layout.setTabStopDistance(tab_stop_);
        painter->save();
        painter->setFont(item.font);
        painter->setPen(item.palette.color(group, role));
        painter->drawText(QRectF(area), text, layout);
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QFontMetrics metrics(option.font);
        QString text = index.data(Qt::DisplayRole).toString();
        int width = metrics.size(Qt::TextSingleLine | Qt::TextExpandTabs, text, tab_stop_).width();
        return QSize(width, metrics.height());
    }

  private:
    int tab_stop_;
};

}  // namespace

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
    if (advance > 0) font.setStretch(qBound(50, qRound(100 * kListCharacterWidth / advance), 200));
    return font;
}

DebugList::DebugList(QWidget* parent, int tab_stop, bool vertical_scroll_bar)
    : QListWidget(parent), tab_stop_(tab_stop) {
    setFont(debugger_list_font());
    setItemDelegate(new TabStopDelegate(this, tab_stop));
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setUniformItemSizes(true);
    setTextElideMode(Qt::ElideNone);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(vertical_scroll_bar ? Qt::ScrollBarAsNeeded
                                                   : Qt::ScrollBarAlwaysOff);
}

void DebugList::place(const QRect& rect) {
    int frame = 2 * frameWidth();
    int line = QFontMetrics(font()).height();
    int lines = line > 0 ? (rect.height() - frame) / line : 0;
    QRect placed = rect;
    if (lines > 0) placed.setHeight(frame + lines * line);
    setGeometry(placed);
}

void DebugList::set_lines(const std::vector<std::string>& lines) {
    setUpdatesEnabled(false);
    clear();
    QStringList texts;
    texts.reserve(qsizetype(lines.size()));
    for (const std::string& line : lines) {
        texts << QString::fromLatin1(line.data(), qsizetype(line.size()));
    }
    addItems(texts);
    if (count() > 0) setCurrentRow(0);
    setUpdatesEnabled(true);
}

std::vector<std::string> DebugList::selected_lines() const {
    std::vector<std::string> lines;
    for (int row = 0; row < count(); ++row) {
        const QListWidgetItem* line = item(row);
        if (line->isSelected()) lines.push_back(line->text().toLatin1().toStdString());
    }
    return lines;
}
