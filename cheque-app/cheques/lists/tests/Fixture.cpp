// Test fixture of the cheque lists; see Fixture.h.
#include "Fixture.h"

#include "EstadoAcesso.h"
#include "database/BaseDados.h"
#include "database/Esquema.h"

#include <QApplication>
#include <QDir>
#include <gtest/gtest.h>

namespace teste {

BaseTeste::BaseTeste() : anterior(QDir::currentPath()) {
    QDir::setCurrent(pasta.path());
    talvex::CriaBaseDados(QDir(pasta.path()).filePath(QStringLiteral("talvex64.mdb")));
    talvex::repoeServicos();
    talvex::Servicos().pasta = pasta.path();
    talvex::Servicos().terminaPrograma = [](int) { throw std::runtime_error("ended"); };
    talvex::AbreBaseDados(1);
}

BaseTeste::~BaseTeste() {
    talvex::AbreBaseDados(0);
    talvex::repoeServicos();
    QDir::setCurrent(anterior);
}

void BaseTeste::conta(const QVariant& sigla) {
    talvex::BaseDados.execute(QStringLiteral("insert into clientes (Sigla) values (?)"), {sigla});
}

void BaseTeste::cheque(const Cheque& c) {
    talvex::BaseDados.execute(
        QStringLiteral(
            "insert into Tabela1 (Banco, ncheque, Chave, Date, quantia, Ordem, impresso) "
            "values (?, ?, ?, ?, ?, ?, ?)"),
        {c.banco, c.ncheque, c.chave, c.data, c.quantia, c.ordem, c.impresso});
}

} // namespace teste

namespace {

// One QApplication for the binary, on the offscreen platform.
class AmbienteQt : public ::testing::Environment {
  public:
    void SetUp() override {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char nome[] = "lists_tests";
        static char* argv[] = {nome, nullptr};
        app = new QApplication(argc, argv);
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
