// Paints a window at most once per refresh of the screen. A window whose
// controls change every millisecond (a counter of frames, a preview) would
// otherwise paint after each change; the pacer lets a paint through when
// the last one is at least a refresh interval old and holds the others back
// until then, so every change is on screen within one refresh. The line
// lists of the window (suite::LineListView) show their new rows with each
// paint.
#pragma once

#include <QObject>
#include <QTimer>
#include <cstdint>
#include <functional>

class QWidget;

namespace suite {

class PaintPacer : public QObject {
    Q_OBJECT
public:
    // Paces `window` (a top-level window), of which it becomes a child.
    explicit PaintPacer(QWidget& window);

    int Interval() const;
    // True while a paint is held back, due at DueAt().
    bool Pending() const { return pending_; }
    int64_t DueAt() const { return lastPaint_ + Interval(); }
    // Paints what is held back; the timer runs it when it is due.
    void Flush();
    // Paces only while `active` says so; otherwise every paint goes through
    // at once. A window that paints progress inside a long step of its own
    // (a compile that runs without the event loop) must not be held then,
    // since the held paint would wait for the end of the step.
    void PaceOnlyWhile(std::function<bool()> active) { active_ = std::move(active); }
    // Milliseconds of a steady clock by default; a benchmark gives its
    // simulated time (and runs Flush when that time reaches DueAt()).
    void SetClock(std::function<int64_t()> now) {
        now_ = std::move(now);
        lastPaint_ = INT64_MIN / 2;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void RefreshLists();

    QWidget& window_;
    QTimer timer_{this};
    std::function<int64_t()> now_;
    std::function<bool()> active_;
    int64_t lastPaint_ = INT64_MIN / 2;
    bool pending_ = false;
    bool passing_ = false;
};

}  // namespace suite
