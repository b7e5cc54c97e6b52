// The mouth frame's geometry: the worked example of a 120 x 44 view, the
// vertex counts of the six polygons, the corners' upturn, the unused jaw
// byte and the tongue's limits; and a painted frame.
#include <gtest/gtest.h>

#include <QImage>

#include "MouthView.h"

using namespace clipora;

namespace {

std::vector<QPoint> First(const QPolygon& p, int n) {
    return std::vector<QPoint>(p.begin(), p.begin() + n);
}

} // namespace

TEST(MouthFrame, RestShapeWorkedExample) {
    const MouthFrame f = mouthFrame(kRestShape, 0, 0, 120, 44);
    EXPECT_EQ(First(f.tongue, 6),
              (std::vector<QPoint>{{60, 18}, {59, 17}, {56, 16}, {55, 16}, {54, 16}, {52, 16}}));
    EXPECT_EQ(First(f.upperLip, 6),
              (std::vector<QPoint>{{60, 4}, {59, 4}, {57, 3}, {57, 3}, {56, 3}, {56, 3}}));
}

TEST(MouthFrame, OpenShapeWorkedExample) {
    const MouthBytes open{160, 128, 200, 0, 128, 128, 64, 128};
    const MouthFrame f = mouthFrame(open, 0, 0, 120, 44);
    EXPECT_EQ(First(f.mask, 6),
              (std::vector<QPoint>{{60, 41}, {58, 41}, {54, 40}, {53, 40}, {51, 39}, {48, 38}}));
    EXPECT_EQ(First(f.lowerLip, 6),
              (std::vector<QPoint>{{60, 27}, {58, 27}, {54, 26}, {53, 26}, {51, 26}, {48, 25}}));
}

TEST(MouthFrame, VertexCountsAndMirror) {
    const MouthFrame f = mouthFrame(kRestShape, 0, 0, 120, 47);
    EXPECT_EQ(f.tongue.size(), 96);
    EXPECT_EQ(f.lowerTeeth.size(), 120);
    EXPECT_EQ(f.upperTeeth.size(), 48);
    EXPECT_EQ(f.mask.size(), 128);
    EXPECT_EQ(f.lowerLip.size(), 96);
    EXPECT_EQ(f.upperLip.size(), 120);
    // The second half mirrors the first about the centre line.
    const int n = f.lowerLip.size();
    for (int i = 0; i < n / 2; ++i) {
        EXPECT_EQ(f.lowerLip[n - 1 - i].x(), 2 * 60 - f.lowerLip[i].x());
        EXPECT_EQ(f.lowerLip[n - 1 - i].y(), f.lowerLip[i].y());
    }
    // The mask runs out past the view.
    EXPECT_EQ(f.mask[63], QPoint(-10, 1000));
    EXPECT_EQ(f.mask[64], QPoint(130, 1000));
}

TEST(MouthFrame, JawByteChangesNothing) {
    MouthBytes a{100, 150, 170, 0, 40, 60, 90, 30};
    MouthBytes b = a;
    b[3] = 255;
    const MouthFrame fa = mouthFrame(a, 0, 0, 120, 47), fb = mouthFrame(b, 0, 0, 120, 47);
    EXPECT_EQ(fa.tongue, fb.tongue);
    EXPECT_EQ(fa.mask, fb.mask);
    EXPECT_EQ(fa.upperLip, fb.upperLip);
}

TEST(MouthFrame, CornersRiseAndDrop) {
    // The lower lip's outer edge ends at the corner (xM, cy + U): point 47.
    // Rest width at 120: w = 53, w23 = 35, b1 192: W = 35 + 18 * 192 / 256 = 48.
    MouthBytes m = kRestShape;
    const int cy = 15; // (2 * 0 + 47) / 3
    m[2] = 128;
    EXPECT_EQ(mouthFrame(m, 0, 0, 120, 47).lowerLip[24].y(), cy);
    m[2] = 255; // d = 127 * 48 / 128 = 47, U = -4
    EXPECT_EQ(mouthFrame(m, 0, 0, 120, 47).lowerLip[24].y(), cy - 4);
    m[2] = 0; // d = -48, U = 2
    EXPECT_EQ(mouthFrame(m, 0, 0, 120, 47).lowerLip[24].y(), cy + 2);
    EXPECT_EQ(mouthFrame(m, 0, 0, 120, 47).lowerLip[24].x(), 60 - 48);
}

TEST(MouthFrame, TongueLimits) {
    // Width 120, height 44: cy 14, t6 8, y1 18, y2 38; the tongue's lower
    // curve ends at (cx, yBot) = point 47.
    MouthBytes m = kRestShape;
    m[6] = 128;
    EXPECT_EQ(mouthFrame(m, 0, 0, 120, 44).tongue[0].y(), 18);
    EXPECT_EQ(mouthFrame(m, 0, 0, 120, 44).tongue[47].y(), 38);
    m[6] = 255; // top almost at cy - 2 * t6 = -2
    EXPECT_LE(mouthFrame(m, 0, 0, 120, 44).tongue[0].y(), -1);
    m[6] = 0; // bottom towards cy + H + t8 = 20, never above y2
    EXPECT_EQ(mouthFrame(m, 0, 0, 120, 44).tongue[47].y(), 38);
    m[0] = 255; // H = 34: yB = 54 lies below y2
    EXPECT_EQ(mouthFrame(m, 0, 0, 120, 44).tongue[47].y(), 54);
}

TEST(MouthView, PaintsLipsOnWhite) {
    QImage img(120, 47, QImage::Format_RGB32);
    img.fill(Qt::black);
    QPainter p(&img);
    drawMouth(MouthBytes{160, 128, 200, 0, 128, 128, 64, 128}, p, img.rect(), Qt::white);
    p.end();
    EXPECT_EQ(img.pixelColor(2, 2), QColor(Qt::white));
    bool lips = false;
    for (int y = 0; y < 47 && !lips; ++y)
        lips = img.pixelColor(60, y) == QColor(206, 28, 28);
    EXPECT_TRUE(lips);
}
