// QMessageBox-backed message service and the scripted one for tests; see
// Mensagens.h.
#include "Mensagens.h"

#include <QAbstractButton>
#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>

namespace talvex::shellui {

namespace {
// Sends message boxes, text requests and beeps through one replaceable service. msgBox, inputBox
// and bip look the service up on each call, so a change takes effect at once; without a service
// set, the Qt one answers. After instalaPonteMensagens, the database layer's messages take the
// same path through the bridge. MensagensGuiao puts itself in place while it lives, records what
// it was asked and replays queued answers.
MensagensQt mensagensQt;
// Not owned: whoever sets a service must keep it alive until it is replaced. Null means
// mensagensQt.
ServicoMensagens* servicoActual = nullptr;

// The database layer's message interface, answered by the service in use.
class PonteMensagens final : public talvex::Mensagens {
public:
    Resposta mostra(const QString& texto, const QString& titulo, Botoes botoes,
                    Icone icone) override {
        // The title goes on as received; the program's name replaces an empty one only in msgBox
        // and inputBox.
        return servicoMensagens().mostra({texto, titulo, icone, botoes});
    }
};
// Static because its address is handed to the database layer and must outlive the call that
// installs it.
PonteMensagens ponte;

QString tituloOuPrograma(const QString& t) { return t.isEmpty() ? TituloPrograma : t; }
} // namespace

ServicoMensagens& servicoMensagens() {
    return servicoActual ? *servicoActual : static_cast<ServicoMensagens&>(mensagensQt);
}

void defineServicoMensagens(ServicoMensagens* s) { servicoActual = s; }

void instalaPonteMensagens() { talvex::instalaMensagens(&ponte); }

Resposta msgBox(const QString& texto, Botoes botoes, Icone icone, const QString& titulo) {
    return servicoMensagens().mostra({texto, tituloOuPrograma(titulo), icone, botoes});
}

std::optional<QString> inputBox(const QString& pergunta, const QString& titulo,
                                const QString& valorInicial) {
    return servicoMensagens().pedeTexto({pergunta, tituloOuPrograma(titulo), valorInicial});
}

void bip() { servicoMensagens().bip(); }

QString numeroErro(int numero) {
    // A number that is not negative gets a blank where the sign would stand: 53 gives " 53", -7
    // gives "-7".
    return numero < 0 ? QString::number(numero) : QStringLiteral(" ") + QString::number(numero);
}

namespace {
// Every button a box can carry: its caption, whatever translations the
// machine has, and the answer it gives.
struct BotaoPadrao {
    QMessageBox::StandardButton botao;
    const char* legenda;
    Resposta resposta;
};
// Serves both ways: mostra takes the captions from it and respostaDoBotao the answers. A button
// added to botoesPadrao needs a row here, or it keeps Qt's caption and its click is answered as if
// the box had been closed.
constexpr BotaoPadrao kBotoesPadrao[] = {
    {QMessageBox::Ok, "OK", Resposta::Ok},
    {QMessageBox::Cancel, "Cancelar", Resposta::Cancelar},
    {QMessageBox::Yes, "&Sim", Resposta::Sim},
    {QMessageBox::No, "&Não", Resposta::Nao},
    {QMessageBox::Retry, "&Repetir", Resposta::Repetir},
    {QMessageBox::Abort, "&Abortar", Resposta::Abortar},
    {QMessageBox::Ignore, "&Ignorar", Resposta::Ignorar},
};
} // namespace

QMessageBox::StandardButtons botoesPadrao(Botoes botoes) {
    switch (botoes) {
    case Botoes::Ok:
        return QMessageBox::Ok;
    case Botoes::OkCancelar:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case Botoes::SimNao:
        return QMessageBox::Yes | QMessageBox::No;
    case Botoes::SimNaoCancelar:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case Botoes::RepetirCancelar:
        return QMessageBox::Retry | QMessageBox::Cancel;
    }
    return QMessageBox::Ok;
}

std::optional<Resposta> respostaDoBotao(int botao) {
    for (const BotaoPadrao& b : kBotoesPadrao)
        if (b.botao == botao) return b.resposta;
    return std::nullopt;
}

// The answer when a box ends without a known button: the refusing one where there is a choice, Não
// for a yes/no box and Cancelar for those that offer it.
Resposta respostaDeFecho(Botoes botoes) {
    switch (botoes) {
    case Botoes::Ok:
        return Resposta::Ok;
    case Botoes::SimNao:
        return Resposta::Nao;
    default:
        return Resposta::Cancelar;
    }
}

Resposta MensagensQt::mostra(const Mensagem& m) {
    QMessageBox caixa(QApplication::activeWindow());
    caixa.setWindowTitle(m.titulo);
    caixa.setText(m.texto);
    switch (m.icone) {
    case Icone::Nenhum: caixa.setIcon(QMessageBox::NoIcon); break;
    case Icone::Informacao: caixa.setIcon(QMessageBox::Information); break;
    case Icone::Exclamacao: caixa.setIcon(QMessageBox::Warning); break;
    case Icone::Critico: caixa.setIcon(QMessageBox::Critical); break;
    case Icone::Questao: caixa.setIcon(QMessageBox::Question); break;
    }
    // Must come before the loop: button() gives null for a button the box does not hold, which is
    // how the loop skips the others.
    caixa.setStandardButtons(botoesPadrao(m.botoes));
    for (const BotaoPadrao& b : kBotoesPadrao)
        if (QAbstractButton* botao = caixa.button(b.botao))
            botao->setText(QString::fromUtf8(b.legenda));
    return respostaDoBotao(caixa.exec()).value_or(respostaDeFecho(m.botoes));
}

std::optional<QString> MensagensQt::pedeTexto(const PedidoTexto& p) {
    QInputDialog caixa(QApplication::activeWindow());
    caixa.setWindowTitle(p.titulo);
    caixa.setLabelText(p.pergunta);
    caixa.setTextValue(p.valorInicial);
    caixa.setOkButtonText(QStringLiteral("OK"));
    caixa.setCancelButtonText(QStringLiteral("Cancelar"));
    // Cancelling gives nullopt, while accepting an empty field gives an empty string; callers can
    // tell them apart.
    if (caixa.exec() != QDialog::Accepted) return std::nullopt;
    return caixa.textValue();
}

void MensagensQt::bip() { QApplication::beep(); }

// The service in use is saved before this one takes its place. Nested scripts must therefore be
// destroyed in reverse order, or the wrong service comes back.
MensagensGuiao::MensagensGuiao() : anterior(servicoActual) { servicoActual = this; }

MensagensGuiao::~MensagensGuiao() { servicoActual = anterior; }

Resposta MensagensGuiao::mostra(const Mensagem& m) {
    mostradas.push_back(m);
    // Queued answers are used in order and are not compared with the buttons of the box.
    if (!respostas.empty()) {
        Resposta r = respostas.front();
        respostas.pop_front();
        return r;
    }
    // With the queue empty the script agrees: Ok, Repetir or Sim, unlike respostaDeFecho, which
    // refuses.
    switch (m.botoes) {
    case Botoes::Ok:
    case Botoes::OkCancelar: return Resposta::Ok;
    case Botoes::RepetirCancelar: return Resposta::Repetir;
    default: return Resposta::Sim;
    }
}

std::optional<QString> MensagensGuiao::pedeTexto(const PedidoTexto& p) {
    pedidos.push_back(p);
    // No queued text counts as cancelling, the same as a queued nullopt.
    if (textos.empty()) return std::nullopt;
    const bool cancela = !textos.front().has_value();
    // Copied before pop_front, which destroys the queued element.
    QString t = cancela ? QString() : *textos.front();
    textos.pop_front();
    if (cancela) return std::nullopt;
    return t;
}

} // namespace talvex::shellui
