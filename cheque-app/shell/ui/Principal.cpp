// The start-up routine; see Principal.h.
#include "Principal.h"

#include "Acesso.h"
#include "Apresentacao.h"
#include "Base.h"
#include "DefinicoesArranque.h"
#include "Instalacao.h"
#include "Mensagens.h"
#include "ProgramasExternos.h"

#include "database/BaseDados.h"
#include "talvex/runtime/Configuracao.h"

#include <QApplication>
#include <QFileInfo>
#include <cstdlib>

namespace talvex::shellui {

// Wires the services and then runs the start-up step by step, each step under PassoMain so that a
// database error either skips it or ends the run with a message. Settings are read before anything
// is derived from them, and AbreBaseDados(1) comes before the log-in form is built. Each early
// exit after the wiring goes through termina, so a null result from Main means AbreBaseDados(0)
// was called first.
void preparaServicos() {
    instalaPonteMensagens();
    instalacao() = Instalacao::le();
    NomeEmpresa = instalacao().nomeEmpresa;
    ServicosBaseDados& s = Servicos();
    s.iniciaPrograma = [](const QString& programa, const QStringList& argumentos) {
        return iniciaCaminho(QFileInfo(programa).fileName(), programa, argumentos);
    };
    // caminhoPrograma reads instalacao(), so this has to come after the settings have been loaded
    // above.
    s.programaReparacao = caminhoPrograma(ProgramaExterno::Reparar);
}

bool PassoMain(const std::function<void()>& passo) {
    try {
        passo();
        return true;
    } catch (const db::DbError& e) {
        // Only db::DbError is handled here; another kind of exception passes through PassoMain and
        // out of Main.
        switch (e.number()) {
        case db::erro::PathFileAccess:
        case db::erro::FileNotFound:
        case db::erro::FileAlreadyExists:
            return true;
        default:
            msgBox(QStringLiteral("Problemas na abertura ou fecho das bases de dados. Código:") +
                       numeroErro(e.number()),
                   Botoes::Ok, Icone::Nenhum, QStringLiteral("Vantor 64 - Main"));
            return false;
        }
    }
}

Base* Main() {
    preparaServicos();
    // Never a silent fall-back to the shipped defaults' code.
    if (const auto problema = ProblemaInstalacao())
        msgBox(*problema, Botoes::Ok, Icone::Exclamacao, QStringLiteral("Ficheiro de instalação"));
    auto termina = [] {
        AbreBaseDados(0);
        return nullptr;
    };
    if (!PassoMain([] {
            Apresentacao apresentacao;
            apresentacao.exec();
        }))
        return termina();
    if (!PassoMain([] { AbreBaseDados(1); })) return termina();
    bool entrou = true;
    if (!PassoMain([&] {
            Acesso acesso;
            entrou = acesso.exec() == QDialog::Accepted;
        }))
        return termina();
    if (!entrou) {
        // The hook may be unset, and calling an empty function would throw.
        if (Servicos().fechaFicheiros) Servicos().fechaFicheiros();
        return termina();
    }
    // Never on settings it cannot trust: named, then defaults or the end.
    if (!PreparaDefinicoes()) {
        if (Servicos().fechaFicheiros) Servicos().fechaFicheiros();
        return termina();
    }
    FormatoValor = QStringLiteral("##,###,###,##0.00");
    Base* base = nullptr;
    if (!PassoMain([&] {
            auto* b = new Base;
            // The window frees itself once it is closed, so whoever receives it from Main must not
            // delete it.
            b->setAttribute(Qt::WA_DeleteOnClose);
            // Stored before carrega runs, so that when carrega throws the window can still be
            // deleted or shown below.
            base = b;
            b->carrega();
            b->showMaximized();
        })) {
        delete base;
        return termina();
    }
    // Still null when the constructor itself threw one of the skipped errors, since the assignment
    // was never reached.
    if (!base) return termina();
    if (!base->isVisible()) base->showMaximized(); // its load was skipped
    return base;
}

} // namespace talvex::shellui
