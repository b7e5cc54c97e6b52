// The document lines of a payment notice (the grid `Listagem` of Avisopaga)
// with their running balance and totals, as plain values.
//
// The form shows these rows in its grid and calls the operations below for
// insert, change, delete and recalculation; the placeholder merge reads the
// rows. Rows hold the grid's five texts as shown: description, debit,
// credit, running balance and a narrow column carried unchanged.
// Invariants: lines fill the rows from row 0 without gaps; the first row
// whose description is empty (blanks removed) ends the list; after
// calculaExtracto() proximaLinha() is the index of that row.
#pragma once

#include "talvex/runtime/Formatos.h"

#include <QString>
#include <array>
#include <optional>
#include <vector>

namespace talvex::correspondence {

inline constexpr const char* kFormatoLinha = "###,###,##0.00";
inline constexpr const char* kFormatoTotal = "#,###,###,##0.00";
inline constexpr int kLinhasIniciais = 7;

enum Coluna { ColDescricao = 0, ColDebito = 1, ColCredito = 2, ColSaldo = 3, ColMarca = 4 };
using LinhaGrelha = std::array<QString, 5>;

// An amount as the grid or an entry box shows it, read in the program's
// number format; an empty or non-numeric text counts as zero.
Moeda ValorMostrado(const QString& texto);
// A box's text written "#,###,###,##0.00"; non-numeric text counts as zero.
QString FormataValorCaixa(const QString& texto);

class LinhasDocumento {
  public:
    LinhasDocumento();

    const std::vector<LinhaGrelha>& linhas() const { return linhas_; }
    int proximaLinha() const { return proxima_; }
    void defineProximaLinha(int l) { proxima_ = l; }
    QString totalDebito() const { return tDebito_; }
    QString totalCredito() const { return tCredito_; }
    QString totalSaldo() const { return tSaldo_; }

    // Whether the row exists and holds a line (a non-blank description).
    bool temLinha(int linha) const;

    // The cheque line the notice starts with: row 0 with "N/ Cheque Nº",
    // the number, " sobre o Banco " and the account; the amount (figures
    // with a point, as the cheque form writes it) as credit. false, and
    // nothing inserted, when the amount is not a number.
    bool insereLinhaCheque(const QString& ncheque, const QString& banco, const QString& quantia);

    // Insert mode: the line goes to proximaLinha(), which then grows.
    // Change mode (linhaAlterada set): the line replaces that row, keeping
    // its last column. Returns false (the caller beeps) when the
    // description is empty. Recalculates.
    bool gravaLinha(const QString& descricao, const QString& debito, const QString& credito,
                    std::optional<int> linhaAlterada);

    // Removes a row holding a line; proximaLinha() goes down by one.
    // false when the row holds none. Recalculates.
    bool eliminaLinha(int linha);

    // CalculaExtracto: running balance per row, totals, proximaLinha().
    void calculaExtracto();

    // LimpaListagem: back to seven blank rows and zero totals.
    void limpa();

  private:
    std::vector<LinhaGrelha> linhas_;
    int proxima_ = 0;
    QString tDebito_ = QStringLiteral("0"), tCredito_ = QStringLiteral("0"),
            tSaldo_ = QStringLiteral("0");
};

} // namespace talvex::correspondence
