// The fixture of the printing tests; see Ambiente.h.
#include "Ambiente.h"

#include "talvex/printing/ServicosImpressao.h"

#include "database/Esquema.h"

namespace talvex::printing::teste {

namespace {

// Thrown in place of ending the process, so a test sees termination as an exception. It has no
// base class, so handlers for DbError or ErroImpressao let it through.
struct ProgramaTerminado {};

} // namespace

// Puts the program's shared state into a known condition before each test. The order matters: the
// folder is set before the database is created in it, and the message recorder is installed before
// the database is opened.
void AmbienteImpressao::SetUp() {
    ASSERT_TRUE(pasta.isValid());
    repoeServicos();
    Servicos().pasta = pasta.path();
    Servicos().terminaPrograma = [](int) { throw ProgramaTerminado{}; };
    CriaBaseDados(pasta.filePath(NomeBaseDados));
    instalaMensagens(&mensagens);
    AbreBaseDados(1);

    Configuracao& cfg = ConfiguracaoPrograma();
    // The settings are one shared object, so they are cleared first; otherwise values from an
    // earlier test would remain in fields not set below.
    cfg = Configuracao{};
    cfg.TipoLetra = "Arial               ";
    cfg.TamanhoLetra = 10;
    cfg.SimbValor = "*";
    cfg.SimbExtenso = "#";
    // PresetsImpressao throws for a Modelo or Orientacao outside 1 to 2, so a cleared record alone
    // might not do.
    cfg.Modelo = 1;
    cfg.Orientacao = 1;
    cfg.SaltoPagina = 1;
    cfg.Tamanho_Lomba = 300;
    cfg.PasswordAssina = 4321;

    DriverImpressora& d = DriverImpressoraPrograma();
    d = DriverImpressora{};
    d.InicioH(0) = 1000;
    d.InicioV(0) = 1000;
    d.InicioH(1) = 2000; // amount
    d.InicioV(1) = 300;
    // Place and date share the V value 700 and differ only in H, 3000 against 6000; payee and
    // words share H 1500 and differ in V, 1200 against 1700.
    d.InicioH(2) = 3000; // place
    d.InicioV(2) = 700;
    d.InicioH(3) = 6000; // date
    d.InicioV(3) = 700;
    d.InicioH(4) = 1500; // payee
    d.InicioV(4) = 1200;
    d.InicioH(5) = 1500; // words
    d.InicioV(5) = 1700;
    d.SaltoCheque() = 4800;
    d.CinicioH(5) = 500; // duplicate's account line
    d.CinicioV(5) = 2500;

    opcoes = OpcoesImpressao{};
    opcoes.margem = true;
    opcoes.dataInicial = QDate(2026, 12, 14);

    ServicosImpressao& s = servicosImpressao();
    // These lambdas hold the fixture's address while the services object outlives it, so TearDown
    // must put the defaults back.
    s.impressora = [this]() -> print::Printer& { return impressora; };
    s.assinatura = [this] { return assinatura; };
    s.carimbo = [this] { return carimbo; };
    // Grava calls this after the movement and the cheque record are written, so a posting that
    // fails earlier leaves the count unchanged.
    s.actualizaSaldos = [this] { ++saldosActualizados; };
    s.abreAvisoPagamento = [this] { ++avisosAbertos; };

    ModoImpressao = "um";
    ChequeImpressao = chequeDoFormulario();
}

void AmbienteImpressao::TearDown() {
    AbreBaseDados(0);
    instalaMensagens(nullptr);
    repoeServicos();
    // Also drops the cached printer and its name, so the next use of the defaults makes a new one.
    repoeServicosImpressao();
    ConfiguracaoPrograma() = Configuracao{};
    DriverImpressoraPrograma() = DriverImpressora{};
}

DadosChequeImpressao AmbienteImpressao::chequeDoFormulario() {
    DadosChequeImpressao c;
    c.Quantia = "4567.5";
    c.Emissao = "  Lisboa  ";
    c.DataTexto = "14     12    2026";
    c.Extenso = "quatro mil quinhentos e sessenta e sete euros e cinquenta cêntimos";
    c.Ordem = "Ana Matos";
    return c;
}

// Inserts an unprinted cheque and returns its ID. Its date, 2 January 2026, differs from the run's
// 14 December, so redating by RegistaChequeSeleccao shows.
qint64 AmbienteImpressao::novoCheque(const QString& banco, const QString& ncheque,
                                     const QString& quantia, const QString& ordem,
                                     const QString& extenso) {
    BaseDados.execute(
        "insert into Tabela1 (Banco, ncheque, Chave, Date, quantia, \"emissão\", "
        "Ordem, extenso, impresso) values (?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {banco, ncheque, "k", QDate(2026, 1, 2), quantia, "Porto", ordem, extenso, false});
    // Gives the new row as long as IDs ascend and nothing else inserts in between.
    return BaseDados.scalar("select max(ID) from Tabela1").toLongLong();
}

std::vector<Movimento> AmbienteImpressao::movimentos() const {
    std::vector<Movimento> m;
    db::Recordset rs = BaseDados.snapshot("Select * from contas order by ID");
    for (; !rs.eof(); rs.moveNext()) {
        m.push_back({rs.textOr("teste"), rs.textOr("descrição"), rs.textOr("Banco"),
                     rs.currency("débito").ten_thousandths,
                     rs.isNull("Date") ? QDate() : rs.date("Date"),
                     rs.currency("Crédito").ten_thousandths});
    }
    return m;
}

std::vector<QString> AmbienteImpressao::textos() const {
    std::vector<QString> t;
    for (const auto& c : mensagens.caixas)
        t.push_back(c.texto);
    return t;
}

} // namespace talvex::printing::teste
