// The form Diario; see Diario.h.
#include "Diario.h"

#include "DatasFormulario.h"
#include "EstadoAcesso.h"
#include "talvex/runtime/Configuracao.h"

#include <QMdiSubWindow>
#include <QTimer>

namespace talvex::journal {

namespace {
// The form's place in the main window, in pixels (5 by 5530 twips).
constexpr int kEsquerda = 0;
constexpr int kTopo = 369;
} // namespace

Diario::Diario(QWidget* pai, ServicosDiario servicos)
    : QWidget(pai), servicos_(std::move(servicos)) {
    ui.setupUi(this);
    shellui::RecusaDatasInexistentes(this);
    setFixedSize(sizeHint().expandedTo(size()));
    ui.DataX->setDate(DataTrabalho);
    IniciaDiario();
    connect(ui.DataX, &QDateEdit::dateChanged, this, &Diario::IniciaDiario);
}

// Placed in its MDI window: fixed border without maximise button, at its
// place once the main window has shown it.
bool Diario::event(QEvent* e) {
    if (e->type() == QEvent::ParentChange && !colocado_) {
        if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) {
            colocado_ = true;
            sub->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                                Qt::WindowCloseButtonHint);
            QTimer::singleShot(0, sub, [sub] { sub->move(kEsquerda, kTopo); });
        }
    }
    return QWidget::event(e);
}

void Diario::IniciaDiario() {
    QTextCursor cursor = ui.Texto->textCursor();
    EscritorDiario escritor(cursor, servicos_);
    escritor.IniciaDiario(ui.DataX->date(), ConfiguracaoPrograma());
    ui.Texto->setTextCursor(cursor);
}

} // namespace talvex::journal
