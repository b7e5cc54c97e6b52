// Test fixture of the administration forms; see Fixture.h.
#include "Fixture.h"

#include "database/BaseDados.h"
#include "database/Esquema.h"

#include <QApplication>
#include <QDir>
#include <gtest/gtest.h>

namespace teste {

BaseTeste::BaseTeste() : anterior(QDir::currentPath()) {
    QDir::setCurrent(pasta.path());
    talvex::CriaBaseDados(caminho(QStringLiteral("talvex64.mdb")));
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

QString BaseTeste::caminho(const QString& nome) const {
    return QDir(pasta.path()).filePath(nome);
}

int BaseTeste::tabela(int tipo, const QVariant& designacao, const QVariant& valor,
                      const QVariant& permissoes) {
    talvex::BaseDados.execute(
        QStringLiteral(
            "insert into Tabelas (Tipo, Designação, Valor, permissões) values (?, ?, ?, ?)"),
        {tipo, designacao, valor, permissoes});
    return talvex::BaseDados.scalar(QStringLiteral("select max(Item) from Tabelas")).toInt();
}

std::vector<Linha> BaseTeste::linhas() const {
    std::vector<Linha> l;
    auto rs = talvex::BaseDados.snapshot(QStringLiteral("Select * from Tabelas order by Item"));
    for (; !rs.eof(); rs.moveNext())
        l.push_back({rs.value(QStringLiteral("Item")).toInt(),
                     rs.value(QStringLiteral("Tipo")).toInt(),
                     rs.textOr(QStringLiteral("Designação")), rs.textOr(QStringLiteral("Valor")),
                     rs.textOr(QStringLiteral("permissões"))});
    return l;
}

std::vector<Linha> BaseTeste::linhasDoTipo(int tipo) const {
    std::vector<Linha> l;
    for (const Linha& x : linhas())
        if (x.tipo == tipo) l.push_back(x);
    return l;
}

} // namespace teste

namespace {

// One QApplication for the binary, on the offscreen platform.
class AmbienteQt : public ::testing::Environment {
  public:
    void SetUp() override {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char nome[] = "admin_tests";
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
