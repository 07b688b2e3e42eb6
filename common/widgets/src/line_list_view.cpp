/*
 * Shows the first column of a model as lines of equal height, for long lists that grow at the end.
 * New rows start a timer; when it fires, Refresh measures them, updates the scroll bars and asks
 * for a paint of the new strip, so many insertions share one paint. Positions are plain
 * arithmetic: the top of a row is its number times the row height, less the scroll offset.
 * Painting, hit testing and selection all rest on that. Refresh and the geometry code share the
 * count of measured rows, the widest line and the count of rows the scroll bars cover.
 */
#include "widgets/line_list_view.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace suite {

namespace {
constexpr int kTextMargin = 2;  // pixels left of each line's text

// A scroll bar whose changes between Hold() and Release() paint it again
// only when it then looks different: each refresh of a long list changes
// its range and value, but once the slider is at its least length, at the
// end, it stays where it was.
class QuietScrollBar : public QScrollBar {
public:
    using QScrollBar::QScrollBar;

    void Hold() {
        if (held_) return;
        held_ = true;
        before_ = LookNow();
    }
    void Release() {
        if (!held_) return;
        held_ = false;
        if (LookNow() != before_) update();
    }

protected:
    // While held, the bar still takes its new range and value but asks for no paint; Release makes
    // up for it if the look changed.
    void sliderChange(SliderChange change) override {
        if (held_ && change != SliderOrientationChange) return;
        QScrollBar::sliderChange(change);
    }

private:
    // The end flags catch what the rectangle can miss: going from one below the maximum to the
    // maximum may not move the slider by a pixel.
    struct Look {
        QRect slider;
        bool atStart = false, atEnd = false;
        bool operator==(const Look&) const = default;
    };
    Look LookNow() const {
        QStyleOptionSlider option;
        initStyleOption(&option);
        return {style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, this),
                value() == minimum(), value() == maximum()};
    }

    bool held_ = false;
    Look before_;
};

// A bar of another class is left alone and simply paints itself as usual.
void Hold(QScrollBar* bar) {
    if (auto* quiet = dynamic_cast<QuietScrollBar*>(bar)) quiet->Hold();
}
void Release(QScrollBar* bar) {
    if (auto* quiet = dynamic_cast<QuietScrollBar*>(bar)) quiet->Release();
}
}  // namespace

LineListView::LineListView(QWidget* parent) : QAbstractItemView(parent) {
    setSelectionMode(ExtendedSelection);
    setSelectionBehavior(SelectRows);
    setEditTriggers(NoEditTriggers);
    setHorizontalScrollMode(ScrollPerPixel);
    setVerticalScrollMode(ScrollPerPixel);
    setAutoScroll(true);
    // Opaque: what it paints at each refresh leaves the window behind it
    // alone.
    setAutoFillBackground(true);
    setVerticalScrollBar(new QuietScrollBar(Qt::Vertical, this));
    setHorizontalScrollBar(new QuietScrollBar(Qt::Horizontal, this));
    viewport()->setAutoFillBackground(false);
    // Promises Qt that paintEvent covers every pixel it is asked for, as nothing is cleared
    // beforehand.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    refresh_.setSingleShot(true);
    connect(&refresh_, &QTimer::timeout, this, &LineListView::Refresh);
}

// At least 1, because other methods divide by it.
int LineListView::RowHeight() const { return std::max(1, fontMetrics().lineSpacing()); }

// One screen refresh in milliseconds: 60 Hz gives 1000 / 60 = 16.67, so 17, and 144 Hz gives 7. No
// screen, or a rate of zero, counts as 60 Hz.
int LineListView::RefreshInterval() const {
    const QScreen* s = screen();
    const double hz = s ? s->refreshRate() : 60.0;
    return std::clamp(static_cast<int>(std::lround(1000.0 / (hz > 0 ? hz : 60.0))), 1, 100);
}

int LineListView::Rows() const { return model() ? model()->rowCount(rootIndex()) : 0; }

int LineListView::ContentWidth() const { return widest_ + 2 * kTextMargin; }

// A running timer is left alone: restarting it at each insertion would let a steady stream of rows
// put the refresh off again and again.
void LineListView::ScheduleRefresh() {
    if (!refresh_.isActive()) refresh_.start(RefreshInterval());
}

