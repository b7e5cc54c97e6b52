// The printer on a real device: a QPrinter chosen by name from the
// system's printer list, or a PDF file. Twips are scaled to the device's
// resolution; the page's origin is the top left of the printable area.
//
// A PDF printer writes its first document to the file it was given and
// each later one beside it with "-2", "-3" ... before the extension, so an
// ended document is never overwritten; or it asks a function for the file
// of each document as the document opens, given the printout's title. A
// printout (Printer::beginPrintout) is one file whatever its documents; an
// aborted one leaves no file behind.
//
// Usage:
//   auto p = PainterPrinter::forPrinter("Laser");   // or forPdf("/tmp/x.pdf")
//   p->setFontName("Arial"); p->setCurrentX(1000); p->print("Lisboa", true);
//   p->endDoc();
#pragma once

#include "print/Printer.h"

#include <QFont>
#include <QList>
#include <QPointF>
#include <QRawFont>
#include <QStringList>
#include <functional>
#include <memory>

class QPainter;
class QPrinter;

namespace print {

class PainterPrinter final : public Printer {
  public:
    // The installed printer of that name (blanks around it ignored); the
    // system's default printer when the name is empty. PrintError when no
    // such printer is installed.
    static std::unique_ptr<PainterPrinter> forPrinter(const QString& name);
    static std::unique_ptr<PainterPrinter> forPdf(const QString& path);
    // nextFile names the file of each new document; an empty name refuses
    // the document (PrintError).
    static std::unique_ptr<PainterPrinter>
    forPdfFiles(std::function<QString(const QString& title)> nextFile);
    // Names of the installed printers, in the system's order.
    static QStringList installedPrinters();

    ~PainterPrinter() override; // ends an open document
    // Files written by a PDF printer so far.
    QStringList pdfFiles() const { return written_; }
    QString printoutFile() const override { return lastPrintout_; }
    double pageWidth() const override;

  protected:
    void beginDocument(Orientation o) override;
    void drawText(double x, double y, const QString& text, bool endsLine) override;
    void drawLine(double x1, double y1, double x2, double y2) override;
    void drawRectangle(double x, double y, double w, double h) override;
    void drawPicture(const QImage& picture, double x, double y, double w, double h) override;
    void startPage() override;
    void finishDocument() override;
    bool joinsDocuments() const override { return bool(nextPdfFile_); }
    void abortDocument() override;
    void printoutStarted() override;
    void printoutEnded(bool aborted) override;

  private:
    PainterPrinter(std::unique_ptr<QPrinter> printer,
                   std::function<QString(const QString&)> nextPdfFile);
    void applyPen();
    // Texts in one font are gathered into one run of placed glyphs and
    // drawn together when anything else is drawn or the page ends: a long
    // list is hundreds of thousands of short texts, and the device's cost
    // is mostly per text.
    void flushTexts();

    std::unique_ptr<QPrinter> printer_;
    std::unique_ptr<QPainter> painter_;
    std::function<QString(const QString&)> nextPdfFile_; // empty for a real printer
    QStringList written_;
    QStringList printoutFiles_; // of the printout under way
    QString lastPrintout_;
    QRawFont rawFont_;
    QFont rawFontOf_;
    QList<quint32> pendingGlyphs_;
    QList<QPointF> pendingPositions_;
};

} // namespace print
