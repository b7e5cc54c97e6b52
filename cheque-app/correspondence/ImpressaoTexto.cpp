// Rich-text printing: the page back ends and the two procedures of the
// printing module. See ImpressaoTexto.h.
//
// A document is laid out again for each print on a copy, against a paint
// device of 1,440 dots to the inch, so one layout unit is one twip whatever
// the printer; the copy's pages are the drawing rectangle's size and a line
// never straddles two pages.
#include "ImpressaoTexto.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QImage>
#include <QPageLayout>
#include <QPainter>
#include <QPen>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>

#include <cassert>

namespace talvex::correspondence {

namespace {

// A 1,440-dpi paint device for layouts in twips.
QImage& dispositivoTwips() {
    // Built on first use and kept until the program ends, because a document layout holds a
    // pointer to its paint device, not a copy.
    static QImage img = [] {
        QImage i(1, 1, QImage::Format_RGB32);
        // 1,440 / 0.0254 is 56,692.9, rounded to 56,693 dots per metre, which Qt turns back into
        // 1,440 dots per inch.
        const int dpm = qRound(print::kTwipsPerInch / 0.0254);
        i.setDotsPerMeterX(dpm);
        i.setDotsPerMeterY(dpm);
        return i;
    }();
    return img;
}

} // namespace

void ImpressoraTexto::desenhaDocumento(const QTextDocument& doc, const QRectF& recorte,
                                       const QPointF& destino) {
    // Both back ends need what beginDocument creates, a painter or a first page, before
    // desenhaRecorte runs. Printing one blank opens the document through the base class; the
    // position is saved and put back because printing moves it.
    if (!documentOpen()) {
        const double x = currentX(), y = currentY();
        print(QStringLiteral(" "), false);
        setCurrentX(x);
        setCurrentY(y);
    }
    desenhaRecorte(doc, recorte, destino);
}

QStringList LinhasNoRecorte(const QTextDocument& doc, const QRectF& recorte) {
    QStringList r;
    QAbstractTextDocumentLayout* layout = doc.documentLayout();
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        const QRectF caixa = layout->blockBoundingRect(b);
        const QTextLayout* tl = b.layout();
        for (int i = 0; i < tl->lineCount(); ++i) {
            const QTextLine l = tl->lineAt(i);
            // l.y() counts from the top of its block, so the block's top is added. The range
            // tested is half open: with pages 13,958 high, a line whose top is exactly 13,958
            // belongs to the second page and is not listed twice.
            const double topo = caixa.top() + l.y();
            if (topo >= recorte.top() && topo < recorte.bottom())
                r << b.text().mid(l.textStart(), l.textLength());
        }
    }
    return r;
}

// ---- the QPrinter back end -----------------------------------------------------

std::unique_ptr<ImpressoraPagina> ImpressoraPagina::paraImpressora(const QString& nome) {
    const QString procurado = nome.trimmed();
    QPrinterInfo info =
        procurado.isEmpty() ? QPrinterInfo::defaultPrinter() : QPrinterInfo::printerInfo(procurado);
    // A name that is not installed throws instead of falling back to the default printer, which is
    // used for a blank name alone.
    if (info.isNull())
        throw print::PrintError(procurado.isEmpty()
                                    ? "no default printer is installed"
                                    : "printer not installed: " + procurado.toStdString());
    return std::unique_ptr<ImpressoraPagina>(
        new ImpressoraPagina(std::make_unique<QPrinter>(info, QPrinter::HighResolution)));
}

std::unique_ptr<ImpressoraPagina> ImpressoraPagina::paraPdf(const QString& caminho) {
    auto p = std::make_unique<QPrinter>(QPrinter::HighResolution);
    p->setOutputFormat(QPrinter::PdfFormat);
    p->setOutputFileName(caminho);
    return std::unique_ptr<ImpressoraPagina>(new ImpressoraPagina(std::move(p)));
}

ImpressoraPagina::ImpressoraPagina(std::unique_ptr<QPrinter> p) : printer_(std::move(p)) {}

// A job still open is finished here, not dropped; call abortaDocumento first to discard it. The
// call has to stay in this class, since a base destructor can no longer reach this finishDocument.
ImpressoraPagina::~ImpressoraPagina() {
    try {
        endDoc();
    } catch (...) {
        // a device failing at the very end has nobody left to tell
    }
}

