// The printer's state and the moves of its current position; what is drawn
// is left to the back end. Fonts are measured sized in twips so the
// recorder and the real devices agree on every width.
#include "print/Printer.h"

#include <QFontMetricsF>

namespace print {

namespace {
// Widths kept per font; past this many the next one starts afresh.
constexpr qsizetype kMedidasGuardadas = 8192;
} // namespace

// Keeps the current position, the font and the document state, and calls the back end's hooks when
// something has to happen. Drawing goes through ensureOpen, which begins a document or starts a
// page put off by endDoc, so nothing opens before there is something to draw. Within a printout on
// a back end that joins documents, endDoc only marks the page as ended, and endPrintout or
// abortPrintout closes the document. Text measures come from a cache that lasts as long as the
// font settings stay the same.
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
    // One pixel stands for one twip: 12 points at 20 twips each give 240. Adding 0.5 rounds to the
    // nearest, and the floor of 1 is there because Qt refuses a pixel size of zero or less.
    const int px = static_cast<int>(sizePoints * kTwipsPerPoint + 0.5);
    f.setPixelSize(px < 1 ? 1 : px);
    f.setBold(bold);
    // Without hinting or kerning a width is the plain sum of glyph advances, which is how
    // PainterPrinter::drawText steps along a line.
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setKerning(false);
    return f;
}

const QFont& Printer::currentFont() const {
    FontCache& c = fontCache_;
    if (!c.metrics || c.name != fontName_ || c.size != fontSize_ || c.bold != fontBold_) {
        c.name = fontName_;
        c.size = fontSize_;
        c.bold = fontBold_;
        c.font = twipsFont(fontName_, fontSize_, fontBold_);
        c.metrics.emplace(c.font);
        // The widths belong to the font just replaced, so they go with it.
        c.widths.clear();
        c.widths.reserve(kMedidasGuardadas);
    }
    return c.font;
}

const QFontMetricsF& Printer::currentMetrics() const {
    // Called for its effect: it fills or refreshes the metrics read on the next line.
    currentFont();
    return *fontCache_.metrics;
}

void Printer::ensureOpen() {
    if (open_) {
        if (pageEnded_) {
            // The page put off by endDoc starts only now that something will be drawn on it, so
            // the last endDoc of a printout leaves no blank page.
            pageEnded_ = false;
            startPage();
        }
        return;
    }
    beginDocument(orientation_);
    // Set after beginDocument returns: if that throws, the printer stays closed and the next
    // drawing tries again.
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
    // A list measures the same dates, names and codes on every page.
    const QFontMetricsF& m = currentMetrics();
    QHash<QString, double>& w = fontCache_.widths;
    if (const auto it = w.constFind(text); it != w.constEnd()) return *it;
    if (w.size() >= kMedidasGuardadas) w.clear();
    const double largura = m.horizontalAdvance(text);
    w.insert(text, largura);
    return largura;
}

double Printer::textHeight() const {
    return currentMetrics().height();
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
    // Unlike line and rectangle, a picture leaves the current position where it was.
    drawPicture(picture, x, y, width, height);
}

void Printer::newPage() {
    // After a joined endDoc a page change is already waiting; starting another here would leave a
    // blank page.
    if (!open_ || pageEnded_) return;
    startPage();
    x_ = 0;
    y_ = 0;
}

void Printer::endDoc() {
    if (!open_) return;
    x_ = 0;
    y_ = 0;
    if (inPrintout_ && joinsDocuments()) {
        pageEnded_ = true;
        return;
    }
    // Cleared before the back end is called, so a failure there does not leave a document to be
    // finished twice.
    open_ = false;
    pageEnded_ = false;
    finishDocument();
}

void Printer::beginPrintout(const QString& title) {
    if (inPrintout_) endPrintout();
    endDoc(); // a document left open before belongs to no printout
    // Set after endDoc, which would otherwise only mark the page ended on a joining back end and
    // carry the old document into this printout.
    inPrintout_ = true;
    title_ = title;
    printoutStarted();
}

void Printer::endPrintout() {
    if (!inPrintout_) return;
    // Cleared first so that endDoc really finishes the document and does not just mark its page
    // ended.
    inPrintout_ = false;
    endDoc();
    printoutEnded(false);
}

void Printer::abortPrintout() {
    const bool had = inPrintout_;
    inPrintout_ = false;
    if (open_) {
        open_ = false;
        pageEnded_ = false;
        x_ = 0;
        y_ = 0;
        abortDocument();
    }
    // A document outside any printout is aborted too, but then there is no printout to report as
    // ended.
    if (had) printoutEnded(true);
}

} // namespace print