// Also called directly when the timer is too late; stopping it first drops the tick that would
// repeat the work.
void LineListView::Refresh() {
    refresh_.stop();
    const int rows = Rows();
    // Only the rows not measured yet: a row's text never changes.
    for (; measuredRows_ < rows; ++measuredRows_)
        widest_ = std::max(widest_, LineWidth(model()->index(measuredRows_, 0, rootIndex()).data().toString()));
    const int before = shownRows_;
    // Set before updateGeometries, which works out the scroll range from it.
    shownRows_ = rows;
    Hold(verticalScrollBar());
    Hold(horizontalScrollBar());
    updateGeometries();
    if (rows > before) {
        // Scrolling (when following) moves what is painted already; only
        // the new rows that come into sight are painted.
        const int h = RowHeight();
        // Needs the offset as updateGeometries left it. With 10 rows before, 12 now, a row height
        // of 15 and an offset of 60, the strip starts at 150 - 60 = 90 and is 30 high.
        viewport()->update(QRect(0, before * h - verticalOffset(), viewport()->width(), (rows - before) * h));
    } else {
        viewport()->update();
    }
    Release(verticalScrollBar());
    Release(horizontalScrollBar());
}

// Adds up the advance of each character on its own, without kerning. Those below 0x250 are kept in
// a table; the others are measured each time.
int LineListView::LineWidth(const QString& text) {
    if (advances_.empty()) advances_.assign(0x250, 0);
    const QFontMetrics metrics = fontMetrics();
    int width = 0;
    for (const QChar c : text) {
        if (c.unicode() >= advances_.size()) {
            width += metrics.horizontalAdvance(c);
            continue;
        }
        int& advance = advances_[c.unicode()];
        // Zero marks an entry not measured yet, so a character without width is stored as 1 and
        // not measured again.
        if (advance == 0) advance = std::max(1, metrics.horizontalAdvance(c));
        width += advance;
    }
    return width;
}

// Widths depend on the font, so the table and the widest line start afresh. shownRows_ stays, as
// the number of rows is the same.
void LineListView::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange) {
        advances_.clear();
        measuredRows_ = 0;
        widest_ = 0;
        ScheduleRefresh();
    }
    QAbstractItemView::changeEvent(event);
}

// Refreshes at once, so the scroll bars do not go on covering rows of the old contents until a
// timer fires.
void LineListView::reset() {
    QAbstractItemView::reset();
    measuredRows_ = 0;
    widest_ = 0;
    shownRows_ = 0;
    Refresh();
}

// Counts on rows being added at the end: Refresh measures from measuredRows_ on and paints below
// the old last row.
void LineListView::rowsInserted(const QModelIndex& parent, int start, int end) {
    QAbstractItemView::rowsInserted(parent, start, end);
    ScheduleRefresh();
}

// Qt calls this while the rows are still in the model, so a Refresh here would count them; the
// timer fires after they are gone.
void LineListView::rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end) {
    QAbstractItemView::rowsAboutToBeRemoved(parent, start, end);
    // Removing is rare (our models only clear): measure everything again.
    measuredRows_ = 0;
    widest_ = 0;
    shownRows_ = 0;
    ScheduleRefresh();
}

void LineListView::updateGeometries() {
    const int h = RowHeight();
    const QSize area = viewport()->size();
    // Multiplied in 64 bits, as a long list can pass the range of int; the scroll range is then
    // cut to INT_MAX.
    const qint64 height = static_cast<qint64>(shownRows_) * h;
    QScrollBar* bar = verticalScrollBar();
    // As a terminal: a view that shows the last row keeps showing it, one
    // scrolled away keeps its place.
    const bool following = bar->value() >= bar->maximum();
    bar->setSingleStep(h);
    bar->setPageStep(area.height());
    // 200 rows of 15 pixels in a viewport of 120 give 3000 - 120 = 2880. A list that fits gives 0,
    // which counts as following.
    bar->setRange(0, static_cast<int>(std::clamp<qint64>(height - area.height(), 0, INT_MAX)));
    // After setRange, as setValue clamps to the range. Following is read before it, while the
    // value can still be compared with the old maximum.
    if (following) bar->setValue(bar->maximum());
    horizontalScrollBar()->setSingleStep(std::max(1, fontMetrics().averageCharWidth()));
    horizontalScrollBar()->setPageStep(area.width());
    horizontalScrollBar()->setRange(0, std::max(0, ContentWidth() - area.width()));
    QAbstractItemView::updateGeometries();
}

// Moves what is painted and paints only what comes into sight (the stock
// scroll area paints everything again).
void LineListView::scrollContentsBy(int dx, int dy) { viewport()->scroll(dx, dy); }

int LineListView::horizontalOffset() const { return horizontalScrollBar()->value(); }
int LineListView::verticalOffset() const { return verticalScrollBar()->value(); }

// In viewport coordinates: row 12, 15 pixels high, at offset 100 has its top at 180 - 100 = 80.
QRect LineListView::visualRect(const QModelIndex& index) const {
    if (!index.isValid()) return {};
    const int h = RowHeight();
    return {-horizontalOffset(), index.row() * h - verticalOffset(), std::max(ContentWidth(), viewport()->width()), h};
}