MedidasPagina ImpressoraPagina::medidas() const {
    // The orientation goes onto a copy of the layout, because the printer itself receives it in
    // beginDocument; measures taken before the document opens then fit the coming page.
    QPageLayout pl = printer_->pageLayout();
    pl.setOrientation(orientation() == print::Orientation::Landscape ? QPageLayout::Landscape
                                                                     : QPageLayout::Portrait);
    // A point is 20 twips, so a sheet 595 points wide measures 11,900.
    const double k = print::kTwipsPerInch / 72.0;
    const QRectF papel = pl.fullRect(QPageLayout::Point);
    const QRectF area = pl.paintRect(QPageLayout::Point);
    MedidasPagina m;
    m.larguraPapel = papel.width() * k;
    m.alturaPapel = papel.height() * k;
    m.deslocamentoX = std::round(area.left() * k);
    m.deslocamentoY = std::round(area.top() * k);
    m.larguraImprimivel = area.width() * k;
    m.alturaImprimivel = area.height() * k;
    return m;
}

void ImpressoraPagina::beginDocument(print::Orientation o) {
    printer_->setPageOrientation(o == print::Orientation::Landscape ? QPageLayout::Landscape
                                                                    : QPageLayout::Portrait);
    painter_ = std::make_unique<QPainter>();
    if (!painter_->begin(printer_.get())) {
        // A null painter_ tells finishDocument and abortaDocumento that there is nothing to close.
        painter_.reset();
        throw print::PrintError("the printer could not start a document");
    }
    // At 600 dots per inch the scale is 600 / 1,440, about 0.417, so 1,440 twips cover 600 dots
    // and the drawing methods can pass twips straight on.
    const double escala = printer_->resolution() / print::kTwipsPerInch;
    painter_->scale(escala, escala);
    painter_->setRenderHint(QPainter::Antialiasing, true);
}

void ImpressoraPagina::drawText(double x, double y, const QString& text, bool) {
    const QFont f = currentFont();
    painter_->setFont(f);
    painter_->setPen(Qt::black);
    // y is the top of the text but QPainter expects the baseline, so the ascent is added.
    painter_->drawText(QPointF(x, y + QFontMetricsF(f, &dispositivoTwips()).ascent()), text);
}

void ImpressoraPagina::drawLine(double x1, double y1, double x2, double y2) {
    QPen pen(Qt::black);
    // drawWidth() is taken as printer dots, which the painter's scale would shrink. 3 dots at 600
    // dpi become 7.2 twips here and come out as 3 dots again.
    pen.setWidthF(drawWidth() * print::kTwipsPerInch / printer_->resolution());
    painter_->setPen(pen);
    painter_->drawLine(QPointF(x1, y1), QPointF(x2, y2));
}

void ImpressoraPagina::drawRectangle(double x, double y, double w, double h) {
    QPen pen(Qt::black);
    pen.setWidthF(drawWidth() * print::kTwipsPerInch / printer_->resolution());
    painter_->setPen(pen);
    painter_->setBrush(Qt::NoBrush);
    painter_->drawRect(QRectF(x, y, w, h));
}

void ImpressoraPagina::drawPicture(const QImage& picture, double x, double y, double w, double h) {
    if (!picture.isNull()) painter_->drawImage(QRectF(x, y, w, h), picture);
}

void ImpressoraPagina::desenhaRecorte(const QTextDocument& doc, const QRectF& recorte,
                                      const QPointF& destino) {
    painter_->save();
    // Brings the wanted part of the document to destino. For a second page starting at 13,958 and
    // a destination top of 1,440 the shift is -12,518. The clip is set after it and is therefore
    // in document coordinates.
    painter_->translate(destino - recorte.topLeft());
    QAbstractTextDocumentLayout::PaintContext ctx;
    ctx.clip = recorte;
    // Text without a colour of its own takes the palette's, which a dark desktop theme could make
    // light.
    ctx.palette.setColor(QPalette::Text, Qt::black);
    painter_->setClipRect(recorte);
    doc.documentLayout()->draw(painter_.get(), ctx);
    painter_->restore();
}

void ImpressoraPagina::novaPagina() {
    assert(painter_);
    if (!printer_->newPage()) throw print::PrintError("the printer could not start a new page");
}

void ImpressoraPagina::abortaDocumento() {
    if (!painter_) return;
    printer_->abort();
    // The painter has to be gone before endDoc, so that finishDocument returns at once.
    painter_.reset();
    endDoc(); // closes the base class's document; nothing is left to finish
}

void ImpressoraPagina::finishDocument() {
    if (!painter_) return;
    const bool ok = painter_->end();
    // Released before the throw, so that the destructor's endDoc does not end the same painter
    // again.
    painter_.reset();
    if (!ok) throw print::PrintError("the printer could not finish the document");
}

// ---- the recording back end ------------------------------------------------------

void ImpressoraTextoGravada::beginDocument(print::Orientation o) {
    print::PrintOp op;
    op.kind = print::PrintOp::Kind::Begin;
    op.orientation = o;
    ops.push_back(op);
    Pagina p;
    p.documento = terminados_;
    paginas.push_back(p);
}

