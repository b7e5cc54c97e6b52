// Fixture of the accounts tests; see Ambiente.h.
#include "Ambiente.h"

#include "EstadoAcesso.h"
#include "database/BaseDados.h"
#include "database/Esquema.h"

#include <QApplication>
#include <QDir>
#include <gtest/gtest.h>
#include <stdexcept>

namespace teste {

QVariant euros(const char* valor) {
    const auto c = talvex::db::Currency::parse(QString::fromLatin1(valor));
    return c ? QVariant::fromValue(*c) : QVariant();
}

Ambiente::Ambiente() : anterior(QDir::currentPath()) {
    QDir::setCurrent(pasta.path());
    talvex::CriaBaseDados(caminho(QStringLiteral("talvex64.mdb")));
    talvex::repoeServicos();
    auto& s = talvex::Servicos();
    s.pasta = pasta.path();
    s.opcoes.busy_timeout_ms = 50;
    s.terminaPrograma = [](int) { throw std::runtime_error("the program would end"); };
    talvex::shellui::instalaPonteMensagens();
    talvex::NomeUtilizador = QStringLiteral("[Supervisor]");
    talvex::PermissoesUtilizador = QStringLiteral("11110001");
    talvex::DataTrabalho = kDataTrabalho;
    talvex::EncontrouRegisto = 0;
    talvex::AbreBaseDados(1);
}

Ambiente::~Ambiente() {
    talvex::AbreBaseDados(0);
    talvex::repoeServicos();
    talvex::instalaMensagens(nullptr);
    QDir::setCurrent(anterior);
}

QString Ambiente::caminho(const QString& nome) const {
    return QDir(pasta.path()).filePath(nome);
}

void Ambiente::conta(const QString& sigla, const QString& nome, const QVariant& numero,
                     const QVariant& telefone) {
    talvex::BaseDados.execute(
        QStringLiteral("insert into clientes (Sigla, Nome, Conta, Telefone) values (?, ?, ?, ?)"),
        {sigla, nome, numero, telefone});
}

int Ambiente::movimento(const QString& banco, const QDate& data, const QVariant& debito,
                        const QVariant& credito, const QString& descricao, bool pica) {
    talvex::BaseDados.execute(
        QStringLiteral("insert into contas (Banco, Date, descrição, débito, Crédito, pica) "
                       "values (?, ?, ?, ?, ?, ?)"),
        {banco, data, descricao, debito, credito, pica});
    return talvex::BaseDados.scalar(QStringLiteral("select max(ID) from contas")).toInt();
}

void Ambiente::cheque(const QString& banco, const QVariant& quantia, const QDate& data,
                      bool impresso) {
    talvex::BaseDados.execute(
        QStringLiteral("insert into Tabela1 (Banco, quantia, Date, impresso) values (?, ?, ?, ?)"),
        {banco, quantia, data, impresso});
}

void Ambiente::beneficiario(const QVariant& nome) {
    talvex::BaseDados.execute(QStringLiteral("insert into moradas (Nome) values (?)"), {nome});
}

void Ambiente::tabela(int tipo, const QString& designacao) {
    talvex::BaseDados.execute(
        QStringLiteral("insert into Tabelas (Tipo, Designação) values (?, ?)"), {tipo, designacao});
}

void Ambiente::refresca() {
    talvex::AbreBaseDados(0);
    talvex::AbreBaseDados(2);
}

QVariant Ambiente::valor(const QString& sql, const QVariantList& params) const {
    return talvex::BaseDados.scalar(sql, params);
}

} // namespace teste

namespace {

// One QApplication for the whole binary, on the offscreen platform.
class AmbienteQt : public ::testing::Environment {
  public:
    void SetUp() override {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char nome[] = "accounts_tests";
        static char* argv[] = {nome, nullptr};
        app = new QApplication(argc, argv);
        QApplication::setQuitOnLastWindowClosed(false);
    }
    void TearDown() override {
        delete app;
        app = nullptr;
    }

  private:
    QApplication* app = nullptr;
};

const auto* registo = ::testing::AddGlobalTestEnvironment(new AmbienteQt);

} // namespace
