// Field event hooks of the accounts forms; see EventosCampo.h.
#include "EventosCampo.h"

#include <QEvent>
#include <QKeyEvent>
#include <QWidget>

namespace talvex::accounts {

namespace {

class Gancho final : public QObject {
  public:
    Gancho(QWidget* campo, std::function<void()> saida, std::function<bool(QKeyEvent*)> tecla)
        : QObject(campo), saida_(std::move(saida)), tecla_(std::move(tecla)) {
        campo->installEventFilter(this);
    }

    bool eventFilter(QObject* alvo, QEvent* e) override {
        if (e->type() == QEvent::FocusOut && saida_) {
            // A list's popup or another window taking the focus is not
            // leaving the field.
            const auto razao = static_cast<QFocusEvent*>(e)->reason();
            if (razao != Qt::PopupFocusReason && razao != Qt::ActiveWindowFocusReason) saida_();
        } else if (e->type() == QEvent::KeyPress && tecla_) {
            if (tecla_(static_cast<QKeyEvent*>(e))) return true;
        }
        return QObject::eventFilter(alvo, e);
    }

  private:
    std::function<void()> saida_;
    std::function<bool(QKeyEvent*)> tecla_;
};

} // namespace

void AoSair(QWidget* campo, std::function<void()> aoSair) {
    new Gancho(campo, std::move(aoSair), {});
}

void AoTeclar(QWidget* campo, std::function<bool(QKeyEvent*)> tecla) {
    new Gancho(campo, {}, std::move(tecla));
}

} // namespace talvex::accounts
