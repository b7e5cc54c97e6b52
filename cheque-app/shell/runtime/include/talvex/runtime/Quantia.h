// The one reading of a cheque amount, for the amount box and for every list,
// report and printout that reads a stored amount back.
//
// Accepted, blanks around allowed: "1.234,56", "1234,56", "1 234,56",
// "1234.56" and "12.5" (a single point followed by one or two figures is the
// decimal point), "0,07", "1.000.000,00", "1.234" (points between groups of
// three figures). Thousands go in groups of three, all with the same mark.
// Anything else is refused rather than read as some other amount; so are
// more than two decimals (never rounded) and signs (a cheque is never
// negative).
#pragma once

#include "talvex/runtime/Formatos.h"

#include <QString>
#include <QStringView>
#include <optional>

namespace talvex {

enum class ErroQuantia {
    Nenhum,
    Vazia,
    Ilegivel,         // not one amount in any form the program reads
    DecimaisAMais,    // more than two decimals
};

struct LeituraQuantia {
    std::optional<Moeda> valor;
    ErroQuantia erro = ErroQuantia::Nenhum;
};

LeituraQuantia LeQuantiaTexto(QStringView texto);
// The value alone; nullopt for any refusal (empty text included).
std::optional<Moeda> LeQuantia(QStringView texto);

// An amount as a cheque row holds it: what this program stores ("1234.56"),
// and what earlier versions stored, read as they meant it: a single point
// is the decimal point ("1.234" is one euro and 234 thousandths, "0.006"),
// a comma the decimal comma with points between thousands ("1.234,56"), up
// to four decimals, exactly; failing those, the box's reading (LeQuantia).
// nullopt for a text that is no amount ("1.234.56").
std::optional<Moeda> LeQuantiaGuardada(QStringView texto);

// The amount as the box shows it: "1.234,56".
QString TextoQuantia(Moeda valor);
// The amount as a cheque row stores it: "1234.56", which every reader of the
// program, old ones included, takes for the same amount.
QString QuantiaGuardada(Moeda valor);

// A stored amount as the box shows it ("1234.56" -> "1.234,56"); one with
// more than two decimals keeps them all ("0.006" -> "0,006"), so the box
// refuses it rather than take a rounded amount; a text that is no amount is
// shown as it stands, for the user to correct.
QString MostraQuantia(const QString& texto);

// The message for a refused amount, in Portuguese, quoting the text.
QString MensagemQuantia(ErroQuantia erro, const QString& texto);

} // namespace talvex
