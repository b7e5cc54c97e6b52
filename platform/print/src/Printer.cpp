// The printer's state and the moves of its current position; what is drawn
// is left to the back end. Fonts are measured sized in twips so the
// recorder and the real devices agree on every width.
#include "print/Printer.h"

#include <QFontMetricsF>

namespace print {

QString mapFontFamily(const QString& name) {
    const QString n = name.trimmed();
    if (n.compare(QLatin1String("Arial"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Liberation Sans");
    if (n.compare(QLatin1String("Courier New"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Liberation Mono");
    if (n.compare(QLatin1String("Times New Roman"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Liberation Serif");
    return n;
}

QFont twipsFont(const QString& name, double sizePoints, bool bold) {
    QFont f(mapFontFamily(name));
    const int px = static_cast<int>(sizePoints * kTwipsPerPoint + 0.5);
    f.setPixelSize(px < 1 ? 1 : px);
    f.setBold(bold);
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setKerning(false);
    return f;
}

void Printer::ensureOpen() {
    if (open_) return;
    beginDocument(orientation_);
    open_ = true;
}

void Printer::print(const QString& text, bool endsLine) {
    ensureOpen();
    drawText(x_, y_, text, endsLine);
    if (endsLine) {
        x_ = 0;
        y_ += textHeight();
    } else {
        x_ += textWidth(text);
    }
}

double Printer::textWidth(const QString& text) const {
    return QFontMetricsF(currentFont()).horizontalAdvance(text);
}

double Printer::textHeight() const {
    return QFontMetricsF(currentFont()).height();
}

void Printer::line(double x1, double y1, double x2, double y2) {
    ensureOpen();
    drawLine(x1, y1, x2, y2);
    x_ = x2;
    y_ = y2;
}

void Printer::rectangle(double x, double y, double width, double height) {
    ensureOpen();
    drawRectangle(x, y, width, height);
    x_ = x + width;
    y_ = y + height;
}

void Printer::paintPicture(const QImage& picture, double x, double y, double width, double height) {
    ensureOpen();
    drawPicture(picture, x, y, width, height);
}

void Printer::newPage() {
    if (!open_) return;
    startPage();
    x_ = 0;
    y_ = 0;
}

void Printer::endDoc() {
    if (!open_) return;
    open_ = false;
    x_ = 0;
    y_ = 0;
    finishDocument();
}

} // namespace print
