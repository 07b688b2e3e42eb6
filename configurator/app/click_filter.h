// A line edit has no click signal: this filter reports a press of the left
// mouse button on the objects it is installed on and lets the press go on.
#pragma once

#include <QEvent>
#include <QMouseEvent>
#include <QObject>

#include <functional>
#include <utility>

namespace tqv {

class ClickFilter : public QObject {
public:
    ClickFilter(std::function<void(QObject&)> pressed, QObject* parent)
        : QObject(parent), pressed_(std::move(pressed)) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            pressed_(*watched);
        return false;
    }

private:
    std::function<void(QObject&)> pressed_;
};

}  // namespace tqv
