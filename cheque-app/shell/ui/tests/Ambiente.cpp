// Test fixture for the shell's forms; see Ambiente.h.
#include "Ambiente.h"

#include "Acesso.h"
#include "CodigoAcesso.h"
#include "EstadoAcesso.h"
#include "JanelasPrograma.h"
#include "Principal.h"

#include "database/BaseDados.h"
#include "talvex/runtime/Configuracao.h"
#include "talvex/runtime/Formatos.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>
#include <map>

namespace teste {

QString hashDe(const QString& codigo) {
    static std::map<QString, QString> feitos;
    auto it = feitos.find(codigo);
    if (it == feitos.end()) it = feitos.emplace(codigo, talvex::shellui::cifraCodigo(codigo)).first;
    return it->second;
}

Ambiente::Ambiente(const std::vector<Utilizador>& utilizadores) {
    {
        auto bd = talvex::db::Database::open(caminho(QStringLiteral("talvex64.mdb")));
        // With users, a lookup row first, so user rows are not the first rows
        // read; without, Tabelas stays empty, as in a new installation.
        if (!utilizadores.empty())
            bd.execute(QStringLiteral("insert into Tabelas (Tipo, Designação) values (15, '1000 Lisboa')"));
        for (const Utilizador& u : utilizadores) {
            const QVariant codigo =
                u.codigo.isValid() ? QVariant(hashDe(u.codigo.toString())) : QVariant();
            bd.execute(QStringLiteral("insert into Tabelas (Tipo, Designação, Valor, permissões) "
                                      "values (1, ?, ?, ?)"),
                       {u.nome, codigo, u.permissoes});
        }
        bd.close();
    }
    // The installation file of the folder, as the setup tool leaves it.
    talvex::shellui::Instalacao i;
    i.nomeEmpresa = QStringLiteral("Oficina Exemplo, Lda.");
    i.hashCodigoSupervisor = hashDe(CodigoSupervisor);
    i.grava(caminho(talvex::shellui::FicheiroInstalacao));
    // The services from their defaults again, so that preparaServicos starts
    // from what the program starts from.
    talvex::repoeServicos();
    talvex::shellui::preparaServicos();
    auto& s = talvex::Servicos();
    s.pasta = pasta.path();
    s.terminaPrograma = [this](int codigo) { terminos.push_back(codigo); };
    talvex::ConfiguracaoPrograma() = {};
    talvex::NomeUtilizador.clear();
    talvex::PermissoesUtilizador.clear();
    talvex::DataTrabalho = {};
    talvex::AbreBaseDados(1);
}

Ambiente::~Ambiente() {
    talvex::shellui::esqueceJanelas();
    talvex::shellui::formatoDataSistema() = [](const QDate& d) { return talvex::FormataData(d); };
}

QString Ambiente::caminho(const QString& nome) const { return pasta.filePath(nome); }

QString Ambiente::criaPrograma(const QString& nome) const {
    const QString c = caminho(nome);
    QFile f(c);
    f.open(QIODevice::WriteOnly);
    f.write("#!/bin/sh\nexit 0\n");
    f.close();
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return c;
}

void quandoModal(const char* classe, std::function<void(QWidget*)> accao, int limite_ms) {
    auto* timer = new QTimer;
    auto* relogio = new QElapsedTimer;
    relogio->start();
    QObject::connect(timer, &QTimer::timeout, [=] {
        QWidget* w = QApplication::activeModalWidget();
        const bool encontrado = w && w->inherits(classe);
        if (encontrado || relogio->elapsed() > limite_ms) {
            timer->stop();
            timer->deleteLater();
            delete relogio;
            if (encontrado) accao(w);
        }
    });
    timer->start(10);
}

} // namespace teste
