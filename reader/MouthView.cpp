// Geometry and painting of the mouth view. All integer arithmetic is C's
// (division truncates toward zero); mixed expressions are evaluated in
// double precision in the order written, then truncated.
#include "MouthView.h"

#include <QPaintEvent>

#include <algorithm>
#include <vector>

namespace clipora {

namespace {

// Turns eight mouth bytes into six polygons and paints them. mouthFrame() derives sizes from the
// rectangle, traces the left half of each shape with flatten(), and lets mirrored() add the right
// half. drawMouth() then paints the shapes back to front, with the mask covering whatever tongue
// and teeth reach past the lips. MouthView keeps the current bytes and draws them at each paint
// event.
struct Pt {
    int x, y;
};

Pt mid(Pt a, Pt b) {
    return {(a.x + b.x) / 2, (a.y + b.y) / 2};
}

// Depth 0 gives P0, P1, P2; deeper splits at the middle, left piece first.
void flatten(Pt p0, Pt p1, Pt p2, Pt p3, int depth, std::vector<Pt>& out) {
    // P3 is not emitted, so the next curve must start there or the caller must add the point.
    // Depth 3 gives 8 pieces of 3 points, 24 in all.
    if (depth == 0) {
        out.push_back(p0);
        out.push_back(p1);
        out.push_back(p2);
        return;
    }
    // The halves meet at the middle of P1 and P2. With x values 10 and 20, m is at 15 and the left
    // half's third point at (10 + 15) / 2 = 12.
    const Pt m = mid(p1, p2);
    flatten(p0, mid(p0, p1), mid(p1, m), m, depth - 1, out);
    flatten(m, mid(m, p2), mid(p2, p3), p3, depth - 1, out);
}

int tr(double v) {
    return static_cast<int>(v);
}

// A blend of a and b by k: a·(1 − k) + b·k, truncated.
int blend(double a, double b, double k) {
    return tr(a * (1 - k) + b * k);
}

// The second half is walked backwards so that the outline continues without crossing itself. With
// cx 60, x 20 becomes 100.
QPolygon mirrored(const std::vector<Pt>& half, int cx) {
    QPolygon poly;
    poly.reserve(static_cast<int>(half.size() * 2));
    for (const Pt& p : half)
        poly << QPoint(p.x, p.y);
    for (auto it = half.rbegin(); it != half.rend(); ++it)
        poly << QPoint(2 * cx - it->x, it->y);
    return poly;
}

} // namespace

MouthFrame mouthFrame(const MouthBytes& b, int left, int top, int right, int bottom) {
    const int cx = (left + right) / 2;
    // The centre line lies a third of the way down: top 0 and bottom 60 give 20.
    const int cy = (2 * top + bottom) / 3;
    // The single-precision constant, multiplied in double: 120 gives 53.
    const int w = static_cast<int>(static_cast<double>(right - left) * static_cast<double>(0.45f));
    // For a width of 120, w is 53, so w23 is 35, lipU 10, lipL 13, t6 8 and t8 6.
    const int w23 = (2 * w) / 3;
    const int lipU = w / 5, lipL = w / 4, t6 = w / 6, t8 = w / 8;

    const int upT = b[4] * t6 / 256;
    const int lowT = b[5] * t8 / 256;
    // Half the lip width runs from w23 towards w. With w 53, byte 0 gives 35, 192 gives 35 + 13 =
    // 48, and 255 gives 52.
    const int W = w23 + (w - w23) * b[1] / 256;
    const int H = b[0] * w23 / 256;
    // U moves the mouth corners, and y grows downwards. With W 48, byte 255 gives d 47 and U -4,
    // raising them; byte 0 gives d -48 and U 2, lowering them; 128 leaves them level.
    const int d = (b[2] - 128) * W / 128;
    const int U = b[2] >= 128 ? -d / 10 : -d / 20;
    const double T = b[7] * 0.00392156862745098;
    // At most one of fwd and back is above zero, and at byte 128 both are zero. Byte 0 gives back
    // 1, while 255 gives fwd just over 0.99.
    const double fwd = b[6] >= 128 ? (b[6] - 128) * 0.0078125 : 0;
    const double back = b[6] < 128 ? (128 - b[6]) * 0.0078125 : 0;

    MouthFrame f;
    std::vector<Pt> h;

    // Tongue.
    {
        const int y1 = cy + t6 / 2, y2 = y1 + (5 * t6) / 2, yTop = cy - 2 * t6;
        const int yB = cy + H + t8, xT = cx - (3 * w) / 5;
        const int k = tr(1.1 * y1 - (1.1 - 1) * y2);
        // max() keeps the tongue's bottom from rising above y2. With w 53, cy 20 and back 1, H 0
        // gives yB 26 and the result stays 44, while H 34 gives 60.
        const int yBot = std::max(y2, blend(y2, yB, back));
        const int yMid = tr((y2 + y1) * 0.5);
        h.clear();
        flatten({cx, blend(y1, yTop, fwd)}, {tr(0.8 * cx + (1 - 0.8) * xT), blend(k, yTop, fwd)},
                {xT, tr(0.8 * y1 + (1 - 0.8) * y2)}, {xT, yMid}, 3, h);
        flatten({xT, yMid}, {xT, tr(0.7 * y2 + 0.3 * y1)}, {tr((cx + xT) * 0.5), yBot}, {cx, yBot},
                3, h);
        f.tongue = mirrored(h, cx);
    }

    // Teeth.
    {
        const int xW = cx - w;
        h.clear();
        flatten({cx, cy + H}, {tr(0.6 * cx + 0.4 * xW), cy + H},
                {tr(0.2 * cx + 0.8 * xW), tr((1 - 0.33) * cy + 0.33 * (cy + H))}, {xW, cy}, 3, h);
        // Doubled end points make flatten() produce a straight edge.
        flatten({xW, cy}, {xW, cy}, {xW, cy + t8}, {xW, cy + t8}, 2, h);
        flatten({xW, cy + t8},
                {tr(0.2 * cx + 0.8 * xW), tr(0.33 * (cy + H + t8) + (1 - 0.33) * (cy + t8))},
                {tr(0.6 * cx + 0.4 * xW), cy + H + t8}, {cx, cy + H + t8}, 3, h);
        f.lowerTeeth = mirrored(h, cx);

        h.clear();
        const Pt p2{tr(0.8 * cx + (1 - 0.8) * xW), cy};
        flatten({cx, cy + t6 / 6}, {tr((1 - 0.85) * xW + 0.85 * cx), cy + t6 / 6}, p2, p2, 1, h);
        flatten({tr(0.75 * cx + 0.25 * xW), cy}, {tr((cx + xW) * 0.5), cy - t6 / 10},
                {tr(0.25 * cx + 0.75 * xW), cy - t6 / 6}, {xW, cy - t6 / 3}, 1, h);
        flatten({xW, cy - t6 / 3}, {xW, cy - t6 / 3}, {xW, cy - t6}, {xW, cy - t6}, 1, h);
        flatten({xW, cy - t6}, {xW, cy - t6}, {cx, cy - t6}, {cx, cy - t6}, 1, h);
        f.upperTeeth = mirrored(h, cx);
    }

    // Lips and mask.
    const int xM = cx - W;
    // Goes from the mouth corner at k 0 to the centre line at k 1. With xM 12 and cx 60, by(0.2)
    // is 21.6, cut to 21.
    const auto by = [&](double k) { return blend(xM, cx, k); };
    const int yUp = cy - lipU - upT;
    // T pulls the lower lip's inner edge up towards cy. With cy 20, H 34 and lowT 0, it lies at 54
    // for T 0 and at 23 for T 1.
    const int yLi = blend(cy + H + lowT, cy, 0.9 * T);
    const int yLo = blend(cy + H + lowT + lipL, cy + lipL, 0.8 * T);
    const double k1 = 0.8 * T + 0.6 * (1 - T);
    const double k2 = 0.2 * (1 - T) + 0.4 * T;
    const double k3 = 0.33 * (1 - T) + 0.2 * T;
    const double k4 = 0.2 * (1 - T) + 0.3 * T;
    const double k5 = 0.5 * (1 - T) + 0.6 * T;
    const double k6 = 0.2 * (1 - T) + 0.5 * T;
    const double k7 = 0.1 * T + 0.33 * (1 - T);
    const double k8 = 0.33 * (1 - T) + 0.5 * T;
    const double k9 = 0.8 * T + 0.66 * (1 - T);
    const double k10 = 0.5 * (1 - T);
    const double k11 = 0.75 * (1 - T);
    const double k12 = (1 - T) + 0.4 * T;
    const int yUi = blend(cy, cy - upT, k12);
    const Pt bow0{tr(0.8 * cx + (1 - 0.8) * xM), yUp - lipU / 8};
    const int u3 = U / 3, u23 = (2 * U) / 3;

    h.clear();
    flatten({cx, yLo}, {by(k1), yLo + u3}, {by(k2), u23 + blend(cy, yLo, k3)}, {xM, cy + U}, 3, h);
    flatten({xM, cy + U}, {by(k4), u23 + tr(0.3 * yUp + 0.7 * cy)},
            {by(k5), u3 + tr(0.4 * cy + 0.6 * yUp)}, bow0, 3, h);
    flatten(bow0, {tr(0.9 * cx + (1 - 0.9) * xM), yUp}, {tr(0.95 * cx + (1 - 0.95) * xM), yUp},
            {cx, yUp}, 2, h);
    // Adds the end point flatten() left out, then leads the outline round outside the view, so the
    // filled area is what surrounds the lips. The limits -10 and 1000 are fixed, so the view must
    // start near 0 and end above 1000.
    h.push_back({cx, yUp});
    h.push_back({cx, -10});
    h.push_back({-10, -10});
    h.push_back({-10, 1000});
    f.mask = mirrored(h, cx);

    h.clear();
    flatten({cx, yLi}, {by(k1), yLi + u3}, {by(k6), u23 + blend(cy, yLi, k7)}, {xM, cy + U}, 3, h);
    // The outer edge uses the mask's control points in reverse order, so lip and mask meet without
    // a gap.
    flatten({xM, cy + U}, {by(k2), u23 + blend(cy, yLo, k3)}, {by(k1), yLo + u3}, {cx, yLo}, 3, h);
    f.lowerLip = mirrored(h, cx);

    h.clear();
    flatten({cx, yUp}, {tr(0.95 * cx + (1 - 0.95) * xM), yUp},
            {tr(0.9 * cx + (1 - 0.9) * xM), yUp - lipU / 10}, bow0, 2, h);
    flatten(bow0, {by(k5), u3 + tr(0.4 * cy + 0.6 * yUp)}, {by(k4), u23 + tr(0.3 * yUp + 0.7 * cy)},
            {xM, cy + U}, 3, h);
    flatten({xM, cy + U}, {by(k8), u23 + blend(cy, cy - upT, k10) + lipU / 8},
            {by(k9), u3 + blend(cy, cy - upT, k11)}, {cx, yUi + lipU / 6}, 3, h);
    f.upperLip = mirrored(h, cx);
    return f;
}

void drawMouth(const MouthBytes& m, QPainter& p, const QRect& r, const QColor& background) {
    // QRect's right() and bottom() are the last pixels inside, while mouthFrame() expects
    // exclusive edges: a 120 wide view at 0 has right() 119 and passes 120.
    const MouthFrame f = mouthFrame(m, r.left(), r.top(), r.right() + 1, r.bottom() + 1);
    p.fillRect(r, background);
    p.save();
    // The mask reaches beyond r, so without the clip it would paint over its surroundings. save()
    // and restore() give the caller back its clip, pen and brush.
    p.setClipRect(r);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(QColor(180, 79, 61));
    p.drawPolygon(f.tongue);
    p.setBrush(QColor(244, 245, 216));
    p.drawPolygon(f.lowerTeeth);
    p.drawPolygon(f.upperTeeth);
    // With a pen, the mask's border and the seam from the upper lip to the top would show as black
    // lines.
    p.setPen(Qt::NoPen);
    p.setBrush(background);
    p.drawPolygon(f.mask);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(QColor(206, 28, 28));
    p.drawPolygon(f.lowerLip);
    p.drawPolygon(f.upperLip);
    p.restore();
}

MouthView::MouthView(QWidget* parent) : QWidget(parent) {}

// Reads m_mouth as it is now; assigning the member does not repaint, so whoever changes it must
// also call update().
void MouthView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    drawMouth(m_mouth, p, rect(), Qt::white);
}

} // namespace clipora
