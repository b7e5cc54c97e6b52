// The settings file at start-up; see DefinicoesArranque.h.
#include "DefinicoesArranque.h"

#include "Mensagens.h"
#include "talvex/runtime/Configuracao.h"
#include "talvex/runtime/Instalacao.h"
#include "talvex/runtime/ValidaConfiguracao.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace talvex::shellui {

namespace {

const QString kTitulo = QStringLiteral("Definições do programa");

// What is wrong with the file as read; empty when it serves.
QString problemaFicheiro(LeituraConfiguracao lida, const QString& erro, const Configuracao& cfg) {
    const QString nome = QString::fromLatin1(kFicheiroConfiguracao);
    switch (lida) {
    case LeituraConfiguracao::Vazia:
        return QStringLiteral("O ficheiro de definições %1 não existe (ou está vazio) nesta pasta "
                              "de trabalho.")
            .arg(nome);
    case LeituraConfiguracao::Erro:
        return QStringLiteral("O ficheiro de definições %1 não se consegue ler: %2")
            .arg(nome, erro);
    case LeituraConfiguracao::Incompleta:
        return QStringLiteral("O ficheiro de definições %1 está danificado: %2").arg(nome, erro);
    case LeituraConfiguracao::Lida:
        if (const auto p = ProblemaConfiguracao(cfg))
            return QStringLiteral("O ficheiro de definições %1 está danificado: %2, que nenhuma "
                                  "definição tem.")
                .arg(nome, *p);
        return {};
    }
    return {};
}

} // namespace

// Reads the settings into a local copy and hands them to the shared ConfiguracaoPrograma() only
// when problemaFicheiro finds nothing wrong. Otherwise the user chooses between leaving and
// starting afresh, which runs in a fixed order: read the installation data, set the old file
// aside, prepare the folder, read the new settings back. False means the program must not go on.
bool PreparaDefinicoes() {
    QString erro;
    Configuracao lida;
    const LeituraConfiguracao r = LeConfiguracao(lida, QDir(), &erro);
    const QString problema = problemaFicheiro(r, erro, lida);
    if (problema.isEmpty()) {
        ConfiguracaoPrograma() = lida;
        return true;
    }
    const QString caminho =
        QDir::current().absoluteFilePath(QString::fromLatin1(kFicheiroConfiguracao));
    const QString guardado = caminho + QStringLiteral(".danificado");
    // QFileInfo gives size 0 for a missing file as well as an empty one, so in both cases there is
    // nothing to keep, and neither the question nor the later steps mention or make a copy.
    const bool temConteudo = QFileInfo(caminho).size() > 0;
    // Anything other than Sim counts as a refusal and returns before any file is touched.
    if (msgBox(problema +
                   QStringLiteral("\n\nSim: começar com as definições de uma instalação "
                                  "nova") +
                   (temConteudo ? QStringLiteral(" (o ficheiro actual fica guardado como %1)")
                                      .arg(QFileInfo(guardado).fileName())
                                : QString()) +
                   QStringLiteral(".\nNão: sair do programa sem mudar nada."),
               Botoes::SimNao, Icone::Exclamacao, kTitulo) != Resposta::Sim)
        return false;
    // Always returns false, so that each failing step can show its reason and leave in one
    // statement.
    auto falha = [&](const QString& porque) {
        msgBox(QStringLiteral("Não foi possível começar com as definições de origem: ") + porque +
                   QStringLiteral("\nNada foi mudado; o programa vai terminar."),
               Botoes::Ok, Icone::Critico, kTitulo);
        return false;
    };
    // Comes before the rename, so that when the installation data cannot be read the settings file
    // still has its own name.
    const auto instalacao = LeInstalacao({}, &erro);
    if (!instalacao) return falha(erro);
    if (temConteudo) {
        // QFile::rename does not overwrite, so a copy left from an earlier time has to go first;
        // only the latest damaged file is kept.
        QFile::remove(guardado);
        if (!QFile::rename(caminho, guardado))
            return falha(QStringLiteral("o ficheiro %1 não se deixa mudar de nome (verifique as "
                                        "permissões da pasta).")
                             .arg(caminho));
    }
    if (!PreparaPastaPrograma(QDir(), *instalacao, &erro)) return falha(erro);
    // Fills the shared settings from the file on disk, which also proves that it can be read; any
    // result but Lida ends the start-up.
    if (LeConfiguracao(ConfiguracaoPrograma(), QDir(), &erro) != LeituraConfiguracao::Lida)
        return falha(erro);
    return true;
}

} // namespace talvex::shellui
