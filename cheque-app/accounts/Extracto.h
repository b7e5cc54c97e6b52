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
//
// A month of an office's movements is many lines, most never looked at: a
// stored movement may come in with only its ID, its amounts and whether its
// description is blank (porLer), and its cells are read, a page of lines at
// a time, when linha() first asks for it. The balance and totals need no
// cells of such lines.
#pragma once

#include "db/Currency.h"

#include <QDate>
#include <QString>
#include <QVariantMap>

#include <array>
#include <functional>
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
    // A stored movement whose cells are not read yet (celulas[7] holds its
    // ID); semDescricao: its description is blank.
    bool porLer = false;
    bool semDescricao = false;
    // A stored movement another program deleted before its cells were read:
    // shown as such with its amounts, never written back.
    bool eliminado = false;
    // The amounts as stored, while columns 3 and 4 are the stored ones (a
    // line read from the database); saldo is the running balance.
    bool temValores = false;
    Currency debito, credito, saldo;

    static LinhaExtracto emBranco();
    // Column 1 blank after trimming: the statement ends before this line.
    bool terminaExtracto() const { return porLer ? semDescricao : celulas[1].trimmed().isEmpty(); }
    QString id() const { return celulas[7]; }
};

// An amount cell read as currency; blank (or unreadable) counts as 0.
Currency LeValorCelula(const QString& celula);
QString FormataSaldo(Currency valor);

class Extracto {
  public:
    // Fills the cells of lines still porLer (their IDs in celulas[7]) and
    // clears porLer; a movement no longer stored stays porLer (the line is
    // then shown as eliminado). May throw: the lines stay porLer and are
    // read again when next asked for.
    using LeLinhas = std::function<void(const std::vector<LinhaExtracto*>& linhas)>;

    Extracto(); // the grid as built: nine blank lines

    int linhasGrelha() const { return static_cast<int>(linhas_.size()) + 1; }
    // Grid row r, its cells read first when they were not.
    LinhaExtracto& linha(int r);
    const LinhaExtracto& linha(int r) const;
    // Grid row r as it stands, cells read or not (porLer).
    const LinhaExtracto& linhaSemLer(int r) const;
    void defineLeitor(LeLinhas leitor) { leitor_ = std::move(leitor); }

    // LimpaGrelha: back to the built row count, every line blank.
    void limpa();
    // Inserts before grid row r (r == linhasGrelha() appends).
    void insere(int r, LinhaExtracto l);
    // n lines before grid row r, each made in place by preenche(i, line).
    void insereVarias(int r, std::size_t n,
                      const std::function<void(std::size_t, LinhaExtracto&)>& preenche);
    void remove(int r);

    // CalculaTotais: running balance, ProximaLinha and the three totals.
    void calculaTotais();

    int proximaLinha = 2;
    Currency totalDebito, totalCredito, saldo;

  private:
    void le(int r) const;

    mutable std::vector<LinhaExtracto> linhas_;
    LeLinhas leitor_;
};

// The line "&Inserir"/"&Alterar" puts in the grid from the entry fields:
// the amounts formatted, empty balance and tick, the ID given.
LinhaExtracto LinhaDaEntrada(const QDate& data, const QString& descricao, const QString& conta,
                             const QString& debito, const QString& credito, const QString& id);

} // namespace talvex::accounts
