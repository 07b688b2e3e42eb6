// Shows a tool window centred on the main window (not modal).
#pragma once

#include <QWidget>

inline void ShowCentredOn(QWidget* window, const QWidget* mainWindow) {
    if (mainWindow) {
        const QRect g = mainWindow->frameGeometry();
        window->move(g.center() - QPoint(window->width() / 2, window->height() / 2));
    }
    window->show();
    window->raise();
}
