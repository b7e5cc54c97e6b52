// Message boxes of the cheque program, as an interface: the UI installs
// one that shows a QMessageBox; tests install MensagensGravadas, which
// records every box and answers from a script. Code outside the UI never
// talks to Qt's message boxes directly, so its messages can be tested.
//
//   instalaMensagens(&minhas);            // once, at start-up
//   MsgBox("Texto", Botoes::Ok, Icone::Critico, "Título");
//
// A box that names no title (empty titulo) shows the program's title,
// "Vantor 64". Texts are passed exactly as they are to be shown, line
// breaks ("\r\n") included.
#pragma once

#include <QString>
#include <deque>
#include <vector>

namespace talvex {

inline const QString TituloPrograma = QStringLiteral("Vantor 64");

enum class Botoes { Ok, OkCancelar, SimNao, SimNaoCancelar, RepetirCancelar };
enum class Icone { Nenhum, Critico, Questao, Exclamacao, Informacao };
// Values as the program's code compares them (OK 1 ... Não 7).
enum class Resposta {
    Ok = 1,
    Cancelar = 2,
    Abortar = 3,
    Repetir = 4,
    Ignorar = 5,
    Sim = 6,
    Nao = 7
};

class Mensagens {
  public:
    virtual ~Mensagens() = default;
    // Shows the box and returns the button pressed. `titulo` is never
    // empty here: MsgBox has already put the program's title in.
    virtual Resposta mostra(const QString& texto, const QString& titulo, Botoes botoes,
                            Icone icone) = 0;
};

// The one installed implementation (nullptr: boxes are dropped and the
// first button's answer is returned, which only a program without a UI
// sees).
void instalaMensagens(Mensagens* m);
Mensagens* mensagensInstaladas();

Resposta MsgBox(const QString& texto, Botoes botoes = Botoes::Ok, Icone icone = Icone::Nenhum,
                const QString& titulo = {});

// For tests: remembers each box; answers with the queued responses, then
// with the first button of the box.
class MensagensGravadas : public Mensagens {
  public:
    struct Caixa {
        QString texto, titulo;
        Botoes botoes;
        Icone icone;
    };
    std::vector<Caixa> caixas;
    std::deque<Resposta> respostas;

    Resposta mostra(const QString& texto, const QString& titulo, Botoes botoes,
                    Icone icone) override;
};

} // namespace talvex
