// A memo that only grows (the Modbus preview) as a list model over the
// model's own lines: nothing is copied, a line's text is made when a view
// draws it, and new lines arrive as inserted rows.
#pragma once

#include <QAbstractListModel>
#include <memory>

#include "tqv/core/controls.h"

namespace suite {
class LineListView;
}

namespace tqv {

class MemoLinesModel : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;

    // Shows the first `lineCount` lines of the memo's store: the lines after
    // those shown are inserted when it is the same store, else the rows are
    // replaced.
    void Show(const Control& memo);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    std::shared_ptr<const MemoLines> lines_;
    size_t count_ = 0;
};

// The lines of `memo` on the list, with a model of the kind above.
void ShowMemoLines(suite::LineListView& list, const Control& memo);

}  // namespace tqv
