// The cheque listing behind the form ListaCheque: the selection of Tabela1
// by dates, accounts and payee pattern in one of four orders, the grid rows
// it fills, the count and the totals in euros and escudos, and the account
// codes that fill the form's two account boxes.
//
// Every value of the form reaches the database as a bound parameter; the
// payee pattern uses the database's LIKE ("*", "?", case ignored). The
// listing leaves RsTabela1 on its selection, after its last row; the
// account codes leave RsClientes on the whole of clientes.
#pragma once

#include "db/RowCopy.h"
#include "talvex/runtime/Formatos.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

namespace talvex::lists {

// The four order options, numbered as on the form.
enum class Ordenacao { Data = 1, Numero = 2, Chave = 3, Entrada = 4 };

struct CriteriosListagem {
    QDate desde, ate;             // DataX, DataY
    QString contaDesde, contaAte; // ContaX, ContaY
    QString ordem;                // payee pattern; empty: any payee, Null included
    bool preDatados = false;      // only cheques dated after `desde`
    Ordenacao ordenacao = Ordenacao::Data;
};

struct ResultadoListagem;
struct CriteriosListagem;
ResultadoListagem ListaCheques(const CriteriosListagem& c);

// Grid columns: number, payee, date, printed "S"/"N", account, amount, key.
inline constexpr int kColunasGrelha = 7;
using LinhaGrelha = std::array<QString, kColunasGrelha>;

inline constexpr const char* kPadraoGrelha = "###,###,###.00";
inline constexpr const char* kPadraoTotais = "###,###,###,###.00";
// Escudos to one euro.
inline constexpr double kTaxaEscudo = 200.482;

// The rows a listing read, as read; each grid row is formatted when it is
// asked for (a year of cheques is many rows, most never shown).
class LinhasListagem {
  public:
    std::size_t size() const { return valores_.size(); }
    bool empty() const { return valores_.empty(); }
    // Grid row i: blank for a row whose amount is empty or Null.
    LinhaGrelha operator[](std::size_t i) const;
    std::vector<LinhaGrelha> todas() const;

  private:
    friend ResultadoListagem ListaCheques(const CriteriosListagem& c);
    // The copied fields, in this order.
    enum Campo { Quantia, Numero, Ordem, Data, Impresso, Banco, Chave };
    db::RowCopy copia_;
    std::vector<std::optional<Moeda>> valores_; // each row's amount, when it reads
};

struct ResultadoListagem {
    // One per row returned, in order, up to a failure.
    LinhasListagem linhas;
    int numero = 0;  // rows returned
    Moeda total = 0; // sum of the amounts read
    int ilegiveis = 0; // rows whose amount could not be read (not in the total)
    // Set when the listing stopped: the error number for "Erro de procura Nº ".
    std::optional<int> erro;
};

// The amount column of a row whose stored amount cannot be read: the stored
// text after "ilegível: ", so the user sees which cheque to correct.
QString TextoQuantiaIlegivel(const QString& quantia);

// Runs the selection and reads its rows. Database errors end it with `erro`
// set and what was read so far.
ResultadoListagem ListaCheques(const CriteriosListagem& c);

// "Número de Cheques: " and the count.
QString TextoContagem(int numero);
// "Total Euros: " ... " -  Total PTE: " ...
QString TextoTotais(Moeda total);

// The account codes of clientes, sorted as the form's boxes keep them
// (letter case ignored). Reopens RsClientes on the whole table. Throws
// db::DbError; a Null code raises 94.
QStringList CodigosContas();

} // namespace talvex::lists
