// The trial balance of the window Balanco_CL as a plain model of its grid
// Listagem: for each account of a code range, the debit and credit before
// the start date, those of the period (start and end dates included) and
// the current balance as debtor (zero or more) or creditor (below zero).
// Grid row 0 is the heading; data rows from 1 in code order; then 8 blank
// rows (10 before the first build). linha(r) is grid row r (r >= 1).
//
// A build leaves RsClientes on the accounts of the range in code order and
// RsContas on the period movements of the last account; codes and dates
// reach the database as bound values. Amounts are exact Currency values,
// shown with "#,###,###,##0.00".
#pragma once

#include "db/Currency.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace talvex::reports {

using db::Currency;

inline constexpr int kColunasBalancete = 7;
inline constexpr int kLinhasVaziasBalancete = 8;
inline constexpr const char16_t* kFormatoMontante = u"#,###,###,##0.00";

using LinhaBalancete = std::array<QString, kColunasBalancete>;

const QStringList& CabecalhosBalancete();
QString FormataMontante(Currency valor);
// A shown amount read back as currency: the regional form "1.234,56", or a
// plain "0.00"; nullopt for a text that holds no amount.
std::optional<Currency> LeMontante(const QString& texto);
// A shown amount written again with `padrao`; a text that holds no amount
// stays as it is.
QString ReformataMontante(const QString& texto, const char16_t* padrao = kFormatoMontante);

struct SomasConta {
    Currency debito, credito;
};

// SaldoAnterior: movements of the account dated before `inicio`; adds the
// number of rows read to `movimentos` only when every row was read. Errors
// show "Erro Saldo Anterior nº " and leave the sums reached so far.
SomasConta SaldoAnterior(const QString& conta, const QDate& inicio, long& movimentos);
// SaldoMensal: movements from `inicio` through `fim`; adds the rows read to
// `movimentos` when given (the movements processed are those of the period
// too). Errors show "Erro Saldo Mensal nº ".
SomasConta SaldoMensal(const QString& conta, const QDate& inicio, const QDate& fim,
                       long* movimentos = nullptr);

class Balancete {
  public:
    Balancete(); // as built: the heading and 10 blank rows

    int linhasGrelha() const { return static_cast<int>(linhas_.size()) + 1; }
    const LinhaBalancete& linha(int r) const { return linhas_.at(std::size_t(r - 1)); }
    const std::vector<LinhaBalancete>& linhas() const { return linhas_; }

    void limpa();
    // "V&isualizar". Errors show "Erro Balancete de Contas nº " and end the
    // build with the rows inserted so far (counters and totals not brought
    // up to date) and return false. `progresso` gets each percentage shown.
    bool constroi(const QString& codigoX, const QString& codigoY, const QDate& inicio,
                  const QDate& fim, bool soComSaldos,
                  const std::function<void(double)>& progresso = {});
    // A click on grid row r: a blank code beeps; else the account's
    // information (or why not).
    void clique(int r) const;

    // The six totals, in the order of the labels SAdébito .. STcrédito.
    std::array<Currency, 6> totais{};
    long contasProcessadas = 0;     // Tcp
    long movimentosProcessados = 0; // Tmp

  private:
    std::vector<LinhaBalancete> linhas_;
};

} // namespace talvex::reports
