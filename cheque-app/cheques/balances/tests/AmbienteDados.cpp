// Test fixture of the cheque windows; see AmbienteDados.h.
#include "AmbienteDados.h"

#include "EstadoAcesso.h"
#include "database/BaseDados.h"
#include "talvex/runtime/Configuracao.h"

namespace teste {

// The members are built before this body runs, so the program folder and the fixed clock are
// already in place. The globals set here outlive a test, so each one is put back to a known value.
AmbienteDados::AmbienteDados() {
    talvex::shellui::instalaPonteMensagens();
    talvex::ConfiguracaoPrograma() = {};
    talvex::NomeUtilizador = QStringLiteral("[Supervisor]");
    talvex::PermissoesUtilizador = QStringLiteral("11110001");
    talvex::DataTrabalho = kDataTrabalho;
    talvex::ChequeImpressao = {};
    talvex::ModoImpressao.clear();
    // Opened last, once the settings, the user and the working date are set.
    talvex::AbreBaseDados(1);
}

// The body runs before the members are destroyed, so the message service is taken out while
// mensagens still exists.
AmbienteDados::~AmbienteDados() { talvex::instalaMensagens(nullptr); }

QString AmbienteDados::caminho(const QString& nome) const { return pasta.filePath(nome); }

// Without ultimoch an invalid QVariant is bound, which stores Null.
void AmbienteDados::conta(const QString& sigla, const QVariant& ultimoch) {
    talvex::BaseDados.execute(
        QStringLiteral("insert into clientes (Sigla, Nome, ultimoch) values (?, ?, ?)"),
        {sigla, sigla + QStringLiteral(" titular"), ultimoch});
}

// banco is a QVariant so that a test can store a movement with no account code at all.
void AmbienteDados::movimento(const QVariant& banco, const QVariant& debito,
                              const QVariant& credito, const QDate& data, const QString& teste) {
    talvex::BaseDados.execute(
        QStringLiteral("insert into contas (Banco, Date, débito, Crédito, teste) "
                       "values (?, ?, ?, ?, ?)"),
        {banco, data, debito, credito, teste});
}

// quantia is stored as given, so a test can put in text that is no amount.
void AmbienteDados::cheque(const QString& banco, const QString& ncheque, const QVariant& quantia,
                           const QVariant& data, bool impresso, const QString& ordem,
                           const QString& chave) {
    talvex::BaseDados.execute(
        QStringLiteral(
            "insert into Tabela1 (Banco, ncheque, quantia, Date, impresso, Ordem, Chave) "
            "values (?, ?, ?, ?, ?, ?, ?)"),
        {banco, ncheque, quantia, data, impresso, ordem, chave});
}

void AmbienteDados::beneficiario(const QString& nome) {
    talvex::BaseDados.execute(QStringLiteral("insert into moradas (Nome) values (?)"), {nome});
}

// 0 closes the database and 2 opens it again on the same file, so the rows added so far are kept.
void AmbienteDados::refresca() {
    talvex::AbreBaseDados(0);
    talvex::AbreBaseDados(2);
}

QVariant AmbienteDados::valor(const QString& sql, const QVariantList& params) const {
    return talvex::BaseDados.scalar(sql, params);
}

} // namespace teste
