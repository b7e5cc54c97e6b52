// A printer that draws nothing and logs every operation it is asked for,
// with its position in twips and the font state at that moment, so tests
// can check exactly where each item of a page lands.
//
// Ops appear in the order they were made; a document's first op is its
// Begin (with the orientation taken), its last an EndDoc; a NewPage parts
// two pages of one document.
#pragma once

#include "print/Printer.h"

#include <QSize>
#include <vector>

namespace print {

struct PrintOp {
    enum class Kind { Begin, Text, Line, Rectangle, Picture, NewPage, EndDoc, Abort };
    Kind kind = Kind::Text;
    double x = 0, y = 0;   // text: top left; line: first end; others: top left
    double x2 = 0, y2 = 0; // line: second end; rectangle and picture: width, height
    QString text;          // text only
    bool endsLine = false; // text only
    QString fontName;      // as set, before mapping
    double fontSize = 0;
    bool bold = false;
    int drawWidth = 1;
    QColor drawColor = Qt::black;                    // lines and outlines
    Orientation orientation = Orientation::Portrait; // Begin only
    QSize pictureSize;                               // picture only
};

class RecordingPrinter final : public Printer {
  public:
    std::vector<PrintOp> ops;
    // What pageWidth() answers: an A4 page by default.
    double pageWidth_twips = 11906;
    double pageWidth() const override { return pageWidth_twips; }
    // Behaves as a printer that keeps a printout in one document (a PDF).
    bool joins = false;

    // The Text ops only, in order.
    std::vector<PrintOp> texts() const;
    int documents() const; // EndDoc ops so far
    // Pages of each ended document, in order.
    std::vector<int> pagesPerDocument() const;

  protected:
    void beginDocument(Orientation o) override;
    void drawText(double x, double y, const QString& text, bool endsLine) override;
    void drawLine(double x1, double y1, double x2, double y2) override;
    void drawRectangle(double x, double y, double w, double h) override;
    void drawPicture(const QImage& picture, double x, double y, double w, double h) override;
    void startPage() override;
    void finishDocument() override;
    bool joinsDocuments() const override { return joins; }
    void abortDocument() override;

  private:
    PrintOp base(PrintOp::Kind k) const;
};

} // namespace print
