/*
 * Shows the execution history as a list whose text is made on demand. The model holds references
 * to the ring and the symbol table, which must outlive it, and copies just the number of records.
 * The view's refresh first resets the model and then moves to the newest line. Between two
 * refreshes the row count stands still even if the ring moves on, so refresh has to follow a
 * change of the ring.
 */
#include "ui/qt/windows/history_view.h"

#include "debugger/history.h"
#include "ui/qt/windows/debug_list.h"

HistoryModel::HistoryModel(QObject* parent, const History& history, const SymbolTable& symbols)
    : QAbstractListModel(parent), history_(history), symbols_(symbols) {}

int HistoryModel::rowCount(const QModelIndex& parent) const {
    // A flat list: rows have no children, so a valid parent gets 0.
    return parent.isValid() ? 0 : rows_;
}

std::string HistoryModel::line(int row) const {
    // Rows outside the last refreshed count give an empty string and never reach the ring.
    if (row < 0 || row >= rows_) return {};
    const HistoryRecord& record = history_at(history_, static_cast<std::size_t>(row));
    char text[kTraceLineCapacity];
    int length =
        format_trace_line(text, record.address, record.instruction, record.after, &symbols_);
    return std::string(text, static_cast<std::size_t>(length));
}

QVariant HistoryModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid()) return {};
    std::string text = line(index.row());
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

void HistoryModel::refresh() {
    beginResetModel();
    rows_ = static_cast<int>(history_.count);
    endResetModel();
}

HistoryView::HistoryView(QWidget* parent, const History& history, const SymbolTable& symbols)
    : QListView(parent), model_(new HistoryModel(this, history, symbols)) {
    setFont(debugger_list_font());
    setModel(model_);
    // With equal heights the view need not measure each line, which would format the whole
    // history.
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setTextElideMode(Qt::ElideNone);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

void HistoryView::refresh() {
    model_->refresh();
    // The model reset dropped the current row, so it is set anew; with 250 records it becomes row
    // 249. An empty history has no row to go to.
    if (model_->rowCount() > 0) {
        QModelIndex last = model_->index(model_->rowCount() - 1);
        setCurrentIndex(last);
        scrollTo(last, QAbstractItemView::PositionAtBottom);
    }
}

std::vector<std::string> HistoryView::selected_lines() const {
    QModelIndexList rows = selectionModel()->selectedRows();
    // The selection model gives rows in no promised order; sorting by row restores the order of
    // execution.
    std::sort(rows.begin(), rows.end());
    std::vector<std::string> lines;
    for (const QModelIndex& row : rows) lines.push_back(model_->line(row.row()));
    return lines;
}

int HistoryView::count() const {
    return model_->rowCount();
}