// The reverse of visualRect: y = 85 at offset 100 gives 185 / 15 = row 12, whatever x is. A
// negative y is refused first, since integer division rounds towards zero and could make it row 0.
QModelIndex LineListView::indexAt(const QPoint& point) const {
    if (point.y() < 0) return {};
    const int row = (point.y() + verticalOffset()) / RowHeight();
    return row < Rows() ? model()->index(row, 0, rootIndex()) : QModelIndex();
}

// Moves only the vertical bar, never sideways. Targets outside the range need no check here, as
// setValue clamps them.
void LineListView::scrollTo(const QModelIndex& index, ScrollHint hint) {
    if (!index.isValid()) return;
    const int h = RowHeight();
    const int top = index.row() * h;
    const int area = viewport()->height();
    QScrollBar* bar = verticalScrollBar();
    // A row past the shown ones first needs the scroll bars to reach it.
    if (index.row() >= shownRows_) Refresh();
    switch (hint) {
    case PositionAtTop:
        bar->setValue(top);
        break;
    case PositionAtBottom:
        bar->setValue(top + h - area);
        break;
    case PositionAtCenter:
        bar->setValue(top - (area - h) / 2);
        break;
    case EnsureVisible:
        // Moves as little as needed: with a height of 15, a viewport of 120 and the bar at 100,
        // row 20 ends at 315, past 220, so the bar goes to 195. A row wholly in sight moves
        // nothing.
        if (top < bar->value())
            bar->setValue(top);
        else if (top + h > bar->value() + area)
            bar->setValue(top + h - area);
        break;
    }
}

// Without a current row it counts from row 0. Actions not listed, such as left and right, keep the
// row, and the clamp at the end stops steps past either end.
QModelIndex LineListView::moveCursor(CursorAction action, Qt::KeyboardModifiers) {
    const int rows = Rows();
    if (rows == 0) return {};
    const QModelIndex current = currentIndex();
    int row = current.isValid() ? current.row() : 0;
    const int page = std::max(1, viewport()->height() / RowHeight());
    switch (action) {
    case MoveUp:
    case MovePrevious:
        --row;
        break;
    case MoveDown:
    case MoveNext:
        ++row;
        break;
    case MovePageUp:
        row -= page;
        break;
    case MovePageDown:
        row += page;
        break;
    case MoveHome:
        row = 0;
        break;
    case MoveEnd:
        row = rows - 1;
        break;
    default:
        break;
    }
    return model()->index(std::clamp(row, 0, rows - 1), 0, rootIndex());
}

// Only the top and bottom of the rectangle matter: whole rows are selected, and a drag past either
// end stops at the first or last row.
void LineListView::setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags flags) {
    const int rows = Rows();
    if (rows == 0) return;
    const QRect r = rect.normalized();
    const int h = RowHeight();
    const int first = std::clamp((r.top() + verticalOffset()) / h, 0, rows - 1);
    const int last = std::clamp((r.bottom() + verticalOffset()) / h, 0, rows - 1);
    selectionModel()->select(
        QItemSelection(model()->index(first, 0, rootIndex()), model()->index(last, 0, rootIndex())), flags);
}

QRegion LineListView::visualRegionForSelection(const QItemSelection& selection) const {
    QRegion region;
    const int h = RowHeight();
    for (const QItemSelectionRange& range : selection)
        region +=
            QRect(0, range.top() * h - verticalOffset(), viewport()->width(), (range.bottom() - range.top() + 1) * h);
    return region;
}

// -1 when the list is empty. A row partly in sight counts as visible, here and in LastVisibleRow.
int LineListView::FirstVisibleRow() const {
    const int rows = Rows();
    return rows == 0 ? -1 : std::min(rows - 1, verticalOffset() / RowHeight());
}

// The - 1 takes the last pixel inside the viewport: at offset 0 with a height of 120 and rows of
// 15, 119 / 15 = 7, while 120 / 15 would name row 8, just out of sight.
int LineListView::LastVisibleRow() const {
    const int rows = Rows();
    return rows == 0 ? -1 : std::min(rows - 1, (verticalOffset() + viewport()->height() - 1) / RowHeight());
}

