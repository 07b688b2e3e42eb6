/*
 * Draws the pictures at run time with QPainter, each on a pixmap that starts out white and is
 * returned by value. The flag scales with its width, the profile and automatic-function pictures
 * mix fixed pixel margins with the given size, and the about picture is laid out for one size.
 * Later strokes cover earlier ones, so the order of the drawing calls matters.
 */
#include "pictures.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

namespace tqv {
namespace {

// A new QPixmap has undefined content until it is filled, and the pictures leave parts of it
// unpainted.
QPixmap Blank(QSize size, const QColor& fill) {
    QPixmap pixmap(size);
    pixmap.fill(fill);
    return pixmap;
}

void Arrow(QPainter& p, QPointF from, QPointF to) {
    p.drawLine(from, to);
    const QPointF d = (to - from) / std::max(1.0, QLineF(from, to).length());
    const QPointF n(-d.y(), d.x());
    p.drawLine(to, to - 5 * d + 3 * n);
    p.drawLine(to, to - 5 * d - 3 * n);
}

}  // namespace

QPixmap FlagPicture(texts::Language language, int width) {
    const int height = width * 2 / 3;
    QPixmap pixmap = Blank(QSize(width, height), Qt::white);
    QPainter p(&pixmap);
    if (language == texts::Language::Polish) {
        // The lower half takes the odd row: a height of 15 gives 7 white rows and 8 red ones.
        p.fillRect(0, height / 2, width, height - height / 2, QColor(220, 20, 60));
    } else {
        // Blue field, white and red diagonals, white and red cross.
        p.fillRect(pixmap.rect(), QColor(1, 33, 105));
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(Qt::white, height / 4.0));
        p.drawLine(0, 0, width, height);
        p.drawLine(0, height, width, 0);
        p.setPen(QPen(QColor(200, 16, 46), height / 10.0));
        p.drawLine(0, 0, width, height);
        p.drawLine(0, height, width, 0);
        // Off again so that the one-pixel border below stays sharp.
        p.setRenderHint(QPainter::Antialiasing, false);
        // The lower bounds keep the cross visible on tiny flags. At 21 by 14 the white bar is 4
        // thick and the red one 2, which leaves one white pixel on either side of the red.
        const int white = std::max(3, height / 3);
        const int red = std::max(1, height / 5);
        p.fillRect(0, (height - white) / 2, width, white, Qt::white);
        p.fillRect((width - white) / 2, 0, white, height, Qt::white);
        p.fillRect(0, (height - red) / 2, width, red, QColor(200, 16, 46));
        p.fillRect((width - red) / 2, 0, red, height, QColor(200, 16, 46));
    }
    p.setPen(Qt::darkGray);
    p.setBrush(Qt::NoBrush);
    // A one-pixel outline reaches one pixel beyond the rectangle's width and height, so without
    // the adjustment the right and bottom edges would fall outside the pixmap.
    p.drawRect(pixmap.rect().adjusted(0, 0, -1, -1));
    return pixmap;
}

QPixmap ProfilePicture(int index, QSize size) {
    QPixmap pixmap = Blank(size, Qt::white);
    if (index < 0 || index >= kProfilePictureCount) return pixmap;
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // At 120 by 72 the corners of the trapezoid are (10, 64), (35.5, 10), (86.5, 10) and (110,
    // 64), and the time arrow ends at x 118, still inside the picture.
    const double left = 10, bottom = size.height() - 8.0, top = 10;
    const double right = size.width() - 8.0;
    const double ramp = (right - left) * 0.25;
    // Axes: speed up, time right.
    p.setPen(QPen(Qt::black, 1));
    Arrow(p, {left, bottom}, {left, 2});
    Arrow(p, {left, bottom}, {right + 6, bottom});
    const QPolygonF trapezoid({{left, bottom}, {left + ramp, top}, {right - ramp, top}, {right - 2, bottom}});
    // The area is filled before the outline is drawn, so the outline stays whole on top of it.
    if (index == 3) {
        p.setBrush(QColor(173, 216, 230));
        p.setPen(Qt::NoPen);
        p.drawPolygon(trapezoid);
        p.setBrush(Qt::NoBrush);
    }
    p.setPen(QPen(QColor(0, 70, 160), 2));
    // A polyline leaves the base open, so the time axis is not painted over.
    p.drawPolyline(trapezoid);
    if (index == 1) {
        // The set speed: the flat top.
        p.setPen(QPen(QColor(220, 20, 60), 3));
        p.drawLine(QPointF(left + ramp, top), QPointF(right - ramp, top));
    } else if (index == 2) {
        // The acceleration: the two ramps.
        p.setPen(QPen(QColor(220, 20, 60), 3));
        p.drawLine(QPointF(left, bottom), QPointF(left + ramp, top));
        p.drawLine(QPointF(right - ramp, top), QPointF(right - 2, bottom));
    }
    return pixmap;
}

