// The QPainter back end: a painter on a QPrinter, its window scaled so one
// logical unit is one twip. A document is one painter session.
#include "print/PainterPrinter.h"

#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPageLayout>
#include <QPainter>
#include <QPen>
#include <QPrinter>
#include <QPrinterInfo>

namespace print {

// Turns the base class's drawing calls into painter work on one QPrinter, which either feeds an
// installed printer or writes PDF files named by a callback. beginDocument creates the painter,
// and finishDocument or abortDocument drops it. Text is not painted at once: drawText gathers
// glyphs and positions, and flushTexts has to run before the font changes, a shape or picture is
// drawn, or the page or document ends. Files begun during a printout are listed apart, so that an
// aborted printout can take them back.
QStringList PainterPrinter::installedPrinters() {
    return QPrinterInfo::availablePrinterNames();
}

std::unique_ptr<PainterPrinter> PainterPrinter::forPrinter(const QString& name) {
    const QString wanted = name.trimmed();
    QPrinterInfo info =
        wanted.isEmpty() ? QPrinterInfo::defaultPrinter() : QPrinterInfo::printerInfo(wanted);
    if (info.isNull())
        throw PrintError(wanted.isEmpty() ? "no default printer is installed"
                                          : "printer not installed: " + wanted.toStdString());
    auto printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    // The empty callback is what marks a real printer: beginDocument then sets no file name, and
    // abortDocument cancels the job.
    return std::unique_ptr<PainterPrinter>(new PainterPrinter(std::move(printer), {}));
}

std::unique_ptr<PainterPrinter>
PainterPrinter::forPdfFiles(std::function<QString(const QString&)> nextFile) {
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    return std::unique_ptr<PainterPrinter>(
        new PainterPrinter(std::move(printer), std::move(nextFile)));
}

std::unique_ptr<PainterPrinter> PainterPrinter::forPdf(const QString& path) {
    // Shared through a pointer, so copies of the callback go on counting together. For
    // "cheque.pdf" the first call returns the path itself; the second finds the count at 1, raises
    // it to 2 and returns "cheque-2.pdf".
    auto documents = std::make_shared<int>(0);
    return forPdfFiles([path, documents](const QString&) {
        if ((*documents)++ == 0) return path;
        const QFileInfo fi(path);
        const QString suffix = fi.suffix().isEmpty() ? QString() : "." + fi.suffix();
        return fi.path() + "/" + fi.completeBaseName() + "-" + QString::number(*documents) + suffix;
    });
}

PainterPrinter::PainterPrinter(std::unique_ptr<QPrinter> printer,
                               std::function<QString(const QString&)> nextPdfFile)
    : printer_(std::move(printer)), nextPdfFile_(std::move(nextPdfFile)) {}

PainterPrinter::~PainterPrinter() {
    try {
        // Has to happen in this destructor: by the time the base's runs, the overrides that finish
        // a document are gone. endDoc then covers a document opened outside a printout.
        endPrintout();
        endDoc();
    } catch (...) {
        // A device failing at the very end has nobody left to tell.
    }
}

void PainterPrinter::beginDocument(Orientation o) {
    // Orientation and file name go in before the painter begins, because begin() opens the output
    // with them.
    printer_->setPageOrientation(o == Orientation::Landscape ? QPageLayout::Landscape
                                                             : QPageLayout::Portrait);
    if (nextPdfFile_) {
        const QString file = nextPdfFile_(printoutTitle());
        if (file.isEmpty()) throw PrintError("no file to write the document to");
        printer_->setOutputFileName(file);
        written_.push_back(file);
        if (inPrintout()) printoutFiles_.push_back(file);
    }
    painter_ = std::make_unique<QPainter>();
    if (!painter_->begin(printer_.get())) {
        painter_.reset();
        // The name was listed before the start was tried, so it is taken back here; otherwise both
        // lists would hold a document that never began.
        if (nextPdfFile_) {
            written_.pop_back();
            if (inPrintout()) printoutFiles_.pop_back();
        }
        throw PrintError("the printer could not start a document");
    }
    // Device pixels per twip: at 1200 dpi and 1440 twips to the inch, 1200 / 1440 = 0.833.
    const double scale = printer_->resolution() / kTwipsPerInch;
    painter_->scale(scale, scale);
    painter_->setRenderHint(QPainter::Antialiasing, true);
}

double PainterPrinter::pageWidth() const {
    const int dpi = printer_->resolution();
    // Only the area inside the margins counts. It is measured in pixels and turned back into
    // twips: 9600 pixels at 1200 dpi are 9600 * 1440 / 1200 = 11520. No document need be open.
    return printer_->pageLayout().paintRectPixels(dpi).width() * kTwipsPerInch / dpi;
}

void PainterPrinter::applyPen() {
    QPen pen(drawColor());
    // The draw width counts device pixels, while the painter works in twips. A width of 2 at 1200
    // dpi becomes 2.4 twips, which the painter's scale brings back to 2 pixels.
    pen.setWidthF(drawWidth() * kTwipsPerInch / printer_->resolution());
    painter_->setPen(pen);
    painter_->setBrush(Qt::NoBrush);
}

void PainterPrinter::drawText(double x, double y, const QString& text, bool) {
    const QFont& f = currentFont();
    if (!(f == rawFontOf_) || !rawFont_.isValid()) {
        // The waiting glyph numbers mean something only in the old raw font, so they are painted
        // before it is replaced.
        flushTexts();
        rawFontOf_ = f;
        rawFont_ = QRawFont::fromFont(f);
    }
    if (!rawFont_.isValid()) { // no outline font: the painter lays the text out
        painter_->setFont(f);
        painter_->setPen(Qt::black);
        painter_->drawText(QPointF(x, y + currentMetrics().ascent()), text);
        return;
    }
    const QList<quint32> glyphs = rawFont_.glyphIndexesForString(text);
    const QList<QPointF> advances = rawFont_.advancesForGlyphIndexes(glyphs);
    // The caller gives the top of the text but glyphs sit on the baseline, hence the ascent.
    QPointF at(x, y + currentMetrics().ascent());
    for (qsizetype i = 0; i < glyphs.size(); ++i) {
        pendingGlyphs_.push_back(glyphs[i]);
        pendingPositions_.push_back(at);
        // value() gives a zero step if an advance is missing, where plain indexing would read past
        // the end.
        at += advances.value(i);
    }
}

void PainterPrinter::flushTexts() {
    // With no painter the waiting glyphs are dropped, so they cannot turn up in the next document.
    if (pendingGlyphs_.isEmpty() || !painter_) {
        pendingGlyphs_.clear();
        pendingPositions_.clear();
        return;
    }
    QGlyphRun run;
    run.setRawFont(rawFont_);
    run.setGlyphIndexes(pendingGlyphs_);
    run.setPositions(pendingPositions_);
    painter_->setPen(Qt::black);
    painter_->drawGlyphRun(QPointF(0, 0), run);
    pendingGlyphs_.clear();
    pendingPositions_.clear();
}

void PainterPrinter::drawLine(double x1, double y1, double x2, double y2) {
    flushTexts();
    applyPen();
    painter_->drawLine(QPointF(x1, y1), QPointF(x2, y2));
}

void PainterPrinter::drawRectangle(double x, double y, double w, double h) {
    flushTexts();
    applyPen();
    painter_->drawRect(QRectF(x, y, w, h));
}

void PainterPrinter::drawPicture(const QImage& picture, double x, double y, double w, double h) {
    if (picture.isNull()) return;
    flushTexts();
    painter_->drawImage(QRectF(x, y, w, h), picture);
}

void PainterPrinter::startPage() {
    flushTexts();
    if (!painter_ || !printer_->newPage())
        throw PrintError("the printer could not start a new page");
}

void PainterPrinter::abortDocument() {
    // Dropped, not flushed: the page they belong to is being thrown away.
    pendingGlyphs_.clear();
    pendingPositions_.clear();
    if (!painter_) return;
    if (!nextPdfFile_) printer_->abort(); // the job under way is cancelled
    // For a PDF, ending the painter closes the file before printoutEnded deletes it.
    painter_->end();
    painter_.reset();
}

void PainterPrinter::printoutStarted() {
    printoutFiles_.clear();
}

void PainterPrinter::printoutEnded(bool aborted) {
    if (aborted) {
        // An aborted printout leaves lastPrintout_ alone, so it still names the last one
        // completed.
        for (const QString& f : printoutFiles_) {
            QFile::remove(f);
            written_.removeAll(f);
        }
        printoutFiles_.clear();
        return;
    }
    // Empty when the printout drew nothing or went to a real printer.
    lastPrintout_ = printoutFiles_.isEmpty() ? QString() : printoutFiles_.last();
    printoutFiles_.clear();
}

void PainterPrinter::finishDocument() {
    flushTexts();
    if (!painter_) return;
    const bool ok = painter_->end();
    // Let go before the throw, so a failed end leaves no stale painter behind.
    painter_.reset();
    if (!ok) throw PrintError("the printer could not finish the document");
}

} // namespace print
