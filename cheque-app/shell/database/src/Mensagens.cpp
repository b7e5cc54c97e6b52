// The installed message-box implementation and the recording one used by
// tests.
#include "database/Mensagens.h"

namespace talvex {

namespace {
// Not owned: whoever installs an object keeps it alive until another, or null, replaces it.
Mensagens* g_mensagens = nullptr;

// The first button is the affirmative one, so SimNao answers Sim.
Resposta primeiroBotao(Botoes b) {
    switch (b) {
    case Botoes::Ok:
    case Botoes::OkCancelar:
        return Resposta::Ok;
    case Botoes::SimNao:
    case Botoes::SimNaoCancelar:
        return Resposta::Sim;
    case Botoes::RepetirCancelar:
        return Resposta::Repetir;
    }
    return Resposta::Ok;
}
} // namespace

void instalaMensagens(Mensagens* m) {
    g_mensagens = m;
}
Mensagens* mensagensInstaladas() {
    return g_mensagens;
}

// With nothing installed no box appears and the caller goes on as if the user had agreed.
Resposta MsgBox(const QString& texto, Botoes botoes, Icone icone, const QString& titulo) {
    const QString t = titulo.isEmpty() ? TituloPrograma : titulo;
    if (!g_mensagens) return primeiroBotao(botoes);
    return g_mensagens->mostra(texto, t, botoes, icone);
}

// The box is recorded before answering. Queued answers are used up in order, then the first button
// answers.
Resposta MensagensGravadas::mostra(const QString& texto, const QString& titulo, Botoes botoes,
                                   Icone icone) {
    caixas.push_back({texto, titulo, botoes, icone});
    if (respostas.empty()) return primeiroBotao(botoes);
    const Resposta r = respostas.front();
    respostas.pop_front();
    return r;
}

} // namespace talvex
