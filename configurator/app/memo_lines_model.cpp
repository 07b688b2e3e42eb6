/*
 * Presents a shared, growing store of lines as list rows, inserting just the new rows when the
 * same store has grown and resetting otherwise.
 */
#include "memo_lines_model.h"

#include "widgets/line_list_view.h"

namespace tqv {

void MemoLinesModel::Show(const Control& memo) {
    // A null store, another store or a smaller count goes on to the reset. Growing from 3 to 5
    // lines inserts rows 3 to 4, as the last row is inclusive.
    if (memo.lines && memo.lines == lines_ && memo.lineCount >= count_) {
        if (memo.lineCount == count_) return;
        beginInsertRows(QModelIndex(), static_cast<int>(count_), static_cast<int>(memo.lineCount) - 1);
        count_ = memo.lineCount;
        endInsertRows();
        return;
    }
    beginResetModel();
    lines_ = memo.lines;
    // Zero without a store, so data() returns before it would dereference a null lines_.
    count_ = memo.lines ? memo.lineCount : 0;
    endResetModel();
}

int MemoLinesModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(count_);
}

QVariant MemoLinesModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rowCount()) return {};
    return (*lines_)[static_cast<size_t>(index.row())];
}

void ShowMemoLines(suite::LineListView& list, const Control& memo) {
    auto* model = qobject_cast<MemoLinesModel*>(list.model());
    if (model == nullptr) {
        model = new MemoLinesModel(&list);
        list.setModel(model);
    }
    model->Show(memo);
}

}  // namespace tqv
