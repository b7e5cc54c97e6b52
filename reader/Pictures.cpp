// Pictures of the reader, drawn with QPainter. See Pictures.h.
#include "Pictures.h"

#include <QPainter>
#include <QPen>
#include <QPolygon>

namespace clipora {

namespace {

// Paints small pixmaps on request, from an id or a button name. picture sends ids 255 to 265 to
// flag, draws 234 and 238 itself and answers other ids with a null pixmap. flag builds most of its
// 32 by 32 images from equal stripes made by bands and paints details over some of them.
// buttonPicture works apart from these. Nothing is cached: each call paints anew, and Qt needs its
// application object to exist first.
QPixmap bands(bool vertical, std::initializer_list<QColor> colours) {
    QPixmap p(32, 32);
    QPainter g(&p);
    const int n = static_cast<int>(colours.size());
    int i = 0;
    // Each stripe ends where the next begins, so rounding leaves no gap: three colours give edges
    // 0, 10, 21 and 32, that is widths of 10, 11 and 11.
    for (const QColor& c : colours) {
        if (vertical)
            g.fillRect(i * 32 / n, 0, (i + 1) * 32 / n - i * 32 / n, 32, c);
        else
            g.fillRect(0, i * 32 / n, 32, (i + 1) * 32 / n - i * 32 / n, c);
        ++i;
    }
    return p;
}

QPixmap flag(int id) {
    switch (id) {
    case 255: { // Brazilian
        QPixmap p = bands(false, {QColor(0, 155, 58)});
        QPainter g(&p);
        g.setPen(Qt::NoPen);
        g.setBrush(QColor(254, 223, 0));
        g.drawPolygon(QPolygon({QPoint(16, 4), QPoint(29, 16), QPoint(16, 28), QPoint(3, 16)}));
        g.setBrush(QColor(0, 39, 118));
        g.drawEllipse(QPoint(16, 16), 6, 6);
        return p;
    }
    case 256:
        return bands(true, {QColor(0, 35, 149), Qt::white, QColor(237, 41, 57)});
    case 257:
        return bands(true, {QColor(0, 146, 70), Qt::white, QColor(206, 43, 55)});
    case 258:
        return bands(false, {Qt::black, QColor(221, 0, 0), QColor(255, 206, 0)});
    case 259:
        return bands(false, {Qt::white, QColor(220, 20, 60)});
    case 260:
        return bands(false, {QColor(116, 172, 223), Qt::white, QColor(116, 172, 223)});
    case 261: {
        QPixmap p = bands(false, {QColor(1, 33, 105)});
        QPainter g(&p);
        // The diagonals under the cross: white, and a thin red one in each.
        g.setPen(QPen(Qt::white, 6));
        g.drawLine(0, 0, 32, 32);
        g.drawLine(32, 0, 0, 32);
        // Red comes after both white diagonals; otherwise the second white line would cut the
        // first red one.
        g.setPen(QPen(QColor(200, 16, 46), 2));
        g.drawLine(0, 0, 32, 32);
        g.drawLine(32, 0, 0, 32);
        // White spans 12 to 19 and red 14 to 17, which leaves a white edge of two pixels on both
        // sides.
        g.fillRect(12, 0, 8, 32, Qt::white);
        g.fillRect(0, 12, 32, 8, Qt::white);
        g.fillRect(14, 0, 4, 32, QColor(200, 16, 46));
        g.fillRect(0, 14, 32, 4, QColor(200, 16, 46));
        return p;
    }
    case 262:
        return bands(false, {Qt::white, QColor(0, 57, 166), QColor(213, 43, 30)});
    case 263:
        // The second colour is listed twice to get half the height: four stripes of 8 pixels show
        // as 8, 16 and 8.
        return bands(false, {QColor(170, 21, 27), QColor(241, 191, 0), QColor(241, 191, 0),
                             QColor(170, 21, 27)});
    case 264: {
        QPixmap p(32, 32);
        p.fill(Qt::white);
        QPainter g(&p);
        // Stripe tops fall at 0, 5, 10, 14, 19, 23 and 28; the block painted afterwards hides the
        // left part of the first three.
        for (int i = 0; i < 7; ++i)
            g.fillRect(0, i * 32 / 7 + (i > 0 ? 1 : 0), 32, 2, QColor(178, 34, 52));
        g.fillRect(0, 0, 14, 14, QColor(60, 59, 110));
        return p;
    }
    case 265: {
        QPixmap p(32, 32);
        p.fill(QColor(210, 210, 210));
        QPainter g(&p);
        g.setPen(Qt::darkGray);
        QFont f = g.font();
        f.setPixelSize(24);
        f.setBold(true);
        g.setFont(f);
        g.drawText(p.rect(), Qt::AlignCenter, QStringLiteral("?"));
        return p;
    }
    default:
        return {};
    }
}

} // namespace

QPixmap picture(int id) {
    if (id >= 255 && id <= 265) return flag(id);
    if (id == 234) {
        QPixmap p(16, 16);
        p.fill(Qt::transparent);
        QPainter g(&p);
        g.setRenderHint(QPainter::Antialiasing);
        g.setBrush(QColor(206, 28, 28));
        g.setPen(Qt::black);
        g.drawEllipse(1, 4, 14, 8);
        g.drawLine(2, 8, 14, 8);
        return p;
    }
    if (id == 238) {
        QPixmap p(100, 33);
        p.fill(Qt::white);
        QPainter g(&p);
        g.setPen(QColor(0, 0, 128));
        QFont f = g.font();
        f.setPixelSize(16);
        f.setBold(true);
        g.setFont(f);
        // The text is centred in the left 84 pixels, which keeps the arrow's place from x = 86
        // free.
        g.drawText(QRect(0, 0, 84, 33), Qt::AlignCenter, QStringLiteral("Clipora"));
        g.setBrush(QColor(0, 0, 128));
        g.drawPolygon(QPolygon({QPoint(86, 13), QPoint(96, 13), QPoint(91, 20)}));
        return p;
    }
    return {};
}

QPixmap buttonPicture(const QString& name) {
    const bool play = name.startsWith(QLatin1String("PLAY"));
    // back() must not be called on an empty string, so an empty name counts as state U and,
    // lacking the PLAY start, gets the square.
    const QChar state = name.isEmpty() ? QChar('U') : name.back();
    QPixmap p(name == QLatin1String("STOPD") ? 26 : 25, 24);
    p.fill(QColor(236, 236, 236));
    QPainter g(&p);
    const bool down = state == 'D', disabled = state == 'X', focused = state == 'F';
    // A raised button is light at the top and left and dark opposite; a pressed one swaps the two.
    g.setPen(down ? Qt::darkGray : Qt::white);
    g.drawLine(0, 0, p.width() - 1, 0);
    g.drawLine(0, 0, 0, 23);
    g.setPen(down ? Qt::white : Qt::darkGray);
    g.drawLine(p.width() - 1, 0, p.width() - 1, 23);
    g.drawLine(0, 23, p.width() - 1, 23);
    const QColor ink =
        disabled ? QColor(160, 160, 160) : (play ? QColor(0, 128, 0) : QColor(160, 0, 0));
    g.setPen(Qt::NoPen);
    g.setBrush(ink);
    const int o = down ? 1 : 0;
    if (play)
        g.drawPolygon(
            QPolygon({QPoint(8 + o, 6 + o), QPoint(18 + o, 12 + o), QPoint(8 + o, 18 + o)}));
    else
        g.drawRect(8 + o, 7 + o, 10, 10);
    if (focused) {
        g.setPen(QPen(Qt::black, 1, Qt::DotLine));
        // Without this the rectangle would be filled with the ink colour and hide the symbol.
        g.setBrush(Qt::NoBrush);
        g.drawRect(3, 3, p.width() - 7, 17);
    }
    return p;
}

} // namespace clipora
