// The form Diario; see Diario.h.
#include "Diario.h"

#include "EstadoAcesso.h"
#include "talvex/runtime/Configuracao.h"

#include <QMdiSubWindow>

namespace talvex::journal {

namespace {
// The form's place in the main window, in pixels (5 by 5530 twips).
constexpr int kEsquerda = 0;
constexpr int kTopo = 369;
} // namespace

Diario::Diario(QWidget* pai, ServicosDiario servicos)
    : QWidget(pai), servicos_(std::move(servicos)) {
    ui.setupUi(this);
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    setFixedSize(sizeHint().expandedTo(size()));
    ui.DataX->setDate(DataTrabalho);
    IniciaDiario();
    connect(ui.DataX, &QDateEdit::dateChanged, this, &Diario::IniciaDiario);
}

void Diario::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (colocado_) return;
    colocado_ = true;
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) sub->move(kEsquerda, kTopo);
}

void Diario::IniciaDiario() {
    QTextCursor cursor = ui.Texto->textCursor();
    EscritorDiario escritor(cursor, servicos_);
    escritor.IniciaDiario(ui.DataX->date(), ConfiguracaoPrograma());
    ui.Texto->setTextCursor(cursor);
}

} // namespace talvex::journal
