// The recording back end: one PrintOp per operation, nothing drawn.
#include "print/RecordingPrinter.h"

#include <algorithm>

namespace print {

// Turns each back-end call into a PrintOp stamped with the font, draw width and colour then in
// force, and appends it to ops. The calls arrive through Printer's public methods, so the log
// shows when documents and pages really start, which may be later than they were asked for.
// documents() counts EndDoc ops, so a document still open or aborted is not counted.
PrintOp RecordingPrinter::base(PrintOp::Kind k) const {
    PrintOp op;
    op.kind = k;
    op.fontName = fontName();
    op.fontSize = fontSize();
    op.bold = fontBold();
    op.drawWidth = drawWidth();
    op.drawColor = drawColor();
    return op;
}

std::vector<PrintOp> RecordingPrinter::texts() const {
    std::vector<PrintOp> t;
    std::copy_if(ops.begin(), ops.end(), std::back_inserter(t),
                 [](const PrintOp& op) { return op.kind == PrintOp::Kind::Text; });
    return t;
}

int RecordingPrinter::documents() const {
    return static_cast<int>(std::count_if(ops.begin(), ops.end(), [](const PrintOp& op) {
        return op.kind == PrintOp::Kind::EndDoc;
    }));
}

std::vector<int> RecordingPrinter::pagesPerDocument() const {
    std::vector<int> pages;
    // The first page has no NewPage op, so counting starts at 1: Begin, Text, NewPage, Text,
    // EndDoc gives {2}. A document still open is not listed.
    int current = 1;
    for (const PrintOp& op : ops) {
        if (op.kind == PrintOp::Kind::NewPage) ++current;
        if (op.kind == PrintOp::Kind::EndDoc) {
            pages.push_back(current);
            current = 1;
        }
    }
    return pages;
}

void RecordingPrinter::beginDocument(Orientation o) {
    PrintOp op = base(PrintOp::Kind::Begin);
    // base() leaves the orientation at its default, so only a Begin op tells the real one.
    op.orientation = o;
    ops.push_back(op);
}

void RecordingPrinter::drawText(double x, double y, const QString& text, bool endsLine) {
    PrintOp op = base(PrintOp::Kind::Text);
    // Printer::print draws before it moves, so this is where the text starts, not where it ends.
    op.x = x;
    op.y = y;
    op.text = text;
    op.endsLine = endsLine;
    ops.push_back(op);
}

void RecordingPrinter::drawLine(double x1, double y1, double x2, double y2) {
    PrintOp op = base(PrintOp::Kind::Line);
    op.x = x1;
    op.y = y1;
    op.x2 = x2;
    op.y2 = y2;
    ops.push_back(op);
}

void RecordingPrinter::drawRectangle(double x, double y, double w, double h) {
    PrintOp op = base(PrintOp::Kind::Rectangle);
    op.x = x;
    // The size, not the far corner: rectangle(5, 6, 7, 8) logs 7 and 8 here, while the printer's
    // position moves to (12, 14).
    op.y = y;
    op.x2 = w;
    op.y2 = h;
    ops.push_back(op);
}

void RecordingPrinter::drawPicture(const QImage& picture, double x, double y, double w, double h) {
    PrintOp op = base(PrintOp::Kind::Picture);
    op.x = x;
    op.y = y;
    op.x2 = w;
    op.y2 = h;
    // Only the pixel size is kept, not the image. A null picture is logged as well, though
    // PainterPrinter draws nothing for it.
    op.pictureSize = picture.size();
    ops.push_back(op);
}

void RecordingPrinter::startPage() {
    // In a joined printout this op comes with the next page's first drawing, not with the endDoc
    // before it.
    ops.push_back(base(PrintOp::Kind::NewPage));
}

void RecordingPrinter::abortDocument() {
    ops.push_back(base(PrintOp::Kind::Abort));
}

void RecordingPrinter::finishDocument() {
    ops.push_back(base(PrintOp::Kind::EndDoc));
}

} // namespace print