QPixmap AutoFunctionPicture(QSize size) {
    QPixmap pixmap = Blank(size, Qt::white);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // Rail, switches and carriage are measured from the bottom edge, the arrows from the top. At
    // 150 by 60 the rail runs from x 12 to 138 at y 46, and the carriage spans x 61 to 89.
    const double w = size.width(), h = size.height();
    // The rail with a switch at each end and the carriage going to and fro.
    p.setPen(QPen(Qt::darkGray, 3));
    p.drawLine(QPointF(12, h - 14), QPointF(w - 12, h - 14));
    p.setPen(Qt::black);
    p.setBrush(QColor(220, 20, 60));
    p.drawRect(QRectF(4, h - 26, 8, 20));
    p.drawRect(QRectF(w - 12, h - 26, 8, 20));
    p.setBrush(QColor(0, 70, 160));
    p.drawRect(QRectF(w / 2 - 14, h - 30, 28, 14));
    p.setPen(QPen(QColor(0, 140, 70), 2));
    Arrow(p, {w / 2 + 4, 16}, {w - 20, 16});
    Arrow(p, {w / 2 - 4, 16}, {20, 16});
    return pixmap;
}

QPixmap AboutPicture() {
    QPixmap pixmap = Blank(QSize(81, 81), Qt::white);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // A stepper motor seen from its shaft end: square flange, round body,
    // toothed rotor and the shaft.
    p.setPen(QPen(QColor(60, 60, 60), 2));
    p.setBrush(QColor(200, 205, 210));
    p.drawRoundedRect(QRectF(6, 6, 69, 69), 8, 8);
    p.setBrush(QColor(120, 125, 135));
    for (const QPointF hole : {QPointF(14, 14), QPointF(67, 14), QPointF(14, 67), QPointF(67, 67)})
        p.drawEllipse(hole, 3, 3);
    p.setBrush(QColor(90, 95, 105));
    p.drawEllipse(QPointF(40.5, 40.5), 25, 25);
    QPainterPath teeth;
    constexpr int kTeeth = 18;
    // Outer points at radius 20 alternate with inner ones at radius 16 half a step later. With 18
    // teeth the outer points are 20 degrees apart, and the first inner one lies at 10 degrees.
    for (int i = 0; i < kTeeth; ++i) {
        const double a = i * 2 * M_PI / kTeeth;
        const QPointF outer(40.5 + 20 * std::cos(a), 40.5 + 20 * std::sin(a));
        const QPointF inner(40.5 + 16 * std::cos(a + M_PI / kTeeth), 40.5 + 16 * std::sin(a + M_PI / kTeeth));
        if (i == 0)
            teeth.moveTo(outer);
        else
            teeth.lineTo(outer);
        teeth.lineTo(inner);
    }
    teeth.closeSubpath();
    p.setBrush(QColor(0, 70, 160));
    p.drawPath(teeth);
    p.setBrush(QColor(230, 230, 230));
    p.drawEllipse(QPointF(40.5, 40.5), 6, 6);
    return pixmap;
}

}  // namespace tqv
