// The context help's mouse watch: reports a button-less move of the mouse
// (or its entry) over the free area of a watched widget, i.e. not over one
// of its children, by the widget's object name. A watched widget takes its
// own moves, so they do not reach the group around it; a child that is not
// watched passes its moves on to its parent, which then finds the child
// under the mouse and reports nothing.
#pragma once

#include <QEnterEvent>
#include <QMouseEvent>
#include <QObject>
#include <QWidget>

#include <functional>
#include <utility>

namespace tqv {

class HelpFilter : public QObject {
public:
    HelpFilter(std::function<void(const QString&)> moved, QObject* parent)
        : QObject(parent), moved_(std::move(moved)) {}

    // Watches `widget`; button-less moves reach it only with mouse tracking.
    void Watch(QWidget& widget) {
        widget.setMouseTracking(true);
        widget.installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget) return false;
        if (event->type() == QEvent::Enter) {
            Report(*widget, static_cast<QEnterEvent*>(event)->position().toPoint());
            return false;
        }
        if (event->type() != QEvent::MouseMove) return false;
        auto* move = static_cast<QMouseEvent*>(event);
        if (move->buttons() != Qt::NoButton) return false;  // a drag stays the widget's
        Report(*widget, move->position().toPoint());
        move->accept();
        return true;
    }

private:
    void Report(QWidget& widget, QPoint position) {
        if (!widget.childAt(position)) moved_(widget.objectName());
    }

    std::function<void(const QString&)> moved_;
};

}  // namespace tqv
