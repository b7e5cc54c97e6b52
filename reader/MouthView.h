// The mouth animation view under the dialog's buttons: draws, from the 8
// mouth bytes (TTSMOUTH order), a white background, the tongue, two rows
// of teeth, a mask hiding everything outside the lips, and the two lips,
// as polygons whose outlines are flattened curves in integer pixels.
// Each notification is one frame; nothing is animated between them.
//
// mouthFrame() computes the six polygons of a frame without painting, so
// that the geometry can be checked; drawMouth() paints them.
#pragma once

#include <QColor>
#include <QPainter>
#include <QPolygon>
#include <QRect>
#include <QWidget>

#include <array>
#include <cstdint>

namespace clipora {

using MouthBytes = std::array<std::uint8_t, 8>;
inline constexpr MouthBytes kRestShape{0, 192, 128, 0, 0, 0, 0, 0};

struct MouthFrame {
    QPolygon tongue, lowerTeeth, upperTeeth, mask, lowerLip, upperLip;
};

// The rectangle as (left, top, right, bottom), right and bottom exclusive.
MouthFrame mouthFrame(const MouthBytes& m, int left, int top, int right, int bottom);
void drawMouth(const MouthBytes& m, QPainter& p, const QRect& r, const QColor& background);

class MouthView : public QWidget {
    Q_OBJECT
  public:
    explicit MouthView(QWidget* parent = nullptr);
    MouthBytes m_mouth = kRestShape;

  protected:
    void paintEvent(QPaintEvent*) override;
};

} // namespace clipora
