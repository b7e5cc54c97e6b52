// The statement of the movements window ContasBancos as a plain model of
// its grid Listagem: grid row 0 is the heading, row 1 the opening-balance
// line, movement lines from row 2, then blank lines (one blank in columns
// 0 to 6). linha(r) is grid row r (r >= 1). The window draws this model;
// the view, the save and the printout read it, so all of them can be
// tested without a window.
//
// Columns: 0 date "dd-mm-yyyy", 1 description, 2 account, 3 debit, 4 credit,
// 5 running balance, 6 tick (a picture in the window: `visto`), 7 the
// movement's ID (empty for a line not yet written).
#pragma once

#include "db/Currency.h"

#include <QDate>
#include <QString>
#include <QVariantMap>

#include <array>
#include <vector>

namespace talvex::accounts {

using db::Currency;

inline constexpr int kColunasExtracto = 8;
// Grid rows of the window as built, heading included.
inline constexpr int kLinhasGrelhaExtracto = 10;
// Amounts of the running balance, the totals and the entry line.
inline constexpr const char16_t* kFormatoSaldo = u"#,###,###,##0.00";

struct LinhaExtracto {
    std::array<QString, kColunasExtracto> celulas;
    bool visto = false;
    // A stored movement's fields as they were read (field name to value),
    // so a save can tell what another program changed since; empty for a
    // line typed in.
    QVariantMap lido;

    static LinhaExtracto emBranco();
    // Column 1 blank after trimming: the statement ends before this line.
    bool terminaExtracto() const { return celulas[1].trimmed().isEmpty(); }
    QString id() const { return celulas[7]; }
};

// An amount cell read as currency; blank (or unreadable) counts as 0.
Currency LeValorCelula(const QString& celula);
QString FormataSaldo(Currency valor);

class Extracto {
  public:
    Extracto(); // the grid as built: nine blank lines

    int linhasGrelha() const { return static_cast<int>(linhas_.size()) + 1; }
    LinhaExtracto& linha(int r);
    const LinhaExtracto& linha(int r) const;
    const std::vector<LinhaExtracto>& linhas() const { return linhas_; }

    // LimpaGrelha: back to the built row count, every line blank.
    void limpa();
    // Inserts before grid row r (r == linhasGrelha() appends).
    void insere(int r, LinhaExtracto l);
    void remove(int r);

    // CalculaTotais: running balance, ProximaLinha and the three totals.
    void calculaTotais();

    int proximaLinha = 2;
    Currency totalDebito, totalCredito, saldo;

  private:
    std::vector<LinhaExtracto> linhas_;
};

// The line "&Inserir"/"&Alterar" puts in the grid from the entry fields:
// the amounts formatted, empty balance and tick, the ID given.
LinhaExtracto LinhaDaEntrada(const QDate& data, const QString& descricao, const QString& conta,
                             const QString& debito, const QString& credito, const QString& id);

} // namespace talvex::accounts
