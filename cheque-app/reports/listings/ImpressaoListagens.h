// The printouts of the account listings window, from its grid model only
// (rows 1.. as ListagemContas::linhas() gives them), straight to a printer
// in twips, font Arial:
//   ImprimeListagem - the condensed (0) or normal (1) list of the marked
//     accounts, with a heading on every page, a continuation line at the
//     foot of each full page and a closing line;
//   ImprimeEtiquetasDuasColunas - 105 x 37 mm labels, two a row, street and
//     locality read from the account record in RsClientes;
//   ImprimeEtiquetasQuatroColunas - 52,5 mm labels, four a row, three
//     heights (TipoListagem entries 3, 4, 5), everything from the grid.
// A marked row whose code is blank ends the account lines. A page (a label
// sheet) is full once the print position reaches 15000 twips; the pages of
// a listing are one print document, each label sheet is a document of its
// own. Printer failures throw print::PrintError.
#pragma once

#include "ListagemContas.h"

#include "print/Printer.h"

#include <QString>
#include <vector>

namespace talvex::reports {

inline constexpr double kFimPagina_twips = 15000;
// Right edge of centred and right-aligned texts.
inline constexpr double kMargemDireita_twips = 11500;

inline const QString kLegendaListaClientes = QStringLiteral("Listagens de Contas");

enum class VarianteListagem { Condensada = 0, Normal = 1 };

void ImprimeListagem(print::Printer& p, const std::vector<LinhaListagem>& linhas,
                     VarianteListagem v, const QString& nomeEmpresa, double larguraPagina_twips);

// Stops with "Não encontrei o Cliente" at a marked code RsClientes lacks.
// Throws db::DbError.
void ImprimeEtiquetasDuasColunas(print::Printer& p, const std::vector<LinhaListagem>& linhas);

// entrada: the TipoListagem index, 3, 4 or 5.
void ImprimeEtiquetasQuatroColunas(print::Printer& p, const std::vector<LinhaListagem>& linhas,
                                   int entrada);

// A name wider than 2900 twips in the printer's current font: its first
// character, then the rest in lower case.
QString NomeEtiqueta(const print::Printer& p, const QString& nome);

// The 40 characters of the owner's name, blanks filling it.
QString NomeEmpresa40(const QString& nomeEmpresa);

} // namespace talvex::reports
