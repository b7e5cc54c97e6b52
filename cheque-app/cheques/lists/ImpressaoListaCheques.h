// The printed cheque list: the rows of ListaCheque's grid, its count line
// and its totals line under a page heading with the owner's name, on the
// program's printer in twips. No database access: what the grid shows is
// what is printed. Every page is its own document (a page break ends the
// document before the next heading); on a printer that keeps a printout
// together (the PDF printer) the pages are one file.
#pragma once

#include "ListagemCheques.h"

#include "print/Printer.h"

#include <QString>
#include <functional>
#include <stdexcept>
#include <vector>

namespace talvex::lists {

// A failure of the printout with the number the message shows.
class ErroImpressao : public std::runtime_error {
  public:
    explicit ErroImpressao(int numero)
        : std::runtime_error("printing the cheque list"), numero_(numero) {}
    int numero() const { return numero_; }

  private:
    int numero_;
};

inline constexpr double kFimPagina_twips = 14608;
inline constexpr const char* kPadraoImpressao = "###,###,###,##0.00";

struct ConteudoLista {
    std::vector<LinhaGrelha> grelha; // every grid row, blanks included
    QString contagem;                // caption of SSPanel3
    QString totais;                  // caption of Informa
    QString nomeEmpresa;             // padded to 40 characters when printed
    // Or the rows made one at a time as they are printed (the form's
    // listing, which may hold a year of cheques).
    std::function<LinhaGrelha(int)> fonte;
    int linhasFonte = 0;
    int linhas() const;
    LinhaGrelha linha(int r) const;
};

// Prints the list; the page number starts at 1. `avanca` is told each row
// before it prints; its false stops the printout there (false returned).
// Throws ErroImpressao (13 for an amount cell that is not a number) and
// print::PrintError.
bool ImprimeListaCheques(print::Printer& p, const ConteudoLista& c, double larguraPagina_twips,
                         const std::function<bool(int)>& avanca = {});

// Where the form's printout goes (tests replace it): the program's printer
// and its page width in twips.
struct ServicosLista {
    std::function<print::Printer&()> impressora;
    std::function<double()> larguraPagina_twips;
};
ServicosLista& servicosLista();
void repoeServicosLista();

} // namespace talvex::lists
