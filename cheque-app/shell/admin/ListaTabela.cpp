// One lookup list of Tabelas; see ListaTabela.h.
#include "ListaTabela.h"

#include "Mensagens.h"
#include "database/BaseDados.h"
#include "db/DbError.h"

#include <algorithm>

namespace talvex::admin {

namespace {

// Keeps one list of Tabelas in memory and writes its edits back on request. carrega fills
// entradas_ in letter order; adiciona, altera and elimina touch only memory, noting in chave and
// eliminacoes_ what grava must do later. grava works off the deletions, then stores the entries
// whose chave is not positive and takes over the Item of each row written. The shared RsTabelas is
// reopened after each entry stored.
const QString kCampoTexto = QStringLiteral("Designação");
const QString kPorItem = QStringLiteral("Select * from Tabelas order by Item");

// Compares by character code after folding case, not by the rules of a language, so "Évora" comes
// after "Zebra".
bool antes(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) < 0;
}

bool eBloqueio(int n) {
    constexpr int kBloqueios[] = {3046, 3158, 3186, 3187, 3188, 3189, 3218, 3260};
    return std::find(std::begin(kBloqueios), std::end(kBloqueios), n) != std::end(kBloqueios);
}

void reabreTabelas() {
    RsTabelas.close();
    RsTabelas = BaseDados.snapshot(kPorItem);
}

} // namespace

QString NomeListaTabela(int tipo) {
    switch (tipo) {
    case 15:
        return QStringLiteral("Códigos Postais");
    case 30:
        return QStringLiteral("Tipos de Conta");
    case 31:
        return QStringLiteral("Tipos de Depósito");
    default:
        return {};
    }
}

MensagemFalha MensagemFalhaTabela(int numero) {
    if (eBloqueio(numero))
        return {QStringLiteral("Outro utilizador está a utilizar os mesmo registos.\n\r"
                               "Aguarde uns segundos, e tente a operação novamente"),
                QStringLiteral("Mensagem do control de utilizadores"), true};
    return {QStringLiteral("Erro Nº ") + shellui::numeroErro(numero) +
                QStringLiteral("\n\rModulo: Tabelas\n\rRotina: Bot_grava"),
            QStringLiteral("Mensagem de Erro"), false};
}

ListaTabela::ListaTabela(int tipo) : tipo_(tipo) {}

QString ListaTabela::cabecalho() const {
    return QStringLiteral("Tabela de ") + NomeListaTabela(tipo_);
}

void ListaTabela::carrega() {
    // Only the entries are replaced; pending deletions and the unsaved mark stay as they are.
    entradas_.clear();
    RsTabelas.close();
    RsTabelas = BaseDados.snapshot(QStringLiteral("Select * from Tabelas"));
    while (!RsTabelas.eof()) {
        if (RsTabelas.value(QStringLiteral("Tipo")).toInt() == tipo_ &&
            !RsTabelas.isNull(kCampoTexto)) {
            const QVariant item = RsTabelas.value(QStringLiteral("Item"));
            insereOrdenada({RsTabelas.text(kCampoTexto), item.isValid() ? item.toInt() : 0});
        }
        RsTabelas.moveNext();
    }
}

int ListaTabela::insereOrdenada(EntradaTabela e) {
    // upper_bound puts an entry after those with an equal text, so such rows keep the order in
    // which they were read. "Beta" put into Alfa, Gama returns 1.
    auto it = std::upper_bound(
        entradas_.begin(), entradas_.end(), e.texto,
        [](const QString& t, const EntradaTabela& x) { return antes(t, x.texto); });
    it = entradas_.insert(it, std::move(e));
    return static_cast<int>(it - entradas_.begin());
}

// excepto is an index to pass over; -1 passes over none.
std::optional<int> ListaTabela::procura(const QString& texto, int excepto) const {
    const QString procurado = texto.toLower();
    for (int i = 0; i < static_cast<int>(entradas_.size()); ++i)
        if (i != excepto && entradas_[i].texto.toLower() == procurado) return i;
    return std::nullopt;
}

int ListaTabela::adiciona(const QString& texto, bool* duplicada) {
    if (const auto i = procura(texto, -1)) {
        *duplicada = true;
        return *i;
    }
    *duplicada = false;
    alterada_ = true;
    return insereOrdenada({texto, 0});
}

int ListaTabela::altera(int indice, const QString& texto, bool* duplicada) {
    // The entry itself is left out of the search, so a change of letter case alone, "lisboa" to
    // "Lisboa", is no duplicate.
    if (const auto i = procura(texto, indice)) {
        *duplicada = true;
        return *i;
    }
    *duplicada = false;
    // Item 12 becomes -12, a second change keeps -12, and a new entry stays 0 and so is still
    // added rather than searched for.
    const int chave = -std::abs(entradas_.at(static_cast<std::size_t>(indice)).chave);
    // Taken out and inserted again, because the new text may belong elsewhere in the letter order.
    entradas_.erase(entradas_.begin() + indice);
    alterada_ = true;
    return insereOrdenada({texto, chave});
}

std::optional<int> ListaTabela::elimina(int indice) {
    const EntradaTabela& e = entradas_.at(static_cast<std::size_t>(indice));
    // An entry with chave 0 has no row to delete. This must come before the erase, which ends the
    // life of what e refers to.
    if (e.chave != 0) eliminacoes_.push_back({e.texto, std::abs(e.chave)});
    alterada_ = true;
    entradas_.erase(entradas_.begin() + indice);
    if (entradas_.empty()) return std::nullopt;
    // The same index now holds the following entry; after removing the last of three, min(2, 1)
    // selects the new last one.
    return std::min(indice, static_cast<int>(entradas_.size()) - 1);
}

void ListaTabela::grava() {
    while (!eliminacoes_.empty()) {
        db::Recordset rs = BaseDados.dynaset(QStringLiteral("Select * from Tabelas where Item = ?"),
                                             {eliminacoes_.front().item});
        if (!rs.eof()) rs.remove();
        rs.close();
        // Dropped only once its row is gone, so a failure above leaves the deletion pending. A row
        // that no longer exists counts as done.
        eliminacoes_.erase(eliminacoes_.begin());
    }
    for (EntradaTabela& e : entradas_) {
        if (e.chave > 0) continue;
        db::Recordset rs = BaseDados.dynaset(kPorItem);
        // A new entry is not searched for, which is why the test below looks at chave before it
        // asks noMatch.
        if (e.chave < 0) rs.findFirst(QStringLiteral("Item = ?"), {-e.chave});
        // A changed row that another user has deleted meanwhile is stored
        // again as a new row rather than written over some other row.
        if (e.chave == 0 || rs.noMatch()) {
            rs.addNew();
            rs.setValue(QStringLiteral("Tipo"), tipo_);
        } else {
            rs.edit();
        }
        rs.setValue(kCampoTexto, e.texto);
        rs.update();
        // Must be read before rs closes, and relies on rs standing on the row just written. The
        // positive key makes a repeated save skip this entry.
        e.chave = rs.value(QStringLiteral("Item")).toInt();
        rs.close();
        reabreTabelas();
    }
    // Reached only when nothing above has thrown.
    alterada_ = false;
}

} // namespace talvex::admin
