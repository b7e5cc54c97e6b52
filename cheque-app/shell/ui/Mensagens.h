// The one way the cheque program talks to its user in boxes: message boxes,
// input boxes and the beep. Forms call msgBox/inputBox/bip; the service behind
// them is QMessageBox in the program and a scripted recorder in tests, so every
// text, title, icon and button set a user would see can be checked exactly.
// Invariant: a message without a title of its own is shown titled "Vantor 64".
// The database layer's boxes (database/Mensagens.h) reach the same service
// once instalaPonteMensagens has run.
#pragma once

#include "database/Mensagens.h"

#include <QMessageBox>
#include <QString>
#include <deque>
#include <optional>
#include <vector>

namespace talvex::shellui {

using talvex::Botoes;
using talvex::Icone;
using talvex::Resposta;
using talvex::TituloPrograma;

struct Mensagem {
    QString texto;
    QString titulo;
    Icone icone = Icone::Nenhum;
    Botoes botoes = Botoes::Ok;
    bool operator==(const Mensagem&) const = default;
};

struct PedidoTexto {
    QString pergunta;
    QString titulo;
    QString valorInicial;
};

class ServicoMensagens {
public:
    virtual ~ServicoMensagens() = default;
    virtual Resposta mostra(const Mensagem& m) = 0;
    // nullopt when the user cancels the input box.
    virtual std::optional<QString> pedeTexto(const PedidoTexto& p) = 0;
    virtual void bip() = 0;
};

// The service in use; QMessageBox-backed until a test installs its own.
ServicoMensagens& servicoMensagens();
// Installs s (not owned) or, with nullptr, goes back to the QMessageBox one.
void defineServicoMensagens(ServicoMensagens* s);

// Sends the database layer's message boxes to servicoMensagens().
void instalaPonteMensagens();

// Shows a message; an empty title becomes "Vantor 64".
Resposta msgBox(const QString& texto, Botoes botoes = Botoes::Ok, Icone icone = Icone::Nenhum,
                const QString& titulo = {});
std::optional<QString> inputBox(const QString& pergunta, const QString& titulo = {},
                                const QString& valorInicial = {});
void bip();

// Error number as the program writes it in messages: a blank where a plus
// sign would stand, then the digits (" 53").
QString numeroErro(int numero);

// The standard buttons of a box, the answer each gives (nullopt for none of
// them) and the answer of a box closed with Escape or the title bar: the
// negative one.
QFlags<QMessageBox::StandardButton> botoesPadrao(Botoes botoes);
std::optional<Resposta> respostaDoBotao(int botao);
Resposta respostaDeFecho(Botoes botoes);

// QMessageBox / QInputDialog / QApplication::beep.
class MensagensQt final : public ServicoMensagens {
public:
    Resposta mostra(const Mensagem& m) override;
    std::optional<QString> pedeTexto(const PedidoTexto& p) override;
    void bip() override;
};

// Records every box and beep and answers from a queue; installs itself while
// alive. An unscripted question is answered with the first button (Ok / Sim),
// an unscripted input box is cancelled.
class MensagensGuiao final : public ServicoMensagens {
public:
    MensagensGuiao();
    ~MensagensGuiao() override;
    MensagensGuiao(const MensagensGuiao&) = delete;
    MensagensGuiao& operator=(const MensagensGuiao&) = delete;

    Resposta mostra(const Mensagem& m) override;
    std::optional<QString> pedeTexto(const PedidoTexto& p) override;
    void bip() override { ++bips; }

    void respondeCom(Resposta r) { respostas.push_back(r); }
    void escreve(std::optional<QString> t) { textos.push_back(std::move(t)); }

    std::vector<Mensagem> mostradas;
    std::vector<PedidoTexto> pedidos;
    int bips = 0;

private:
    std::deque<Resposta> respostas;
    std::deque<std::optional<QString>> textos;
    ServicoMensagens* anterior;
};

} // namespace talvex::shellui
