// One lookup list of Tabelas (postal codes 15, account types 30, deposit
// types 31) as the lookup tables form edits it: entries in memory, kept in
// letter order ignoring case, each with its key state, the pending
// deletions and the unsaved-changes mark; nothing reaches the table until
// grava(), which deletes first, then writes changed and new entries.
//
// Key state of an entry: > 0 a stored row (its Item) unchanged; < 0 a
// stored row (Item = -state) whose text changed; 0 a new entry. The mark
// goes up with every addition, change or removal and down only at the end
// of a complete save. A failed save keeps what it reached: deletions done
// are no longer pending, entries written keep their new key state.
#pragma once

#include <QString>
#include <optional>
#include <vector>

namespace talvex::admin {

struct EntradaTabela {
    QString texto;
    int chave = 0;
    bool operator==(const EntradaTabela&) const = default;
};

struct Eliminacao {
    QString texto;
    int item = 0;
    bool operator==(const Eliminacao&) const = default;
};

// "Códigos Postais", "Tipos de Conta", "Tipos de Depósito"; empty for any
// other number.
QString NomeListaTabela(int tipo);

// The message of a failed action: the lock message for the database's lock
// numbers, otherwise the error number with the module and routine.
struct MensagemFalha {
    QString texto, titulo;
    bool bloqueio = false; // information icon; otherwise exclamation
};
MensagemFalha MensagemFalhaTabela(int numero);

class ListaTabela {
  public:
    explicit ListaTabela(int tipo);

    int tipo() const { return tipo_; }
    // "Tabela de " + the list's name.
    QString cabecalho() const;

    // Reopens RsTabelas on all of Tabelas and reads the rows of this list
    // (a Null text is left out, a Null Item reads 0). Throws db::DbError.
    void carrega();

    const std::vector<EntradaTabela>& entradas() const { return entradas_; }
    const std::vector<Eliminacao>& eliminacoes() const { return eliminacoes_; }
    bool alterada() const { return alterada_; }

    // Each returns the index of the entry to select. `duplicada` is set when
    // another entry holds the same text in lower case: nothing changes and
    // that entry is the one to select.
    int adiciona(const QString& texto, bool* duplicada);
    int altera(int indice, const QString& texto, bool* duplicada);
    // Returns the entry to select next, or nullopt when the list is empty.
    std::optional<int> elimina(int indice);

    // Applies the pending deletions, then writes the changed and new
    // entries in list order. Throws db::DbError, leaving what it reached.
    void grava();

  private:
    int insereOrdenada(EntradaTabela e);
    std::optional<int> procura(const QString& texto, int excepto) const;

    int tipo_;
    std::vector<EntradaTabela> entradas_;
    std::vector<Eliminacao> eliminacoes_;
    bool alterada_ = false;
};

} // namespace talvex::admin
