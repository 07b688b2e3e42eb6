/*
 * Paints the small illustrations that explain the commands, plus the arrow icon of the insert
 * buttons, with QPainter calls alone. DrawHintPicture makes a white pixmap of the width
 * PictureWidth gives and hands its painter to Draw, which picks the drawing by opcode. Graphs go
 * through Axes, whose Plot turns unit coordinates into pixels for the curve helpers; the other
 * drawings use fixed pixel positions. The painter is the shared state: many helpers leave their
 * own pen set when they return, so a caller must choose its pen again before it draws something in
 * another colour.
 */
#include "hints/hint_pictures.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <cmath>
#include <initializer_list>

#include "hints/hint_data.h"

namespace hints {
namespace {

using enum compiler::Opcode;

// Ink is for outlines and plain text, blue for curves, red for what a command sets or does, pale
// yellow for filled shapes.
const QColor kInk(0x30, 0x30, 0x30);
const QColor kCurve(0x00, 0x5A, 0xAA);
const QColor kMark(0xD0, 0x30, 0x20);
const QColor kFill(0xFF, 0xE8, 0x90);

// A plot area mapped from unit coordinates (0..1, y upwards).
struct Plot {
    QRectF area;
    // The y axis is flipped here because painter coordinates grow downwards: with a bottom of 84
    // and a height of 68, y 0 lands on 84 and y 1 on 16.
    QPointF at(double x, double y) const { return {area.left() + x * area.width(), area.bottom() - y * area.height()}; }
};

// Line and head both take the colour of the current pen, so set the pen before the call. The head
// is a triangle with its tip at `to` and two corners 6 pixels back, 0.4 radians to either side of
// the line. An arrow ending at (100, 50) from the left gets corners near (94.5, 47.7) and (94.5,
// 52.3).
void Arrow(QPainter& p, QPointF from, QPointF to) {
    p.drawLine(from, to);
    const double angle = std::atan2(to.y() - from.y(), to.x() - from.x());
    const double size = 6.0;
    QPolygonF head;
    head << to << to - QPointF(size * std::cos(angle - 0.4), size * std::sin(angle - 0.4))
         << to - QPointF(size * std::cos(angle + 0.4), size * std::sin(angle + 0.4));
    // The save and restore pair keeps the head's brush from filling shapes the caller draws later.
    p.save();
    p.setBrush(p.pen().color());
    p.drawPolygon(head);
    p.restore();
}

// Axes with arrowheads and their names; returns the plot inside them.
Plot Axes(QPainter& p, const QRectF& area, const QString& vertical, const QString& horizontal) {
    p.setPen(QPen(kInk, 1));
    Arrow(p, area.bottomLeft(), area.topLeft() - QPointF(0, 2));
    Arrow(p, area.bottomLeft(), area.bottomRight() + QPointF(4, 0));
    // The name of the vertical axis stands left of it, clear of the arrowhead.
    p.drawText(QRectF(0, area.top() + 2, area.left() - 4, 12), Qt::AlignRight | Qt::AlignVCenter, vertical);
    p.drawText(QPointF(area.right() - 4, area.bottom() + 12), horizontal);
    // The plot stops short of both arrow tips, so a curve at 1.0 doesn't run into them. In a
    // picture 265 wide, Draw's plotArea covers x 22 to 249 and y 8 to 84, and the plot becomes x
    // 22 to 239 and y 16 to 84.
    return Plot{area.adjusted(0, 8, -10, 0)};
}

// Points are joined in the order given. Two neighbours with the same x make a vertical step, which
// SpeedProfile and the Stop picture rely on.
void Curve(QPainter& p, const Plot& plot, std::initializer_list<QPointF> unitPoints, const QColor& colour) {
    QPolygonF line;
    for (QPointF u : unitPoints) line << plot.at(u.x(), u.y());
    p.setPen(QPen(colour, 2));
    p.drawPolyline(line);
}

// A level across the plot; its name ends at labelX (unit coordinate).
void DashedLevel(QPainter& p, const Plot& plot, double y, const QString& name, double labelX = 1.0) {
    p.setPen(QPen(kMark, 1, Qt::DashLine));
    p.drawLine(plot.at(0, y), plot.at(1, y));
    p.setPen(kMark);
    // The text starts 28 pixels left of labelX and 3 above the line. With a plot from x 22 to 239,
    // the default 1.0 starts it at 211, and 0.6 at about 124.
    p.drawText(plot.at(labelX, y) + QPointF(-28, -3), name);
}

// The name sits to the right of the line, just below its top end, so the plot needs free space
// there.
void DashedTime(QPainter& p, const Plot& plot, double x, const QString& name) {
    p.setPen(QPen(kMark, 1, Qt::DashLine));
    p.drawLine(plot.at(x, 0), plot.at(x, 1));
    p.setPen(kMark);
    p.drawText(plot.at(x, 1) + QPointF(3, 8), name);
}

void Box(QPainter& p, const QRectF& r, const QString& text, const QColor& fill = Qt::white) {
    p.setPen(QPen(kInk, 1));
    p.setBrush(fill);
    p.drawRoundedRect(r, 3, 3);
    // The brush is cleared again because later outlines, such as the frame of a bar, would
    // otherwise be filled with this box's colour.
    p.setBrush(Qt::NoBrush);
    p.drawText(r, Qt::AlignCenter, text);
}

// The corners lie half of w and h from the centre c, and the text is centred in the same
// rectangle. Only its middle has the full width, so the text has to be clearly shorter than w.
void Diamond(QPainter& p, QPointF c, double w, double h, const QString& text) {
    QPolygonF d;
    d << QPointF(c.x(), c.y() - h / 2) << QPointF(c.x() + w / 2, c.y()) << QPointF(c.x(), c.y() + h / 2)
      << QPointF(c.x() - w / 2, c.y());
    p.setPen(QPen(kInk, 1));
    p.setBrush(kFill);
    p.drawPolygon(d);
    p.setBrush(Qt::NoBrush);
    p.drawText(QRectF(c.x() - w / 2, c.y() - h / 2, w, h), Qt::AlignCenter, text);
}

void Envelope(QPainter& p, const QRectF& r) {
    p.setPen(QPen(kInk, 1.5));
    p.setBrush(Qt::white);
    p.drawRect(r);
    // Both flap lines meet 2 pixels below the centre, which makes the rectangle read as a closed
    // envelope.
    p.drawLine(r.topLeft(), r.center() + QPointF(0, 2));
    p.drawLine(r.topRight(), r.center() + QPointF(0, 2));
    p.setBrush(Qt::NoBrush);
}

void Clock(QPainter& p, QPointF c, double r) {
    p.setPen(QPen(kInk, 1.5));
    p.setBrush(Qt::white);
    p.drawEllipse(c, r, r);
    for (int i = 0; i < 12; ++i) {
        const double a = i * M_PI / 6;
        // The twelve ticks stand 30 degrees apart and run from 82% of the radius to the rim. With
        // a radius of 34 they start about 27.9 pixels from the centre.
        p.drawLine(c + QPointF(std::cos(a) * r * 0.82, std::sin(a) * r * 0.82),
                   c + QPointF(std::cos(a) * r, std::sin(a) * r));
    }
    p.setPen(QPen(kCurve, 2));
    // Negative y is up, so the long hand points to twelve and the short one to the right and
    // slightly down.
    p.drawLine(c, c + QPointF(0, -r * 0.75));
    p.drawLine(c, c + QPointF(r * 0.5, r * 0.15));
}

// A trapezoid speed profile: start, ramp up, run, ramp down.
void SpeedProfile(QPainter& p, const Plot& plot, double start) {
    // `start` is the unit height of the vertical steps at 0.05 and 0.9, and the run lies at 0.85
    // between 0.3 and 0.65. Draw repeats these numbers for the Vmin and Vmax levels and the red
    // Amax ramps, so change them together.
    Curve(p, plot,
          {{0.0, 0.0}, {0.05, 0.0}, {0.05, start}, {0.3, 0.85}, {0.65, 0.85}, {0.9, start}, {0.9, 0.0}, {1.0, 0.0}},
          kCurve);
}

// A program as a column of records: rows at x 14..84 from the top.
QRectF Row(int i) { return QRectF(14, 8 + i * 22, 70, 16); }

// A jump back from `from` to the row `to`, on the right of the column.
void JumpBack(QPainter& p, QPointF from, int to) {
    p.setPen(QPen(kMark, 1.5));
    // The vertical part of the path runs at x 182, right of the records, which end at 84. The
    // picture has to be wider than that.
    const double x = 182;
    const QPointF target = Row(to).center() + QPointF(Row(to).width() / 2, 0);
    p.drawLine(from, QPointF(x, from.y()));
    p.drawLine(QPointF(x, from.y()), QPointF(x, target.y()));
    // The tip stops 2 pixels off the row's right edge. For row 0 the arrow runs from (182, 16) to
    // (86, 16).
    Arrow(p, QPointF(x, target.y()), target + QPointF(2, 0));
}

// A conditional jump: label, a record, the test and the rest of the program.
void ConditionalJump(QPainter& p, const QString& test) {
    Box(p, Row(0), "Label(0,A1)", kFill);
    Box(p, Row(1), "...");
    p.setPen(QPen(kInk, 1));
    p.drawLine(Row(1).center() + QPointF(0, 8), Row(2).center() + QPointF(0, -6));
    // The diamond is centred on (79, 63) and is 26 high, so its lower corner is (79, 76). The
    // "nie" arrow below starts at that point and has to move along with the diamond.
    Diamond(p, QPointF(Row(2).center().x() + 30, 63), 130, 26, test);
    p.setPen(kInk);
    p.drawText(QPointF(152, 58), "tak");
    JumpBack(p, QPointF(179, 63), 0);
    p.setPen(QPen(kInk, 1));
    Arrow(p, QPointF(Row(2).center().x() + 30, 76), QPointF(Row(2).center().x() + 30, 90));
    p.drawText(QPointF(Row(2).center().x() + 36, 90), "nie");
}

// A digital signal over time: level changes at the given unit times.
void Signal(QPainter& p, const Plot& plot, bool startHigh, std::initializer_list<double> edges) {
    // Each edge adds two points at the same x, the old level and then the new one, which draws the
    // vertical flank. A low start with an edge at 0.4 gives (0, 0.1), (0.4, 0.1), (0.4, 0.8), (1,
    // 0.8). Edges must be in ascending order, or the line would run backwards; an empty list gives
    // a flat line.
    QPolygonF line;
    bool high = startHigh;
    line << plot.at(0, high ? 0.8 : 0.1);
    for (double x : edges) {
        line << plot.at(x, high ? 0.8 : 0.1);
        high = !high;
        line << plot.at(x, high ? 0.8 : 0.1);
    }
    line << plot.at(1, high ? 0.8 : 0.1);
    p.setPen(QPen(kCurve, 2));
    p.drawPolyline(line);
}

// A slide on its rail: the rail, a zero mark, the carriage at x.
void Rail(QPainter& p, double width, double carriageX) {
    p.setPen(QPen(kInk, 2));
    p.drawLine(QPointF(12, 70), QPointF(width - 12, 70));
    for (double x = 20; x < width - 12; x += 20) p.drawLine(QPointF(x, 70), QPointF(x, 74));
    p.setPen(QPen(kInk, 1));
    p.setBrush(kFill);
    // carriageX is the middle of the carriage: 70 places it from x 54 to 86. Its lower edge at y
    // 68 stays just above the rail at 70.
    p.drawRect(QRectF(carriageX - 16, 50, 32, 18));
    p.setBrush(Qt::NoBrush);
}

void MemoryCell(QPainter& p, const QString& operation) {
    Box(p, QRectF(20, 30, 70, 40), "mem_1", kFill);
    p.setPen(QPen(kMark, 2));
    // The arrow points into the cell and stops 6 pixels before its right edge at x 90, with the
    // operation written above it.
    Arrow(p, QPointF(160, 50), QPointF(96, 50));
    p.setPen(kInk);
    p.drawText(QRectF(110, 26, 80, 20), Qt::AlignCenter, operation);
}

// `picture` is compared with opcodes, and a number without a case leaves the pixmap white. `w`
// stretches the graphs, the rail and the power bar; other positions are fixed in pixels and have
// to fit the width PictureWidth returns.
void Draw(QPainter& p, int picture, double w) {
    const QRectF plotArea(22, 8, w - 38, 76);
    switch (picture) {
    case OpCfgDriver: {
        const Plot plot = Axes(p, plotArea, "x", "t");
        QPolygonF coarse, fine;
        for (int i = 0; i < 4; ++i) {
            coarse << plot.at(i * 0.22, i * 0.25) << plot.at((i + 1) * 0.22, i * 0.25);
        }
        // Both staircases climb at the same rate: four fine steps of 0.055 by 0.0625 cover one
        // coarse step of 0.22 by 0.25. The extra 0.03 lifts the fine line off the coarse one so
        // that both stay visible.
        for (int i = 0; i < 16; ++i) {
            fine << plot.at(i * 0.055, i * 0.0625 + 0.03) << plot.at((i + 1) * 0.055, i * 0.0625 + 0.03);
        }
        p.setPen(QPen(Qt::gray, 2));
        p.drawPolyline(coarse);
        p.setPen(QPen(kCurve, 1.5));
        p.drawPolyline(fine);
        p.setPen(kInk);
        p.drawText(plot.at(0.55, 0.2), "1/2");
        p.drawText(plot.at(0.12, 0.95), "1/64");
        break;
    }
    case OpSetVmin:
    case OpSetVmax:
    case OpSetAmax: {
        const Plot plot = Axes(p, plotArea, "v", "t");
        SpeedProfile(p, plot, 0.25);
        if (picture == OpSetVmin) DashedLevel(p, plot, 0.25, "Vmin", 0.6);  // inside, clear of the ramps
        if (picture == OpSetVmax) DashedLevel(p, plot, 0.85, "Vmax");
        if (picture == OpSetAmax) {
            // These repeat the two ramps of SpeedProfile with a start of 0.25, painted over the
            // blue line in red.
            Curve(p, plot, {{0.05, 0.25}, {0.3, 0.85}}, kMark);
            Curve(p, plot, {{0.65, 0.85}, {0.9, 0.25}}, kMark);
            p.setPen(kMark);
            p.drawText(plot.at(0.18, 0.7), "Amax");
        }
        break;
    }
    case OpMotorEnable:
    case OpMotorDisable: {
        const Plot plot = Axes(p, plotArea, "EN", "t");
        const bool enable = picture == OpMotorEnable;
        // Enabling starts low and rises at 0.4, disabling starts high and falls there. The "off"
        // text stands just above the low level of 0.1 and the "on" text just below the high level
        // of 0.8.
        Signal(p, plot, !enable, {0.4});
        p.setPen(kInk);
        p.drawText(plot.at(0.05, enable ? 0.18 : 0.68), enable ? "off" : "on");
        p.drawText(plot.at(0.6, enable ? 0.68 : 0.18), enable ? "on" : "off");
        DashedTime(p, plot, 0.4, enable ? "MotorEnable" : "MotorDisable");
        break;
    }
    case OpSetVdest: {
        const Plot plot = Axes(p, plotArea, "v", "t");
        Curve(p, plot, {{0.0, 0.0}, {0.1, 0.0}, {0.35, 0.7}, {0.95, 0.7}}, kCurve);
        DashedLevel(p, plot, 0.7, "Vdest");
        // DashedLevel has left a red pen, so the blue one is set again for the arrow that carries
        // the speed on past the end of the curve.
        p.setPen(QPen(kCurve, 2));
        Arrow(p, plot.at(0.9, 0.7), plot.at(1.0, 0.7));
        break;
    }
    case OpSetXdest: {
        Rail(p, w, 70);
        p.setPen(kInk);
        p.drawText(QPointF(16, 88), "0");
        p.setPen(QPen(kMark, 2));
        // The target mark and the arrow use fixed x values up to 210, so this picture needs the
        // wide format.
        p.drawLine(QPointF(210, 44), QPointF(210, 76));
        p.drawText(QPointF(205, 90), "X");
        Arrow(p, QPointF(90, 40), QPointF(204, 40));
        p.setPen(kInk);
        p.drawText(QPointF(110, 30), "pozycja zadana");
        break;
    }
    case OpGoHome: {
        Rail(p, w, 190);
        p.setPen(QPen(kInk, 1));
        p.setBrush(kInk);
        // The solid block at the left end stands for the home switch, and the arrow leads from the
        // carriage towards it.
        p.drawRect(QRectF(12, 46, 8, 24));
        p.setBrush(Qt::NoBrush);
        p.drawText(QPointF(10, 30), "home1");
        p.drawText(QPointF(16, 88), "0");
        p.setPen(QPen(kMark, 2));
        Arrow(p, QPointF(168, 40), QPointF(30, 40));
        break;
    }
    case OpBrake: {
        const Plot plot = Axes(p, plotArea, "v", "t");
        // Brake and Stop share their curve up to 0.5. Here the speed ramps down until 0.75, while
        // the Stop curve drops to zero at 0.5 itself.
        Curve(p, plot, {{0.0, 0.0}, {0.05, 0.0}, {0.3, 0.8}, {0.5, 0.8}, {0.75, 0.0}, {1.0, 0.0}}, kCurve);
        DashedTime(p, plot, 0.5, "Brake");
        break;
    }
    case OpStop: {
        const Plot plot = Axes(p, plotArea, "v", "t");
        Curve(p, plot, {{0.0, 0.0}, {0.05, 0.0}, {0.3, 0.8}, {0.5, 0.8}, {0.5, 0.0}, {1.0, 0.0}}, kCurve);
        DashedTime(p, plot, 0.5, "Stop");
        break;
    }
    case OpSetOut: {
        Box(p, QRectF(10, 25, 60, 50), "OUT 1", kFill);
        p.setPen(QPen(kInk, 1.5));
        p.drawLine(QPointF(70, 50), QPointF(120, 50));
        p.setBrush(QColor(0xFF, 0xD0, 0x20));
        p.drawEllipse(QPointF(140, 50), 18, 18);
        p.setBrush(Qt::NoBrush);
        // The cross reaches 12 pixels each way from the lamp's centre, about 17 along the
        // diagonal, so it stays inside the circle of radius 18.
        p.drawLine(QPointF(128, 38), QPointF(152, 62));
        p.drawLine(QPointF(128, 62), QPointF(152, 38));
        p.drawText(QPointF(120, 88), "on / off");
        break;
    }
    case OpSetVal:
        MemoryCell(p, "123");
        break;
    case OpIncVal:
        MemoryCell(p, "+1");
        break;
    case OpDecVal:
        MemoryCell(p, "-1");
        break;
    case OpLabel: {
        for (int i = 0; i < 4; ++i) Box(p, Row(i), i == 1 ? "Label(0,A1)" : "...", i == 1 ? kFill : Qt::white);
        p.setPen(QPen(kMark, 2));
        // The pole runs from y 46 up to 20 beside row 1, and the filled triangle at its top forms
        // the flag.
        p.drawLine(QPointF(100, Row(1).center().y() + 8), QPointF(100, Row(1).top() - 10));
        p.setBrush(kMark);
        p.drawPolygon(QPolygonF(
            {QPointF(100, Row(1).top() - 10), QPointF(126, Row(1).top() - 4), QPointF(100, Row(1).top() + 2)}));
        p.setBrush(Qt::NoBrush);
        p.setPen(kInk);
        p.drawText(QPointF(132, Row(1).center().y()), "A1");
        break;
    }
    case OpJump: {
        Box(p, Row(0), "Label(0,A1)", kFill);
        Box(p, Row(1), "...");
        Box(p, Row(2), "Jump(0,A1)");
        JumpBack(p, Row(2).center() + QPointF(Row(2).width() / 2, 0), 0);
        break;
    }
    case OpJumpInput:
        ConditionalJump(p, "IN1 = on ?");
        break;
    case OpJumpVal:
        ConditionalJump(p, "mem_1 = N ?");
        break;
    case OpJumpNotVal:
        ConditionalJump(p, QString::fromUtf8("mem_1 \u2260 N ?"));
        break;
    case OpWaitTime: {
        Clock(p, QPointF(60, 50), 34);
        p.setPen(kInk);
        p.drawText(QPointF(110, 55), "t [ms]");
        break;
    }
    case OpWaitMsg:
    case OpSendMsg: {
        Envelope(p, QRectF(70, 34, 56, 34));
        p.setPen(QPen(kMark, 2));
        if (picture == OpWaitMsg) {
            Arrow(p, QPointF(10, 51), QPointF(64, 51));
            Clock(p, QPointF(160, 51), 18);
        } else {
            for (int i = 0; i < 3; ++i) {
                // Box leaves an ink pen behind, so the red one is set again for each arrow.
                p.setPen(QPen(kMark, 2));
                // Arrow tips and box centres share the heights 22, 51 and 80, 29 pixels apart.
                Arrow(p, QPointF(130, 51), QPointF(166, 22 + i * 29));
                Box(p, QRectF(170, 14 + i * 29, 22, 16), QString::number(i + 1));
            }
        }
        p.setPen(kInk);
        p.drawText(QPointF(74, 86), "RS485");
        break;
    }
    case OpWaitInput: {
        const Plot plot = Axes(p, plotArea, "IN", "t");
        Signal(p, plot, false, {0.6});
        p.setPen(QPen(kMark, 1.5));
        // The arrow spans the low part of the signal and ends at 0.58, just before the edge at 0.6
        // that ends the wait.
        Arrow(p, plot.at(0.02, 0.45), plot.at(0.58, 0.45));
        p.drawText(plot.at(0.12, 0.55), "czekaj");
        break;
    }
    case OpInterrupt: {
        // A smaller plot leaves the upper right corner free for the "A1" box, which the arrow from
        // the signal's edge points to.
        const Plot plot = Axes(p, QRectF(22, 30, 100, 54), "IN", "t");
        Signal(p, plot, false, {0.45});
        p.setPen(QPen(kMark, 2));
        Arrow(p, plot.at(0.45, 1.0), QPointF(150, 22));
        Box(p, QRectF(126, 4, 68, 16), "A1", kFill);
        break;
    }
    case OpCfgPower: {
        const QRectF bar(20, 34, w - 40, 24);
        p.setPen(QPen(kInk, 1));
        p.setBrush(kFill);
        p.drawRect(QRectF(bar.left(), bar.top(), bar.width() * 0.6, bar.height()));
        p.setBrush(Qt::NoBrush);
        // The outline follows the fill, without a brush, so the border goes round the full bar and
        // the filled 60% still shows.
        p.drawRect(bar);
        // Marks stand at 10, 40, 70 and 100 percent. On a bar 225 wide starting at x 20 they fall
        // on 42.5, 110, 177.5 and 245.
        for (int percent = 10; percent <= 100; percent += 30) {
            const double x = bar.left() + bar.width() * percent / 100.0;
            p.drawLine(QPointF(x, bar.bottom()), QPointF(x, bar.bottom() + 5));
            p.drawText(QPointF(x - 10, bar.bottom() + 18), QString::number(percent) + "%");
        }
        p.drawText(QPointF(bar.left(), bar.top() - 8), "I max");
        break;
    }
    case OpEnd: {
        QPolygonF octagon;
        for (int i = 0; i < 8; ++i) {
            // Starting at 22.5 degrees gives the octagon flat sides at the top, bottom, left and
            // right; starting at 0 would stand it on a corner.
            const double a = M_PI / 8 + i * M_PI / 4;
            octagon << QPointF(100 + 40 * std::cos(a), 50 + 40 * std::sin(a));
        }
        p.setPen(QPen(Qt::white, 2));
        p.setBrush(kMark);
        p.drawPolygon(octagon);
        QFont font = p.font();
        font.setBold(true);
        font.setPixelSize(18);
        p.setFont(font);
        // The white pen set for the border also colours this text.
        p.drawText(QRectF(60, 10, 80, 80), Qt::AlignCenter, "END");
        break;
    }
    default:
        break;
    }
}

}  // namespace

// A width of 0 means there is no picture and gives a null pixmap, before any painter is opened on
// it.
QPixmap DrawHintPicture(int picture) {
    const int width = PictureWidth(picture);
    if (width == 0) return {};
    QPixmap pixmap(width, kPictureHeight);
    pixmap.fill(Qt::white);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QFont font = p.font();
    // The size is in pixels, not points, so text keeps its proportion to the fixed pixel
    // coordinates whatever the screen's resolution.
    font.setPixelSize(10);
    p.setFont(font);
    Draw(p, picture, width);
    return pixmap;
}

// A green arrow points at the middle of three grey text lines, on a transparent ground so that the
// button's own colour shows through.
QIcon InsertGlyph() {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x80, 0x80, 0x80), 1));
    for (int y = 4; y <= 12; y += 4) p.drawLine(QPointF(9, y), QPointF(15, y));
    p.setPen(QPen(QColor(0x10, 0x80, 0x30), 2));
    Arrow(p, QPointF(1, 8), QPointF(8, 8));
    return QIcon(pixmap);
}

}  // namespace hints