void LineListView::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    const QRect area = event->rect();
    const QPalette& pal = palette();
    // The viewport fills its own background, a row at a time: a fill of
    // a few lines is done at once, a tall one wakes the painter's threads.
    const int h = RowHeight();
    const auto fill = [&](const QRect& r, const QBrush& brush) {
        for (int top = r.top(); top <= r.bottom(); top += h)
            painter.fillRect(QRect(r.left(), top, r.width(), std::min(h, r.bottom() + 1 - top)), brush);
    };
    const int rows = Rows();
    // Only rows that touch the exposed area are drawn, so the cost does not grow with the list. An
    // empty list gives last = -1 and skips the loop.
    const int first = std::max(0, (area.top() + verticalOffset()) / h);
    const int last = std::min(rows - 1, (area.bottom() + verticalOffset()) / h);
    const QItemSelectionModel* selection = selectionModel();
    const int width = std::max(ContentWidth(), viewport()->width());
    // Puts half of the line's extra spacing above the text: a row of 17, a font height of 15 and
    // an ascent of 12 give 1 + 12 = 13.
    const int ascent = (h - fontMetrics().height()) / 2 + fontMetrics().ascent();
    for (int row = first; row <= last; ++row) {
        const QModelIndex index = model()->index(row, 0, rootIndex());
        const QRect line(-horizontalOffset(), row * h - verticalOffset(), width, h);
        const bool selected = selection && selection->isSelected(index);
        painter.fillRect(line & area, pal.brush(selected ? QPalette::Highlight : QPalette::Base));
        // The model may give a row its own text colour; a selected row uses the palette's
        // highlight colours instead.
        const QVariant colour = index.data(Qt::ForegroundRole);
        painter.setPen(selected           ? pal.color(QPalette::HighlightedText)
                       : colour.isValid() ? colour.value<QColor>()
                                          : pal.color(QPalette::Text));
        // At the baseline: no layout of the text beyond its shaping.
        painter.drawText(QPoint(line.left() + kTextMargin, line.top() + ascent), index.data().toString());
    }
    // Below the last row.
    const int end = (last + 1) * h - verticalOffset();
    if (end <= area.bottom())
        fill(QRect(area.left(), std::max(end, area.top()), area.width(), area.bottom() + 1 - std::max(end, area.top())),
             pal.brush(QPalette::Base));
}

// Both ends are included and cut to the rows there are; an empty span gives an empty text.
QString LineListView::RowsText(int first, int last) const {
    QStringList lines;
    for (int row = std::max(0, first); row <= std::min(last, Rows() - 1); ++row)
        lines << model()->index(row, 0, rootIndex()).data(Qt::DisplayRole).toString();
    return lines.join(QLatin1Char('\n'));
}

// The selection keeps its ranges in no promised order, so they are sorted: rows 7 to 8 picked
// before row 2 still come out as 2, 7, 8.
QString LineListView::SelectedText() const {
    if (!selectionModel()) return {};
    std::vector<std::pair<int, int>> ranges;
    for (const QItemSelectionRange& range : selectionModel()->selection())
        ranges.emplace_back(range.top(), range.bottom());
    std::sort(ranges.begin(), ranges.end());
    QStringList runs;
    for (const auto& [top, bottom] : ranges) runs << RowsText(top, bottom);
    return runs.join(QLatin1Char('\n'));
}

// With nothing selected the clipboard keeps what it holds.
void LineListView::CopySelection() const {
    const QString text = SelectedText();
    if (!text.isEmpty()) QApplication::clipboard()->setText(text);
}

void LineListView::keyPressEvent(QKeyEvent* event) {
    // Handled before the base class, which would copy the current item alone.
    if (event == QKeySequence::Copy) {
        CopySelection();
        event->accept();
        return;
    }
    // Ctrl+End: the newest line, followed again from then on; Ctrl+Home:
    // the first. The current row goes with them, the selection stays.
    const bool toEnd = event == QKeySequence::MoveToEndOfDocument;
    if (toEnd || event == QKeySequence::MoveToStartOfDocument) {
        // Rows still waiting for the timer are not in the scroll range yet, so the maximum used
        // below would stop short of them.
        if (toEnd && RefreshPending()) Refresh();
        if (const int rows = Rows(); rows > 0)
            selectionModel()->setCurrentIndex(model()->index(toEnd ? rows - 1 : 0, 0, rootIndex()),
                                              QItemSelectionModel::NoUpdate);
        // Set explicitly, as a current row that is already the last one does not change and so
        // scrolls nothing. Resting at the maximum is what turns following on in updateGeometries.
        verticalScrollBar()->setValue(toEnd ? verticalScrollBar()->maximum() : 0);
        event->accept();
        return;
    }
    QAbstractItemView::keyPressEvent(event);
}

void LineListView::contextMenuEvent(QContextMenuEvent* event) {
    // The entries and texts of a read-only text box's menu (Qt's own
    // translations).
    QMenu menu(this);
    QAction* copy =
        menu.addAction(QCoreApplication::translate("QWidgetTextControl", "&Copy"), this, &LineListView::CopySelection);
    copy->setShortcut(QKeySequence::Copy);
    copy->setEnabled(selectionModel() && selectionModel()->hasSelection());
    menu.addSeparator();
    QAction* all =
        menu.addAction(QCoreApplication::translate("QWidgetTextControl", "Select All"), this, &LineListView::selectAll);
    all->setShortcut(QKeySequence::SelectAll);
    all->setEnabled(Rows() > 0);
    // Waits until the menu closes, so the menu and its actions can live on the stack.
    menu.exec(event->globalPos());
}

}  // namespace suite
