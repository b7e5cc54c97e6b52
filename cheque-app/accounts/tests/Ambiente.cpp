// Fixture of the accounts tests; see Ambiente.h.
#include "Ambiente.h"

#include "EstadoAcesso.h"
#include "database/BaseDados.h"

namespace teste {

// Prepares the global state the accounts windows read (user, permissions, working date, pick flag)
// and opens the database in the test folder. The pasta member is built before this body runs, so
// the folder exists when AbreBaseDados needs it. The helpers insert through BaseDados directly,
// and valor reads the same way, past the shared recordsets.
Ambiente::Ambiente() {
    // Set before the database is opened, and short, so a test that meets a held write lock does
    // not wait long.
    talvex::Servicos().opcoes.busy_timeout_ms = 50;
    talvex::shellui::instalaPonteMensagens();
    talvex::NomeUtilizador = QStringLiteral("[Supervisor]");
    talvex::PermissoesUtilizador = QStringLiteral("11110001");
    talvex::DataTrabalho = kDataTrabalho;
    talvex::EncontrouRegisto = 0;
    talvex::AbreBaseDados(1);
}

// The body runs before the members are destroyed, so the message service is taken out while
// mensagens still exists.
Ambiente::~Ambiente() { talvex::instalaMensagens(nullptr); }

QString Ambiente::caminho(const QString& nome) const { return pasta.filePath(nome); }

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
    // Takes the highest ID as that of the row just inserted, which holds as long as new rows get
    // rising IDs.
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

// Call it after inserting rows and before building a window that reads the shared recordsets.
void Ambiente::refresca() {
    talvex::AbreBaseDados(0);
    talvex::AbreBaseDados(2);
}

QVariant Ambiente::valor(const QString& sql, const QVariantList& params) const {
    return talvex::BaseDados.scalar(sql, params);
}

} // namespace teste
