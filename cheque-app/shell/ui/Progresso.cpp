// The progress window of long work and the printout frame; see Progresso.h.
#include "Progresso.h"

#include "Mensagens.h"

#include <QCoreApplication>
#include <QDir>
#include <QProgressDialog>
#include <QWidget>

namespace talvex::shellui {

namespace {
// The clock is read once in this many rows; events are handled at most
// this often, so the window answers without slowing the work.
constexpr int kLinhasPorLeitura = 64;
constexpr qint64 kEventos_ms = 50;
} // namespace

int& Progresso::atrasoMostrar_ms() {
    static int atraso = 1000;
    return atraso;
}

Progresso::Progresso(const QString& texto, int total, QWidget* janela)
    : texto_(texto), total_(std::max(total, 1)), janela_(janela) {
    relogio_.start();
}

Progresso::~Progresso() = default;

void Progresso::mostra() {
    dialogo_ = std::make_unique<QProgressDialog>(texto_, QStringLiteral("Cancelar"), 0, total_,
                                                 janela_ ? janela_->window() : nullptr);
    dialogo_->setWindowTitle(TituloPrograma);
    dialogo_->setWindowModality(Qt::WindowModal);
    dialogo_->setAutoReset(false);
    dialogo_->setAutoClose(false);
    dialogo_->setMinimumDuration(0);
    QObject::connect(dialogo_.get(), &QProgressDialog::canceled, [this] { cancelado_ = true; });
    dialogo_->show();
}

bool Progresso::avanca(int feitos) {
    if (cancelado_) return false;
    if (feitos % kLinhasPorLeitura != 0 && !dialogo_) return true;
    const qint64 agora = relogio_.elapsed();
    if (!dialogo_) {
        if (agora < atrasoMostrar_ms()) return true;
        mostra();
    }
    if (agora - ultimoEventos_ms_ >= kEventos_ms || atrasoMostrar_ms() == 0) {
        ultimoEventos_ms_ = agora;
        dialogo_->setValue(std::min(feitos, total_));
        QCoreApplication::processEvents();
        if (dialogo_->wasCanceled()) cancelado_ = true;
    }
    return !cancelado_;
}

QString TextoImpressaoGravada(const QString& ficheiro) {
    return QStringLiteral("A impressão foi gravada em\r\n") + QDir::toNativeSeparators(ficheiro);
}

Impressao::Impressao(print::Printer& p, const QString& titulo, int linhas, QWidget* janela)
    : p_(p),
      progresso_(QStringLiteral("A imprimir ") + titulo + QStringLiteral("..."), linhas, janela) {
    p_.beginPrintout(titulo);
}

Impressao::~Impressao() {
    if (concluida_) return;
    try {
        p_.abortPrintout();
    } catch (...) {
        // The device failed again while dropping the printout: nothing to keep.
    }
}

void Impressao::conclui() {
    concluida_ = true;
    p_.endPrintout();
    const QString ficheiro = p_.printoutFile();
    if (!ficheiro.isEmpty()) msgBox(TextoImpressaoGravada(ficheiro), Botoes::Ok, Icone::Informacao);
}

} // namespace talvex::shellui
