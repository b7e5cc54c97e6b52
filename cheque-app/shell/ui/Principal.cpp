// The start-up routine; see Principal.h.
#include "Principal.h"

#include "Acesso.h"
#include "Apresentacao.h"
#include "Base.h"
#include "Instalacao.h"
#include "Mensagens.h"
#include "ProgramasExternos.h"

#include "database/BaseDados.h"
#include "talvex/runtime/Configuracao.h"

#include <QApplication>
#include <QFileInfo>
#include <cstdlib>

namespace talvex::shellui {

void preparaServicos() {
    instalaPonteMensagens();
    instalacao() = Instalacao::le();
    NomeEmpresa = instalacao().nomeEmpresa;
    ServicosBaseDados& s = Servicos();
    s.iniciaPrograma = [](const QString& programa, const QStringList& argumentos) {
        return iniciaCaminho(QFileInfo(programa).fileName(), programa, argumentos);
    };
    s.programaReparacao = caminhoPrograma(ProgramaExterno::Reparar);
}

Base* Main() {
    preparaServicos();
    try {
        {
            Apresentacao apresentacao;
            apresentacao.exec();
        }
        AbreBaseDados(1);
        {
            Acesso acesso;
            if (acesso.exec() != QDialog::Accepted) {
                if (Servicos().fechaFicheiros) Servicos().fechaFicheiros();
                AbreBaseDados(0);
                return nullptr;
            }
        }
        // A settings file that cannot be read leaves the record all zero; the
        // start-up goes on, as it does for a missing file.
        LeConfiguracao();
        FormatoValor = QStringLiteral("##,###,###,##0.00");
        auto* base = new Base;
        base->setAttribute(Qt::WA_DeleteOnClose);
        base->carrega();
        base->showMaximized();
        return base;
    } catch (const db::DbError& e) {
        msgBox(QStringLiteral("Problemas na abertura ou fecho das bases de dados. Código:") +
                   numeroErro(e.number()),
               Botoes::Ok, Icone::Nenhum, QStringLiteral("Vantor 64 - Main"));
        AbreBaseDados(0);
        return nullptr;
    }
}

} // namespace talvex::shellui
