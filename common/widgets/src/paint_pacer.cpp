/*
 * Limits how often a window repaints by filtering its UpdateRequest events. When a paint is due, a
 * request passes at once; earlier ones are held until the timer calls Flush, which sends one
 * request for them all. Lists with waiting rows are refreshed first, so their rows join that
 * paint.
 */
#include "widgets/paint_pacer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <cmath>

#include "widgets/line_list_view.h"

namespace suite {

PaintPacer::PaintPacer(QWidget& window) : QObject(&window), window_(window) {
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, &PaintPacer::Flush);
    now_ = [clock = std::make_shared<QElapsedTimer>()] {
        if (!clock->isValid()) clock->start();
        return static_cast<int64_t>(clock->elapsed());
    };
    window.installEventFilter(this);
}

int PaintPacer::Interval() const {
    const QScreen* s = window_.screen();
    const double hz = s && s->refreshRate() > 0 ? s->refreshRate() : 60.0;
    return std::clamp(static_cast<int>(std::lround(1000.0 / hz)), 1, 100);
}

void PaintPacer::RefreshLists() {
    for (LineListView* list : window_.findChildren<LineListView*>())
        if (list->RefreshPending()) list->Refresh();
}

bool PaintPacer::eventFilter(QObject* watched, QEvent* event) {
    if (watched != &window_ || event->type() != QEvent::UpdateRequest || passing_) return false;
    // Not asked while a paint is pending: further requests then join the held one, even if pacing
    // has just ended.
    if (active_ && !pending_ && !active_()) return false;
    const int64_t now = now_();
    if (!pending_ && now >= DueAt()) {
        lastPaint_ = now;
        RefreshLists();  // their new rows in this paint
        return false;
    }
    // Held back: the window keeps what is to be painted until the flush.
    pending_ = true;
    if (!timer_.isActive()) timer_.start(static_cast<int>(std::clamp<int64_t>(DueAt() - now, 0, Interval())));
    return true;
}

void PaintPacer::Flush() {
    timer_.stop();
    if (!pending_) return;
    pending_ = false;
    lastPaint_ = now_();
    RefreshLists();
    // Lets the request below through eventFilter, which would otherwise treat it as a new one and
    // could hold it again.
    passing_ = true;
    QEvent paint(QEvent::UpdateRequest);
    QCoreApplication::sendEvent(&window_, &paint);
    passing_ = false;
}

}  // namespace suite
