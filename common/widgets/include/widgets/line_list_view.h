// A read-only list of text lines for previews that grow for hours: one row
// per line of a list model (its text and its ForegroundRole colour), every
// row one line high. Adding rows costs the same however many are held: the
// view lays nothing out, it paints only the rows in sight, and what new rows
// change on screen (the scroll bars, the paint) waits for the screen's next
// refresh, so many lines within one refresh are painted once. As in a
// terminal, the view follows the newest line while it shows the last row;
// scrolled away, it keeps its place, and new rows never move it sideways.
// Ctrl+End goes to the newest line (and following starts again), Ctrl+Home
// to the first; emptied, the view is at the end. Rows can be selected and
// copied (Ctrl+C, the context menu) as text.
#pragma once

#include <QAbstractItemView>
#include <QTimer>
#include <vector>

namespace suite {

class LineListView : public QAbstractItemView {
    Q_OBJECT
public:
    explicit LineListView(QWidget* parent = nullptr);

    int RowHeight() const;
    // True while rows came that the screen does not show yet.
    bool RefreshPending() const { return refresh_.isActive(); }
    // The screen's refresh interval in milliseconds, the most a new row
    // waits to be shown.
    int RefreshInterval() const;
    // Shows what came since the last refresh: the scroll bars account for
    // the rows, and a view that showed the last row shows the newest one.
    // The refresh timer runs it.
    void Refresh();

    // The rows from `first` to `last`, joined by '\n'.
    QString RowsText(int first, int last) const;
    // The selected rows in their order, as copying gives them.
    QString SelectedText() const;
    // The row at the top and at the bottom of the visible area (-1 without rows).
    int FirstVisibleRow() const;
    int LastVisibleRow() const;

    QRect visualRect(const QModelIndex& index) const override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    QModelIndex indexAt(const QPoint& point) const override;
    void reset() override;

protected:
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    int horizontalOffset() const override;
    int verticalOffset() const override;
    bool isIndexHidden(const QModelIndex&) const override { return false; }
    void setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags flags) override;
    QRegion visualRegionForSelection(const QItemSelection& selection) const override;
    void rowsInserted(const QModelIndex& parent, int start, int end) override;
    void rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end) override;
    void updateGeometries() override;
    void scrollContentsBy(int dx, int dy) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    int Rows() const;
    int ContentWidth() const;
    void ScheduleRefresh();
    void CopySelection() const;
    // The width of a line from the advances of its characters (kerning
    // left out): shaping every new line would cost more than the rest.
    int LineWidth(const QString& text);

    QTimer refresh_{this};  // a child, so that a test can hold its ticks
    int shownRows_ = 0;          // rows the scroll bars account for
    int measuredRows_ = 0;       // rows whose width is in widest_
    int widest_ = 0;             // pixels of the widest measured row
    std::vector<int> advances_;  // of the characters below U+0250, 0 not known yet
};

}  // namespace suite
