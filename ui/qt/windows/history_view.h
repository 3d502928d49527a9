// The debugger's history list: the instructions the last runs executed, oldest first,
// as the trace file shows them. Up to 100,000 lines, so the lines are made only when
// they are drawn, from the history ring.
#pragma once

#include <QAbstractListModel>
#include <QListView>
#include <string>
#include <vector>

struct History;
struct SymbolTable;

class HistoryModel : public QAbstractListModel {
    Q_OBJECT

  public:
    HistoryModel(QObject* parent, const History& history, const SymbolTable& symbols);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    // The ring changed (a run or a step ended): the list is made again.
    void refresh();
    std::string line(int row) const;

  private:
    const History& history_;
    const SymbolTable& symbols_;
    int rows_ = 0;
};

class HistoryView : public QListView {
    Q_OBJECT

  public:
    HistoryView(QWidget* parent, const History& history, const SymbolTable& symbols);

    // Shows the ring as it is now, its last line in view.
    void refresh();
    std::vector<std::string> selected_lines() const;
    int count() const;

  private:
    HistoryModel* model_;
};
