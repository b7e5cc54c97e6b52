// A grid whose rows are written as they come into view; see GrelhaPorPedido.h.
#include "GrelhaPorPedido.h"

#include <QHeaderView>
#include <QScrollBar>
#include <algorithm>

namespace talvex::shellui {

namespace {
// Grids up to this many rows are written whole at once.
constexpr int kLinhasDeUmaVez = 500;
// Rows written beyond each edge of the view, so a short scroll finds them.
constexpr int kMargem = 60;
} // namespace

GrelhaPorPedido::GrelhaPorPedido(QTableWidget* grelha) : QObject(grelha), grelha_(grelha) {
    auto vista = [this] { escreveVista(); };
    connect(grelha_->verticalScrollBar(), &QScrollBar::valueChanged, this, vista);
    connect(grelha_->verticalScrollBar(), &QScrollBar::rangeChanged, this, vista);
    connect(grelha_->verticalHeader(), &QHeaderView::geometriesChanged, this, vista);
}

void GrelhaPorPedido::reinicia(int linhas, Escreve escreve) {
    escreve_ = std::move(escreve);
    escritas_.assign(std::size_t(std::max(linhas, 0)), false);
    porEscrever_ = int(escritas_.size());
    if (porEscrever_ <= kLinhasDeUmaVez)
        completa();
    else
        escreveVista();
}

void GrelhaPorPedido::garante(int linha) {
    escreveDe(linha, linha);
}

void GrelhaPorPedido::completa() {
    escreveDe(0, int(escritas_.size()) - 1);
}

void GrelhaPorPedido::escreveVista() {
    if (porEscrever_ == 0) return;
    // Rows have one height; a grid not laid out yet counts as a screenful.
    const int altura = std::max(grelha_->verticalHeader()->defaultSectionSize(), 1);
    const int visiveis = std::max(grelha_->viewport()->height(), 40 * altura) / altura + 1;
    // The first row in view, from the scroll bar (the header may not have
    // followed it yet).
    const int valor = grelha_->verticalScrollBar()->value();
    const int topo =
        grelha_->verticalScrollMode() == QAbstractItemView::ScrollPerItem ? valor : valor / altura;
    escreveDe(topo - kMargem, topo + visiveis + kMargem);
}

void GrelhaPorPedido::escreveDe(int primeira, int ultima) {
    primeira = std::max(primeira, 0);
    ultima = std::min(ultima, int(escritas_.size()) - 1);
    for (int r = primeira; r <= ultima && porEscrever_ > 0; ++r) {
        if (escritas_[std::size_t(r)]) continue;
        escritas_[std::size_t(r)] = true;
        --porEscrever_;
        escreve_(r);
    }
}

} // namespace talvex::shellui
