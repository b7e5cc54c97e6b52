// Text boxes held to their field's size; see CamposLimitados.h.
#include "CamposLimitados.h"

#include "Mensagens.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

namespace talvex::shellui {

namespace {

constexpr int kSemLimite = 32767; // QLineEdit's own maximum

// Sees each event before the box does: returning true swallows the key, false lets the box handle
// it as usual. The filter is a child of the box, so Qt deletes it along with the box.
class VigiaLimite : public QObject {
  public:
    VigiaLimite(QLineEdit* campo, int limite) : QObject(campo), campo_(campo), limite_(limite) {}

  protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() != QEvent::KeyPress) return false;
        auto* k = static_cast<QKeyEvent*>(e);
        // A key or paste replaces the selection, so selected characters do not count. With a limit
        // of 50, a full box with 3 selected gives 47, and one more letter passes.
        const qsizetype resto = campo_->text().size() - campo_->selectedText().size();
        if (k->matches(QKeySequence::Paste)) {
            const QString colado = QGuiApplication::clipboard()->text();
            if (resto + colado.size() <= limite_) return false;
            // insert also replaces the selection. Limit 50, resto 45 and 8 pasted characters: the
            // first 5 go in. The floor of 0 matters when code has already put in a longer text,
            // because left() with a negative count returns the whole string.
            campo_->insert(colado.left(std::max<qsizetype>(0, limite_ - resto)));
            avisa();
            return true;
        }
        const QString t = k->text();
        // Arrows carry no text, and Backspace or Enter carry a control character; they must pass,
        // or a full box could not be corrected.
        if (t.isEmpty() || t.at(0).category() == QChar::Other_Control) return false;
        if (resto + t.size() <= limite_) return false;
        avisa();
        return true;
    }

  private:
    void avisa() { AvisaLimiteTexto(campo_, limite_); }

    QLineEdit* campo_;
    int limite_;
};

} // namespace

QString MensagemLimiteTexto(int limite) {
    return QStringLiteral("Este campo aceita no máximo %1 caracteres; o que passou deste tamanho "
                          "não foi escrito.")
        .arg(limite);
}

void AvisaLimiteTexto(QLineEdit* campo, int limite) {
    // After the key's own handling, so the box is not shown inside it.
    QPointer<QLineEdit> alvo(campo);
    // With campo as context the call is dropped if the box dies first; alvo covers a box deleted
    // while the message is open.
    QTimer::singleShot(0, campo, [alvo, limite] {
        msgBox(MensagemLimiteTexto(limite), Botoes::Ok, Icone::Exclamacao,
               QStringLiteral("Texto demasiado comprido"));
        if (alvo) alvo->setFocus(Qt::OtherFocusReason);
    });
}

void LimitaTexto(QLineEdit* campo, int limite) {
    campo->installEventFilter(new VigiaLimite(campo, limite));
}

void AvisaLimitesTexto(QWidget* formulario) {
    for (QLineEdit* campo : formulario->findChildren<QLineEdit*>())
        if (campo->maxLength() < kSemLimite) LimitaTexto(campo, campo->maxLength());
}

} // namespace talvex::shellui
