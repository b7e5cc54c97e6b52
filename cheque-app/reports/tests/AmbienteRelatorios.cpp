// The report tests' fixture; see AmbienteRelatorios.h.
#include "AmbienteRelatorios.h"

#include "EstadoAcesso.h"
#include "Instalacao.h"
#include "database/BaseDados.h"

namespace teste {

using namespace talvex;

AmbienteRelatorios::AmbienteRelatorios() {
    shellui::instalaPonteMensagens();
    NomeUtilizador = QStringLiteral("[Supervisor]");
    PermissoesUtilizador = QStringLiteral("11110001");
    DataTrabalho = kDataTrabalho;
    NomeEmpresa = QStringLiteral("Empresa Teste").leftJustified(40);
    AbreBaseDados(1);
    auto& s = reports::servicosRelatorios();
    s.impressora = [this]() -> print::Printer& { return impressora; };
    s.procuraConta = [](QWidget*) { return false; };
}

AmbienteRelatorios::~AmbienteRelatorios() {
    reports::repoeServicosRelatorios();
    instalaMensagens(nullptr);
}

void AmbienteRelatorios::conta(const Conta& c) {
    BaseDados.execute(
        QStringLiteral("insert into clientes (Sigla, Nome, Cpostal, Chave, Telefone, Email, "
                       "TipoConta, morada, localidade, TipoDeposito) values (?,?,?,?,?,?,?,?,?,?)"),
        {c.sigla, c.nome.isEmpty() ? QVariant() : QVariant(c.nome), c.cpostal, c.chave, c.telefone,
         c.email, c.tipoConta, c.morada, c.localidade, c.tipoDeposito});
}

void AmbienteRelatorios::conta(const QString& sigla, const QString& nome) {
    Conta c;
    c.sigla = sigla;
    c.nome = nome.isEmpty() ? QStringLiteral("Nome ") + sigla : nome;
    conta(c);
}

void AmbienteRelatorios::movimento(const QString& banco, const QDate& data, const char* debito,
                                   const char* credito, const QString& descricao,
                                   const QVariant& pica) {
    BaseDados.execute(
        QStringLiteral(
            "insert into contas (Banco, Date, \"descrição\", \"débito\", \"Crédito\", pica) "
            "values (?,?,?,?,?,?)"),
        {banco, data, descricao.isEmpty() ? QVariant() : QVariant(descricao), euros(debito),
         euros(credito), pica});
}

void AmbienteRelatorios::refresca() {
    AbreBaseDados(0);
    AbreBaseDados(2);
}

} // namespace teste
