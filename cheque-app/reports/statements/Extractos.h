// The account statements of the window Cli_ListExtratos as a plain model of
// its grid Listagem. For each listed account of a code range: a separator
// row, the account row (code and name), a rule row, the balance before the
// period, then the period's movements in date order with a running balance
// (credit less debit). Grid row 0 is the heading; the listing runs from
// row 1 to insercao - 1; 8 blank rows follow. linha(r) is grid row r.
//
// A view leaves RsClientes on the accounts of the range and RsContas on the
// last query it made; codes and dates are bound values. Amounts are exact
// Currency values shown with "#,###,###,##0.00"; the grand totals with
// "###,###,###,##0.00".
#pragma once

#include "db/Currency.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <vector>

namespace talvex::reports {

using db::Currency;

inline constexpr int kColunasExtractos = 11;
inline constexpr int kColunaVisto = 6;
inline constexpr int kLinhasVaziasExtractos = 8;
inline constexpr const char16_t* kFormatoTotalExtractos = u"###,###,###,##0.00";

struct LinhaExtractos {
    enum class Tipo { Vazia, Separador, Conta, Regua, SaldoAnterior, Movimento };
    // The picture of the tick column: none, the cross (not ticked), the tick.
    enum class Visto { Nenhum, Cruz, Certo };
    std::array<QString, kColunasExtractos> celulas;
    Tipo tipo = Tipo::Vazia;
    Visto visto = Visto::Nenhum;
};

// Headings of columns 0 to 6 (7 to 10 have none).
const QStringList& CabecalhosExtractos();
// The 12 characters « of a separator row's first cell.
const QString& MarcaSeparador();

class Extractos {
  public:
    Extractos(); // the heading and 8 blank rows

    int linhasGrelha() const { return static_cast<int>(linhas_.size()) + 1; }
    const LinhaExtractos& linha(int r) const { return linhas_.at(std::size_t(r - 1)); }
    const std::vector<LinhaExtractos>& linhas() const { return linhas_; }
    // Grid rows 1 .. insercao - 1 make the listing.
    int insercao() const { return insercao_; }

    void limpa();
    // "V&isualizar". Errors show "Erro Contas nº " and end the view with the
    // rows and counters reached so far, and return false.
    bool constroi(const QString& contaX, const QString& contaY, const QDate& inicio,
                  const QDate& fim, bool soComSaldo,
                  const std::function<void(double)>& progresso = {});

    long contas = 0;     // Num_cli
    long movimentos = 0; // Num_doc
    Currency totalDebito, totalCredito;
    // Signed as the rows' running balance: credit less debit.
    Currency totalSaldo() const { return totalCredito - totalDebito; }

  private:
    void insere(LinhaExtractos l);
    // Inserts the previous-balance row; returns its signed balance. Errors
    // show "Erro Saldo Anterior nº ".
    Currency saldoAnterior(const QString& sigla, const QDate& inicio);
    void somaTotais();

    std::vector<LinhaExtractos> linhas_;
    int insercao_ = 1;
};

} // namespace talvex::reports
