// The cheque letter (IMPcartaCheque): the merged text of the payment notice
// and, on its last page, the cheque's amount, place, date, payee and amount
// in words at the cheque-letter positions of the print layout.
//
// The payment notice's print calls ImprimeCartaCheque when it was opened for
// a cheque letter. The fields are prepared from ChequeImpressao first
// (PreparaCamposCarta) and drawn with DesenhaCamposCarta on any printer, so
// their positions can be checked on the recording printer.
// Invariants: nothing of the cheque is drawn unless every field could be
// prepared; ChequeImpressao is only read, so a repeated print prints the
// same amount to the cent.
#pragma once

#include "CorrespondenciaErro.h"
#include "ImpressaoTexto.h"

#include "database/BaseDados.h"
#include "talvex/runtime/DriverImpressora.h"
#include "talvex/runtime/Formatos.h"

#include <QString>
#include <array>

namespace talvex::correspondence {

// Box offsets from a pair's horizontal position, twips.
inline constexpr std::array<int, 10> kCaixasValor_twips = {0,    315,  630,  945,  1260,
                                                           1575, 1890, 2205, 2550, 2850};
inline constexpr std::array<int, 8> kCaixasData_twips = {0, 285, 600, 900, 1200, 1500, 1800, 2100};

struct CamposCarta {
    Moeda quantia = 0;
    QString valor10; // "0002468.50": seven integer figures, separator, two decimals
    QString local;   // place of issue without surrounding blanks
    QString data8;   // "20070305"
    QString ordem;   // payee
    QString extenso; // amount in words, first letter a capital
};

// Throws ErroCorrespondencia (6 when the amount is 10,000,000 or more or
// negative, 13 when the amount or the date is not readable).
CamposCarta PreparaCamposCarta(const DadosChequeImpressao& cheque);

// Draws the five fields on the printer's current page.
void DesenhaCamposCarta(print::Printer& p, const DriverImpressora& d, const CamposCarta& c);

// The whole letter on `impressora`: the merged document printed with the
// standard margins, then the fields, then the end of the document. On an
// error the open job is dropped and the error rethrown.
void ImprimeCartaCheque(const QTextDocument& documentoFundido, ImpressoraTexto& impressora,
                        const DriverImpressora& d, const DadosChequeImpressao& cheque);

} // namespace talvex::correspondence
