// Printing of rich texts (the printing module RTFmodulo): a printer that,
// besides the cheque program's twips operations, draws a laid-out document
// page by page; DefineAlvoImpressora, which makes the editor wrap its lines
// at the paper's width, and ImprimeRTF, which prints a whole document
// inside margins and leaves the job open on its last page.
//
// The text processor, the payment notice and the cheque letter print through
// here. Distances are twips, margins measured from the paper's edges;
// drawing coordinates are twips from the top left of the printable area.
// Back ends: ImpressoraPagina (a QPrinter by name, or a PDF file) and
// ImpressoraTextoGravada (records pages and texts, for tests). Failures of
// the device throw print::PrintError.
#pragma once

#include "print/Printer.h"
#include "print/RecordingPrinter.h"

#include <QRectF>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class QPainter;
class QPrinter;
class QTextDocument;
class QTextEdit;

namespace talvex::correspondence {

struct MedidasPagina {
    double larguraPapel = 11906, alturaPapel = 16838; // A4
    double deslocamentoX = 0, deslocamentoY = 0;      // paper edge to printable area
    double larguraImprimivel = 11906, alturaImprimivel = 16838;
};

class ImpressoraTexto : public print::Printer {
  public:
    // Measures of the page in the current orientation, twips.
    virtual MedidasPagina medidas() const = 0;
    // Draws the part `recorte` of `doc` (laid out in twips) with its top
    // left at `destino`, on the current page; opens the document first.
    void desenhaDocumento(const QTextDocument& doc, const QRectF& recorte, const QPointF& destino);
    // Width of the printable area, twips (what the printer base reports).
    double pageWidth() const override { return medidas().larguraImprimivel; }
    // Starts a new page of the open document.
    virtual void novaPagina() = 0;
    // Drops the open document: nothing of it is printed.
    virtual void abortaDocumento() = 0;

  protected:
    virtual void desenhaRecorte(const QTextDocument& doc, const QRectF& recorte,
                                const QPointF& destino) = 0;
    void startPage() override { novaPagina(); }
};

class ImpressoraPagina final : public ImpressoraTexto {
  public:
    static std::unique_ptr<ImpressoraPagina> paraImpressora(const QString& nome);
    static std::unique_ptr<ImpressoraPagina> paraPdf(const QString& caminho);
    ~ImpressoraPagina() override;

    MedidasPagina medidas() const override;
    void novaPagina() override;
    void abortaDocumento() override;

  protected:
    void beginDocument(print::Orientation o) override;
    void drawText(double x, double y, const QString& text, bool endsLine) override;
    void drawLine(double x1, double y1, double x2, double y2) override;
    void drawRectangle(double x, double y, double w, double h) override;
    void drawPicture(const QImage& picture, double x, double y, double w, double h) override;
    void finishDocument() override;
    void desenhaRecorte(const QTextDocument& doc, const QRectF& recorte,
                        const QPointF& destino) override;

  private:
    explicit ImpressoraPagina(std::unique_ptr<QPrinter> p);
    std::unique_ptr<QPrinter> printer_;
    std::unique_ptr<QPainter> painter_;
};

// Records what is drawn: the twips operations as print::PrintOp (Begin,
// Text, EndDoc ...) and, for each page, the document part drawn on it.
class ImpressoraTextoGravada final : public ImpressoraTexto {
  public:
    struct Pagina {
        int documento = 0;                  // documents ended before this page
        QRectF destino;                     // where the document part went, twips
        QStringList linhas;                 // the document's lines drawn on the page
        std::vector<print::PrintOp> textos; // twips texts drawn on the page
    };
    explicit ImpressoraTextoGravada(MedidasPagina m = {}) : medidas_(m) {}

    std::vector<print::PrintOp> ops;
    std::vector<Pagina> paginas;
    int abortados = 0;

    MedidasPagina medidas() const override { return medidas_; }
    void novaPagina() override;
    void abortaDocumento() override;
    int documentos() const;

  protected:
    void beginDocument(print::Orientation o) override;
    void drawText(double x, double y, const QString& text, bool endsLine) override;
    void drawLine(double, double, double, double) override {}
    void drawRectangle(double, double, double, double) override {}
    void drawPicture(const QImage&, double, double, double, double) override {}
    void finishDocument() override;
    void desenhaRecorte(const QTextDocument& doc, const QRectF& recorte,
                        const QPointF& destino) override;

  private:
    MedidasPagina medidas_;
    int terminados_ = 0;
};

// Lines of a laid-out document whose tops fall inside `recorte`.
QStringList LinhasNoRecorte(const QTextDocument& doc, const QRectF& recorte);

// Makes `editor` wrap its text at the paper width less the left and right
// margins; returns that width and the usable height in the out values.
void DefineAlvoImpressora(QTextEdit& editor, const ImpressoraTexto& impressora, int esquerda,
                          int direita, int topo, int fundo, int& largura, int& altura);

// Prints the whole document on the printer inside the margins, a page at a
// time; the job stays open on the last page. Returns the pages printed.
int ImprimeRTF(const QTextDocument& doc, ImpressoraTexto& impressora, int esquerda, int topo,
               int direita, int fundo);

// What every caller does with a finished text: portrait, ImprimeRTF with
// one inch all round, and the end of the document.
inline constexpr int kMargemAlvo_twips = 360;
inline constexpr int kMargemImpressao_twips = 1440;
void ImprimeDocumento(const QTextDocument& doc, ImpressoraTexto& impressora);

} // namespace talvex::correspondence