void ImpressoraTextoGravada::drawText(double x, double y, const QString& text, bool endsLine) {
    print::PrintOp op;
    op.kind = print::PrintOp::Kind::Text;
    op.x = x;
    op.y = y;
    op.text = text;
    op.endsLine = endsLine;
    op.fontName = fontName();
    op.fontSize = fontSize();
    op.bold = fontBold();
    ops.push_back(op);
    paginas.back().textos.push_back(op);
}

void ImpressoraTextoGravada::finishDocument() {
    print::PrintOp op;
    op.kind = print::PrintOp::Kind::EndDoc;
    ops.push_back(op);
    ++terminados_;
}

void ImpressoraTextoGravada::novaPagina() {
    Pagina p;
    p.documento = terminados_;
    paginas.push_back(p);
}

void ImpressoraTextoGravada::abortaDocumento() {
    if (!documentOpen()) return;
    // Pages of the open document carry the current terminados_, those of ended ones a smaller
    // number. This must run before endDoc, which raises the counter through finishDocument.
    while (!paginas.empty() && paginas.back().documento == terminados_)
        paginas.pop_back();
    ++abortados;
    // the base class's document is closed without an EndDoc being recorded
    const std::size_t n = ops.size();
    endDoc();
    ops.resize(n);
    --terminados_;
}

int ImpressoraTextoGravada::documentos() const {
    return terminados_;
}

void ImpressoraTextoGravada::desenhaRecorte(const QTextDocument& doc, const QRectF& recorte,
                                            const QPointF& destino) {
    Pagina& p = paginas.back();
    p.destino = QRectF(destino, recorte.size());
    p.linhas += LinhasNoRecorte(doc, recorte);
}

// ---- the two procedures ------------------------------------------------------------

void DefineAlvoImpressora(QTextEdit& editor, const ImpressoraTexto& impressora, int esquerda,
                          int direita, int topo, int fundo, int& largura, int& altura) {
    const MedidasPagina m = impressora.medidas();
    largura = static_cast<int>(std::lround(m.larguraPapel)) - esquerda - direita;
    altura = static_cast<int>(std::lround(m.alturaPapel)) - fundo - topo;
    // The wrap width in screen pixels: A4 with margins of 360 leaves 11,906 - 720 = 11,186 twips,
    // which at 96 dpi is 746 pixels. The lower limit of 1 keeps the width positive when the
    // margins exceed the paper.
    const int pixeis = qMax(1, qRound(largura * editor.logicalDpiX() / print::kTwipsPerInch));
    editor.setLineWrapMode(QTextEdit::FixedPixelWidth);
    editor.setLineWrapColumnOrWidth(pixeis);
}

int ImprimeRTF(const QTextDocument& doc, ImpressoraTexto& impressora, int esquerda, int topo,
               int direita, int fundo) {
    const MedidasPagina m = impressora.medidas();
    // Margins count from the paper's edge but drawing starts at the printable area, so the offset
    // is subtracted: a margin of 1,440 with an offset of 240 starts at 1,200. Width and height do
    // not depend on the offset.
    const QRectF rect(QPointF(esquerda - m.deslocamentoX, topo - m.deslocamentoY),
                      QPointF(m.larguraPapel - direita - m.deslocamentoX,
                              m.alturaPapel - fundo - m.deslocamentoY));
    if (rect.width() <= 0 || rect.height() <= 0)
        throw print::PrintError("the margins leave no room on the page");

    // Laying out a clone leaves the caller's document, which may be showing in an editor, with its
    // own wrapping.
    std::unique_ptr<QTextDocument> copia(doc.clone());
    copia->documentLayout()->setPaintDevice(&dispositivoTwips());
    // The document's own margin would be added to the one already in rect.
    copia->setDocumentMargin(0);
    copia->setPageSize(rect.size());
    // An empty text still prints one page.
    const int paginas = qMax(1, copia->pageCount());
    for (int i = 0; i < paginas; ++i) {
        // The first page is opened by desenhaDocumento, so a new one is asked for from the second
        // on. Page i starts at i times the page height in the document.
        if (i > 0) impressora.novaPagina();
        const QRectF recorte(0, i * rect.height(), rect.width(), rect.height());
        impressora.desenhaDocumento(*copia, recorte, rect.topLeft());
    }
    return paginas;
}

void ImprimeDocumento(const QTextDocument& doc, ImpressoraTexto& impressora) {
    // Set before ImprimeRTF, whose page measures depend on it.
    impressora.setOrientation(print::Orientation::Portrait);
    ImprimeRTF(doc, impressora, kMargemImpressao_twips, kMargemImpressao_twips,
               kMargemImpressao_twips, kMargemImpressao_twips);
    impressora.endDoc();
}

} // namespace talvex::correspondence
