// Cheque page printing: the variable items of a cheque put into the boxes
// of a pre-printed form, at the positions of the print layout.
//
//   ImpressaoCheques imp(opcoes, &formulario);
//   imp.ImprimeCheque();              // ChequeImpressao, with its duplicate
//   imp.ImprimeSeleccao(ids);         // a run over the selected cheques
//
// Positions are twips from the top left of the printable area, sums of
// 16-bit layout values computed in 16-bit arithmetic: a sum out of range is
// the overflow error 6. The five texts of cheque 2 and 3 of a sheet move
// down by SaltoCheque once or twice; so do the crossing, the pictures and a
// duplicate's account line, which belong to the same cheque.
//
// Every printout ends its print job: a single cheque when it is drawn, its
// first copy before the user is asked for the duplicate's paper, a run at
// the end of each pass; "Salto Página" adds the ends the printing dialog
// asks for (each copy, each full sheet of three). A run without page breaks
// starts a new page of its job when it comes back to "Cheque 1".
//
// The printing writes nothing to the database; a run posts its cheques
// through RegistaChequeSeleccao when its first number is exactly "1".
// Messages go through MsgBox; the printer, the pictures and the payment
// notice come from servicosImpressao().
#pragma once

#include "talvex/printing/FormularioCheque.h"
#include "talvex/printing/OpcoesImpressao.h"
#include "talvex/runtime/Configuracao.h"
#include "talvex/runtime/DriverImpressora.h"

#include "database/BaseDados.h"
#include "print/PainterPrinter.h"
#include "print/Printer.h"

#include <QChar>
#include <QImage>
#include <QStringView>
#include <functional>
#include <optional>
#include <set>
#include <stdexcept>

namespace talvex::printing {

// The amount in its ten-character box form: the text read as the amount box
// reads it (an empty text is 0), written "#######0.00" with the decimal
// comma and filled on the left with `simbolo`. Throws ErroImpressao(13) for
// a text that is no amount, ErroImpressao(5) when it needs more than ten
// characters.
QString QuantiaEmCaixas(QStringView quantia, QChar simbolo);

// The payee line of a cheque holds this many characters (11-point bold);
// the cheque form takes no more, and a longer stored payee prints cut.
inline constexpr int kTamanhoOrdem = 60;

// The eight figures "yyyymmdd" of a date text "dd     mm    yyyy" (day,
// month and year parted by blanks). Throws ErroImpressao(13) when the text
// is no date.
QString FigurasData(QStringView dataTexto);

// The amount's value that chooses the band of the words, read as the amount
// box reads it ("1.234,5", "4567.5"); 0 for a text that is no amount.
double ValorDaQuantia(QStringView quantia);

struct BandaExtenso {
    int tamanho;  // points
    bool negrito; // false: bold is turned off for the words
    int desvio;   // twips downwards
};
BandaExtenso BandaDoValor(double valor);

// A 16-bit sum taken left to right; ErroImpressao(6) when a partial sum
// leaves -32768..32767.
int Soma16(std::initializer_list<int> termos);

// Everything one cheque's drawing needs besides its texts.
struct DesenhoCheque {
    const Configuracao* cfg = nullptr;
    const DriverImpressora* layout = nullptr;
    OpcoesImpressao opcoes;
    QImage assinatura, carimbo;
    // The duplicate's line "Banco: ... Número do Cheque: ..." when set.
    std::optional<QString> linhaConta;
};

// Prepares `cheque` in place (place trimmed, amount in box form, words with
// a capital) and draws one copy on `p` (orientation, crossing, pictures,
// figures, place, date, payee, words, account line). Throws ErroImpressao
// before anything is drawn when the amount, the date or a position cannot
// be printed; print::PrintError from the device.
void DesenhaCheque(print::Printer& p, DadosChequeImpressao& cheque, const DesenhoCheque& d);

// The account line of a duplicate.
QString LinhaConta(const QString& banco, const QString& numero);

// The message of a failed printout: what was not done, what failed, that
// nothing was posted (when posting was asked), where the PDF option is (for
// a printer's failure) and the error number.
QString MensagemFalhaImpressao(const std::exception& e, const QString& oQue, bool gravarCC);

// Whether the program's printer can be had. Without any printer installed
// the PDF file is offered (and, taken, kept for the session's next
// printouts); otherwise, or when refused, the failure is shown.
bool ImpressoraPronta(bool gravarCC);

// The PDF files a printer writes from now on, told to the user once a
// printout is out; nothing for a printer that writes no files.
class FicheirosPdf {
  public:
    explicit FicheirosPdf(print::Printer& p);
    void dizOnde(const QString& texto) const;

  private:
    const print::PainterPrinter* pdf_;
    qsizetype antes_;
};

class ImpressaoCheques {
  public:
    // `formulario` is the cheque form: the cheque saved and posted by the
    // print button, the account and number of a single cheque's duplicate
    // (may be null for a run). Settings, layout and pictures are the
    // program's.
    ImpressaoCheques(OpcoesImpressao& opcoes, FormularioCheque* formulario);

    // The print button's work, in order: save the cheque ("Gravar o
    // cheque"); then the cheque letter (payment-notice form, the form's
    // cheque posted first), or, once a printer is there (ImpressoraPronta),
    // the run over `seleccao` or the single cheque, as ModoImpressao and the
    // model say. "Gravar o movimento em Conta Corrente" posts a cheque only
    // after the printer took it (or its PDF was written): the cheque on the
    // form, or for a run the run's first cheque under its own key. A failed
    // printout posts nothing and says what failed and where the PDF is.
    void Imprimir(const std::vector<qint64>& seleccao);

    // Called whenever the printing changes a choice (slot, first number,
    // duplicate tick), so a dialog can show it.
    std::function<void()> opcoesMudaram;

    // The single cheque in ChequeImpressao, its duplicate, `aceite` once the
    // printer took the job (a PDF printout says where the file went), the
    // payment notice. On failure says what failed and returns false.
    bool ImprimeCheque(const std::function<void()>& aceite = {});

    // The run over the cheques `ids` of Tabela1, in order; the cheques in
    // `jaRegistados` are not posted again by the run.
    void ImprimeSeleccao(const std::vector<qint64>& ids, std::set<qint64> jaRegistados = {});

    // True when the single cheque in ChequeImpressao can be printed (it is
    // drawn on a recorder); false with the failure's number in `erro`.
    bool PodeImprimir(const DadosChequeImpressao& cheque, int* erro = nullptr) const;

  private:
    // ChequeImpressao as the run fills it from cheque `id`; false when the
    // row is gone.
    bool ChequeDaLinha(qint64 id, DadosChequeImpressao& cheque, QString& banco,
                       QString& ncheque) const;
    bool ImprimeChequeSeleccao(int passagem, const QString& banco, const QString& ncheque);
    DesenhoCheque desenho() const;
    void avisa();

    OpcoesImpressao& opcoes;
    FormularioCheque* formulario;
};

} // namespace talvex::printing
