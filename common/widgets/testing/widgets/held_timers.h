// Holds the ticks of a window's real timers while a test gives them by
// hand: a timer held still starts and stops as its owner says (a test may
// look at that), but its ticks never reach the owner, so a slow run adds
// none of its own between the test's steps.
#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>

#include <functional>
#include <utility>

namespace suite {

class HeldTimers : public QObject {
public:
    // Holds every timer `held` names, from now until released.
    explicit HeldTimers(std::function<bool(const QTimer&)> held) : held_(std::move(held)) {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~HeldTimers() override { QCoreApplication::instance()->removeEventFilter(this); }
    HeldTimers(const HeldTimers&) = delete;
    HeldTimers& operator=(const HeldTimers&) = delete;

    // Their ticks reach their owners again (a test of the ticks themselves),
    // or are held again.
    void Release() { holding_ = false; }
    void Hold() { holding_ = true; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!holding_ || event->type() != QEvent::Timer) return false;
        const auto* timer = qobject_cast<const QTimer*>(watched);
        return timer && held_(*timer);
    }

private:
    std::function<bool(const QTimer&)> held_;
    bool holding_ = true;
};

}  // namespace suite
