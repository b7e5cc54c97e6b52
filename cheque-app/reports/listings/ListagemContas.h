// The account listing of the window Lista_Clientes as a plain model of its
// grid Listagem, so the listing, the marks and the printouts are testable
// without a window. Grid row 0 is the heading; rows 1..N the listed
// accounts (N = processados); then 14 rows without account data, so the
// grid has N + 15 rows. linha(r) is grid row r (r >= 1).
//
// Columns: 0 Sigla, 1 Nome, 2 Cpostal, 3 Chave, 4 Telefone, 5 Email (under
// the heading "Fax"), 6 TipoConta, 7 the mark "S", 8 morada, 9 localidade.
//
// A listing replaces the shared recordset RsClientes with a snapshot of the
// listed accounts in the listing's order; the address message and the
// additions read whatever RsClientes holds. Range boxes are bounds passed as
// bound values, never patterns and never spliced.
#pragma once

#include "db/Recordset.h"

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <array>
#include <vector>

namespace talvex::reports {

inline constexpr int kColunasListagem = 10;
inline constexpr int kColunaMarca = 7;
// Rows kept below the data.
inline constexpr int kLinhasVaziasListagem = 14;
inline const QString kMarca = QStringLiteral("S");

using LinhaListagem = std::array<QString, kColunasListagem>;

// Headings of columns 0 to 7 (8 and 9 have none).
const QStringList& CabecalhosListagem();

// The options of the tab "Ordenação", numbered as the window's buttons.
enum class OrdemListagem { Codigo = 1, Nome, CodigoPostal, TipoConta, TipoDeposito, Chave };

struct IntervalosListagem {
    QString codigoX = QStringLiteral("0");
    QString codigoY = QString(13, u'z');
    QString nomeX = QStringLiteral(" ");
    QString nomeY = QString(40, u'z');
    QString tipoX;
    QString tipoY = QString(10, u'z');
};

struct Consulta {
    QString sql;
    QVariantList parametros;
};
// The selection of the chosen option: its range, both ends included, as
// bound values taken as typed; its order.
Consulta ConsultaListagem(OrdemListagem ordem, const IntervalosListagem& intervalos);

// A grid row from the current record (a Null field gives an empty cell),
// marked.
LinhaListagem LinhaDoRegisto(const db::Recordset& rs);

class ListagemContas {
  public:
    ListagemContas(); // as built: the heading and 14 empty rows

    int linhasGrelha() const { return static_cast<int>(linhas_.size()) + 1; }
    LinhaListagem& linha(int r);
    const LinhaListagem& linha(int r) const;
    // Grid rows 1.. in order.
    const std::vector<LinhaListagem>& linhas() const { return linhas_; }

    // LimpaGrelha: the heading and 14 empty rows.
    void limpa();
    // "&Visualizar": limpa, then the selection into RsClientes and the grid.
    // An empty selection shows its message. Throws db::DbError.
    void lista(OrdemListagem ordem, const IntervalosListagem& intervalos);
    // "&Selecciona" and "&Limpa" over rows 1..processados.
    void seleccionaTodos();
    void limpaSeleccao();
    // A click on grid row r, column c: toggles the mark; column 0 also shows
    // the account found in RsClientes (or why not). Throws db::DbError.
    void clique(int r, int c);
    // "&Inserir" after a pick: the current record of RsClientes at row N+1.
    void insere(const db::Recordset& rs);

    int processados = 0;
    int seleccionados = 0;

  private:
    std::vector<LinhaListagem> linhas_;
};

} // namespace talvex::reports
