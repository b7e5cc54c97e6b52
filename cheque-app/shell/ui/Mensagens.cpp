// QMessageBox-backed message service and the scripted one for tests; see
// Mensagens.h.
#include "Mensagens.h"

#include <QAbstractButton>
#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>

namespace talvex::shellui {

namespace {
MensagensQt mensagensQt;
ServicoMensagens* servicoActual = nullptr;

// The database layer's message interface, answered by the service in use.
class PonteMensagens final : public talvex::Mensagens {
public:
    Resposta mostra(const QString& texto, const QString& titulo, Botoes botoes,
                    Icone icone) override {
        return servicoMensagens().mostra({texto, titulo, icone, botoes});
    }
};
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
    return numero < 0 ? QString::number(numero) : QStringLiteral(" ") + QString::number(numero);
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
    switch (m.botoes) {
    case Botoes::Ok: caixa.setStandardButtons(QMessageBox::Ok); break;
    case Botoes::OkCancelar: caixa.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
    case Botoes::SimNao: caixa.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
    case Botoes::SimNaoCancelar:
        caixa.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    case Botoes::RepetirCancelar:
        caixa.setStandardButtons(QMessageBox::Retry | QMessageBox::Cancel);
        break;
    }
    // Portuguese captions whatever translations the machine has.
    const std::pair<QMessageBox::StandardButton, const char*> legendas[] = {
        {QMessageBox::Ok, "OK"},       {QMessageBox::Cancel, "Cancelar"}, {QMessageBox::Yes, "&Sim"},
        {QMessageBox::No, "&Não"},     {QMessageBox::Retry, "&Repetir"},
    };
    for (auto [botao, legenda] : legendas)
        if (QAbstractButton* b = caixa.button(botao)) b->setText(QString::fromUtf8(legenda));
    switch (caixa.exec()) {
    case QMessageBox::Retry: return Resposta::Repetir;
    case QMessageBox::Yes: return Resposta::Sim;
    case QMessageBox::No: return Resposta::Nao;
    case QMessageBox::Cancel: return Resposta::Cancelar;
    default: break;
    }
    // Closing the box with Escape or the title bar means the negative answer.
    return m.botoes == Botoes::Ok       ? Resposta::Ok
           : m.botoes == Botoes::SimNao ? Resposta::Nao
                                        : Resposta::Cancelar;
}

std::optional<QString> MensagensQt::pedeTexto(const PedidoTexto& p) {
    QInputDialog caixa(QApplication::activeWindow());
    caixa.setWindowTitle(p.titulo);
    caixa.setLabelText(p.pergunta);
    caixa.setTextValue(p.valorInicial);
    caixa.setOkButtonText(QStringLiteral("OK"));
    caixa.setCancelButtonText(QStringLiteral("Cancelar"));
    if (caixa.exec() != QDialog::Accepted) return std::nullopt;
    return caixa.textValue();
}

void MensagensQt::bip() { QApplication::beep(); }

MensagensGuiao::MensagensGuiao() : anterior(servicoActual) { servicoActual = this; }

MensagensGuiao::~MensagensGuiao() { servicoActual = anterior; }

Resposta MensagensGuiao::mostra(const Mensagem& m) {
    mostradas.push_back(m);
    if (!respostas.empty()) {
        Resposta r = respostas.front();
        respostas.pop_front();
        return r;
    }
    switch (m.botoes) {
    case Botoes::Ok:
    case Botoes::OkCancelar: return Resposta::Ok;
    case Botoes::RepetirCancelar: return Resposta::Repetir;
    default: return Resposta::Sim;
    }
}

std::optional<QString> MensagensGuiao::pedeTexto(const PedidoTexto& p) {
    pedidos.push_back(p);
    if (textos.empty()) return std::nullopt;
    const bool cancela = !textos.front().has_value();
    QString t = cancela ? QString() : *textos.front();
    textos.pop_front();
    if (cancela) return std::nullopt;
    return t;
}

} // namespace talvex::shellui
