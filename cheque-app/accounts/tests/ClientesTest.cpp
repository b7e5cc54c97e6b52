// The account records window: save (new, changed with confirmation,
// refused), delete, browse, look up, pictures, the lock message, and the
// period balances of the "Movimentos" tab.
#include "Ambiente.h"

#include "Clientes.h"
#include "ContasBancos.h"
#include "FicheiroContas.h"
#include "ProcCliente.h"
#include "SaldoUp.h"
#include "Talvex64.h"
#include "database/BaseDados.h"
#include "db/Database.h"
#include "talvex/testsupport/DiscoMorto.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace talvex;
using namespace talvex::accounts;

namespace {

// Drives the Clientes window through its own methods and checks the outcome in the controls, in
// the database by SQL and in the scripted messages. ClientesTest starts from two accounts, BPI and
// CGD, and since the window opens on the last one, a save without a typed code acts on CGD.
// AlteracaoTest repeats one save for each answer to the confirmation. ApuramentoTest uses a bare
// Ambiente and feeds movements from a table of cases to check the period balances. Dialogs are
// replaced by functions assigned to mostraProcura and escolheFoto.
class ClientesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The types feed different lists of the window: 15 the Cpostal box, 30 TipoConta and 31
        // TipoDeposito.
        a.tabela(15, QStringLiteral("1000 Lisboa"));
        a.tabela(30, QStringLiteral("Ordem"));
        a.tabela(30, QStringLiteral("Prazo"));
        a.tabela(31, QStringLiteral("Mensal"));
        a.conta(QStringLiteral("BPI"), QStringLiteral("Banco BPI"), QStringLiteral("111"));
        a.conta(QStringLiteral("CGD"), QStringLiteral("Caixa"), QStringLiteral("222"));
        // Last, so the shared recordsets include the rows inserted above when a test builds its
        // window.
        a.refresca();
    }
    // The column name cannot be bound, so it is put into the text in quotes; the code is bound. A
    // Null comes back as an empty string, which is why nulo exists beside it.
    QString campo(const char* nome, const QString& sigla) const {
        return a
            .valor(QStringLiteral("select \"%1\" from clientes where Sigla = ?")
                       .arg(QString::fromUtf8(nome)),
                   {sigla})
            .toString();
    }
    // Tells Null from an empty text by the validity of the QVariant, which the conversion in campo
    // would hide.
    bool nulo(const char* nome, const QString& sigla) const {
        return !a.valor(QStringLiteral("select \"%1\" from clientes where Sigla = ?")
                            .arg(QString::fromUtf8(nome)),
                        {sigla})
                    .isValid();
    }
    // The test framework builds a new fixture object for each test, so every test gets a folder
    // and database of its own.
    teste::Ambiente a;
};

TEST_F(ClientesTest, CarregaMostraAUltimaContaEAsListas) {
    Clientes w;
    auto& ui = w.controlos();
    EXPECT_EQ(ui.Sigla->text(), QStringLiteral("CGD"));
    EXPECT_EQ(ui.TipoConta->count(), 2);
    // Rows of Tabelas are numbered across types: 1000 Lisboa is 1, Ordem 2 and Prazo 3, so the
    // second entry of this list carries 3.
    EXPECT_EQ(ui.TipoConta->itemData(1).toInt(), 3); // the item number
    EXPECT_EQ(ui.TipoDeposito->itemText(0), QStringLiteral("Mensal"));
    EXPECT_EQ(ui.TotClientes->text(), QStringLiteral("2"));
    // A Null date shows the working date.
    EXPECT_EQ(ui.DTinicio->date(), teste::kDataTrabalho);
    // Before calcular runs, the balance grid shows this placeholder, not a formatted amount such
    // as "0,00".
    EXPECT_EQ(ui.Apuramentos->item(0, 0)->text(), QStringLiteral("0 "));
}

// The disk takes nothing more: the account is not stored, the user reads
// why and what to do, and the window keeps what was typed.
TEST_F(ClientesTest, DiscoMortoAoGravarAContaDizOQueAconteceu) {
    Clientes w;
    auto& ui = w.controlos();
    w.novo();
    ui.Sigla->setText(QStringLiteral("NOVO"));
    ui.Nome->setText(QStringLiteral("Conta Nova"));
    {
        // The block limits the failing disk to this one save; leaving it ends the failure, so the
        // queries and the second save below work again.
        testsupport::DiscoMorto disco;
        w.gravar();
    }
    EXPECT_EQ(a.valor(QStringLiteral("select count(*) from clientes where Sigla = 'NOVO'")).toInt(),
              0);
    // Stops the test here if no message came, since back() on an empty list is undefined.
    ASSERT_FALSE(a.mensagens.mostradas.empty());
    const QString& t = a.mensagens.mostradas.back().texto;
    EXPECT_TRUE(t.startsWith(QStringLiteral("Não foi possível gravar a conta: o disco não deixou "
                                            "escrever")))
        << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("A conta não foi gravada e continua na janela")));
    EXPECT_TRUE(t.endsWith(QStringLiteral("(erro 3043)")));
    EXPECT_EQ(ui.Nome->text(), QStringLiteral("Conta Nova"));
    // Nothing is typed again: the retry succeeds only because the failed save left the boxes as
    // they were.
    w.gravar(); // the disk is back
    EXPECT_EQ(campo("Nome", QStringLiteral("NOVO")), QStringLiteral("Conta Nova"));
}

TEST_F(ClientesTest, NovaContaGravaComOsValoresPorOmissao) {
    Clientes w;
    auto& ui = w.controlos();
    w.novo();
    EXPECT_EQ(ui.TipoConta->currentText(), QStringLiteral("Ordem"));
    EXPECT_EQ(ui.TxLiquida->text(), QStringLiteral("0"));
    ui.Sigla->setText(QStringLiteral("NOVO"));
    ui.Nome->setText(QStringLiteral("Conta Nova"));
    ui.Contacto->setText(QStringLiteral("Rui"));
    ui.TxLiquida->clear();
    w.gravar();
    // A code not yet in the table is added without the confirmation an existing one asks for.
    EXPECT_TRUE(a.mensagens.mostradas.empty());
    // Fields left empty do not all end alike: Conta gets 0, the cleared TxLiquida 0.00, Internet a
    // single blank and localidade Null.
    EXPECT_EQ(campo("Conta", QStringLiteral("NOVO")), QStringLiteral("0"));
    EXPECT_EQ(campo("periodomeses", QStringLiteral("NOVO")), QStringLiteral("0"));
    EXPECT_EQ(campo("juroliquido", QStringLiteral("NOVO")), QStringLiteral("0.00"));
    EXPECT_EQ(campo("Periocidade", QStringLiteral("NOVO")), QStringLiteral("0"));
    // A blank is added to the text on saving, so "Rui" is stored as "Rui " and an empty box as "
    // ".
    EXPECT_EQ(campo("Contacto", QStringLiteral("NOVO")), QStringLiteral("Rui "));
    EXPECT_EQ(campo("Internet", QStringLiteral("NOVO")), QStringLiteral(" "));
    EXPECT_EQ(campo("TipoConta", QStringLiteral("NOVO")), QStringLiteral("Ordem"));
    EXPECT_EQ(campo("DTinicio", QStringLiteral("NOVO")), QStringLiteral("2026-12-14"));
    EXPECT_TRUE(nulo("localidade", QStringLiteral("NOVO")));
    // The database holds Null here, but the window shows it as one blank.
    EXPECT_EQ(ui.Localidade->text(), QStringLiteral(" "));
    EXPECT_EQ(ui.TxLiquida->text(), QStringLiteral("0.00"));
    EXPECT_EQ(ui.TotClientes->text(), QStringLiteral("3"));
    // Whatever the save does with RsClientes, it must end as a snapshot again; the change and lock
    // tests check the same.
    EXPECT_EQ(RsClientes.kind(), db::Recordset::Kind::Snapshot);
}

// Guards the added blank against growing: the stored "Rui " is loaded back into the box with its
// blank, and saving it must give "Rui " again, not two blanks.
TEST_F(ClientesTest, GravarDeNovoNaoAcumulaBrancos) {
    Clientes w;
    auto& ui = w.controlos();
    ui.Contacto->setText(QStringLiteral("Rui"));
    w.gravar(); // confirmed with the first button
    // Puts RsClientes on the account first, because ApresentaContas fills the boxes without being
    // told a code.
    ASSERT_TRUE(ProcuraSigla(QStringLiteral("CGD")));
    w.ApresentaContas();
    EXPECT_EQ(ui.Contacto->text(), QStringLiteral("Rui "));
    w.gravar();
    EXPECT_EQ(campo("Contacto", QStringLiteral("CGD")), QStringLiteral("Rui "));
}

struct CasoAlteracao {
    Resposta resposta;
    const char* nomeGuardado;
};

// Takes the accounts and helpers of ClientesTest and adds the parameter, so SetUp runs anew for
// each answer.
class AlteracaoTest : public ClientesTest, public ::testing::WithParamInterface<CasoAlteracao> {};

// The window opens on CGD, but the typed code decides which row is written: with BPI in the box
// the save targets BPI. The row count stays at 2 for both answers, so neither adds an account.
TEST_P(AlteracaoTest, CodigoExistentePedeConfirmacao) {
    Clientes w;
    auto& ui = w.controlos();
    ui.Sigla->setText(QStringLiteral("BPI"));
    ui.Nome->setText(QStringLiteral("Outro nome"));
    a.mensagens.respondeCom(GetParam().resposta);
    w.gravar();
    ASSERT_EQ(a.mensagens.mostradas.size(), 1u);
    EXPECT_EQ(a.mensagens.mostradas[0].texto, QStringLiteral("Confirme a alteração da Conta"));
    EXPECT_EQ(a.mensagens.mostradas[0].titulo, QStringLiteral("Alterar Conta"));
    EXPECT_EQ(a.mensagens.mostradas[0].botoes, Botoes::SimNao);
    EXPECT_EQ(campo("Nome", QStringLiteral("BPI")), QString::fromUtf8(GetParam().nomeGuardado));
    EXPECT_EQ(a.valor(QStringLiteral("select count(*) from clientes")).toInt(), 2);
    EXPECT_EQ(RsClientes.kind(), db::Recordset::Kind::Snapshot);
}

// Sim stores the new name; Nao must leave "Banco BPI" in the table.
INSTANTIATE_TEST_SUITE_P(Respostas, AlteracaoTest,
                         ::testing::Values(CasoAlteracao{Resposta::Sim, "Outro nome"},
                                           CasoAlteracao{Resposta::Nao, "Banco BPI"}));

TEST_F(ClientesTest, LocalidadeVaziaGuardaOValorAnterior) {
    a.valor(QStringLiteral("select 1")); // keep the fixture's connection warm
    BaseDados.execute(
        QStringLiteral("update clientes set localidade = ?, Telefone = ? where Sigla = ?"),
        {QStringLiteral("Porto"), QStringLiteral("22"), QStringLiteral("CGD")});
    Clientes w;
    auto& ui = w.controlos();
    // For these two fields an emptied box does not erase: the stored "Porto" and "22" survive the
    // save, although the window then shows a blank locality.
    ui.Localidade->clear();
    ui.Telefone->clear();
    w.gravar();
    EXPECT_EQ(campo("localidade", QStringLiteral("CGD")), QStringLiteral("Porto"));
    EXPECT_EQ(campo("Telefone", QStringLiteral("CGD")), QStringLiteral("22"));
    EXPECT_EQ(ui.Localidade->text(), QStringLiteral(" "));
}

// An empty code is refused with a beep alone, an empty name with a beep and a message. The beep
// counter adds up over both saves, hence 1 and then 2.
TEST_F(ClientesTest, GravarRecusaSiglaOuNomeVazios) {
    Clientes w;
    auto& ui = w.controlos();
    ui.Sigla->clear();
    w.gravar();
    EXPECT_EQ(a.mensagens.bips, 1);
    EXPECT_TRUE(a.mensagens.mostradas.empty());
    ui.Sigla->setText(QStringLiteral("X"));
    ui.Nome->clear();
    w.gravar();
    EXPECT_EQ(a.mensagens.bips, 2);
    ASSERT_EQ(a.mensagens.mostradas.size(), 1u);
    EXPECT_EQ(a.mensagens.mostradas[0].texto,
              QStringLiteral("É necessária a especificação de um Nome para a Conta."));
    EXPECT_EQ(a.mensagens.mostradas[0].titulo, QStringLiteral("Gravar Conta"));
    EXPECT_EQ(a.mensagens.mostradas[0].icone, Icone::Critico);
    EXPECT_EQ(a.valor(QStringLiteral("select count(*) from clientes")).toInt(), 2);
}

TEST_F(ClientesTest, GravarNumaLinhaBloqueadaMostraAMensagemEGuardaONome) {
    Clientes w;
    auto& ui = w.controlos();
    ui.Nome->setText(QStringLiteral("Mudado"));
    // Another user holds the database's write lock.
    db::Database outro = db::Database::open(a.caminho(QStringLiteral("talvex64.mdb")));
    // Takes the write lock at once without changing anything, so the window's save runs into it;
    // the short busy timeout set by Ambiente keeps the wait brief.
    outro.execute(QStringLiteral("begin immediate"));
    w.gravar();
    // Releases the lock before the checks, so they run against a free database.
    outro.execute(QStringLiteral("rollback"));
    outro.close();
    ASSERT_FALSE(a.mensagens.mostradas.empty());
    const auto& m = a.mensagens.mostradas.back();
    EXPECT_EQ(m.texto, QStringLiteral("Outro utilizador está a utilizar os mesmo registos.\n\r"
                                      "Aguarde uns segundos, e tente a operação novamente"));
    EXPECT_EQ(m.titulo, QStringLiteral("Mensagem do control de utilizadores"));
    EXPECT_EQ(m.icone, Icone::Informacao);
    // The edited name must not have reached the table: "Caixa" is still stored.
    EXPECT_EQ(campo("Nome", QStringLiteral("CGD")), QStringLiteral("Caixa"));
    EXPECT_EQ(RsClientes.kind(), db::Recordset::Kind::Snapshot);
}

TEST_F(ClientesTest, ApagarPedeConfirmacaoEDeixaOsMovimentos) {
    // A movement of the account about to be deleted; it must still be there afterwards, as the
    // count of contas shows.
    a.movimento(QStringLiteral("CGD"), teste::kDataTrabalho, teste::euros("5"), {});
    Clientes w;
    auto& ui = w.controlos();
    // Typed but not saved: the question quotes the name in the box, so it reads "editado" while
    // the table still holds "Caixa".
    ui.Nome->setText(QStringLiteral("editado"));
    a.mensagens.respondeCom(Resposta::Nao);
    w.apagar();
    EXPECT_EQ(a.mensagens.mostradas[0].texto,
              QStringLiteral("Confirme eliminação da Conta\reditado\rdo ficheiro..."));
    EXPECT_EQ(a.mensagens.mostradas[0].titulo, QStringLiteral("Eliminar Conta"));
    EXPECT_EQ(ui.Nome->text(), QStringLiteral("Caixa")); // stored values back
    EXPECT_EQ(a.valor(QStringLiteral("select count(*) from clientes")).toInt(), 2);

    a.mensagens.respondeCom(Resposta::Sim);
    w.apagar();
    EXPECT_EQ(a.valor(QStringLiteral("select count(*) from clientes")).toInt(), 1);
    EXPECT_EQ(a.valor(QStringLiteral("select count(*) from contas")).toInt(), 1);
    // With CGD gone the window moves to the account that remains.
    EXPECT_EQ(ui.Sigla->text(), QStringLiteral("BPI"));
    EXPECT_EQ(ui.TotClientes->text(), QStringLiteral("1"));

    // The only account left: its values stay in the boxes.
    w.apagar();
    // No answer was scripted for this deletion, so the message service's default reply confirmed
    // it.
    EXPECT_EQ(a.valor(QStringLiteral("select count(*) from clientes")).toInt(), 0);
    EXPECT_EQ(ui.Sigla->text(), QStringLiteral("BPI"));
}

// Walks the accounts with the four buttons, 1 first, 2 previous, 3 next and 4 last, and expects a
// beep whenever the position cannot change.
TEST_F(ClientesTest, NavegacaoApitaQuandoNaoMuda) {
    a.conta(QStringLiteral("MONT"), QStringLiteral("Montepio"));
    a.refresca();
    Clientes w;
    auto& ui = w.controlos();
    struct Passo {
        int botao;
        const char* sigla;
        int bips;
    };
    // Starting on MONT, the last: first goes to BPI, previous beeps there (1), next goes to CGD,
    // last to MONT, next beeps (2) and previous returns to CGD. The beeps are a running total, so
    // the order of the steps matters.
    const Passo passos[] = {{1, "BPI", 0},  {2, "BPI", 1},  {3, "CGD", 1},
                            {4, "MONT", 1}, {3, "MONT", 2}, {2, "CGD", 2}};
    for (const Passo& p : passos) {
        w.fichPosic(p.botao);
        EXPECT_EQ(ui.Sigla->text(), QString::fromUtf8(p.sigla)) << p.botao;
        EXPECT_EQ(a.mensagens.bips, p.bips) << p.botao;
    }
}

TEST_F(ClientesTest, SairDaSiglaProcuraAConta) {
    Clientes w;
    auto& ui = w.controlos();
    // Lower case on purpose: the lookup must find BPI regardless of case.
    ui.Sigla->setText(QStringLiteral("bpi"));
    w.saiSigla();
    EXPECT_EQ(ui.Nome->text(), QStringLiteral("Banco BPI"));
    // An unknown code leaves the other boxes alone, so the data of a new account can be typed
    // before or after its code.
    ui.Sigla->setText(QStringLiteral("NOVA"));
    ui.Nome->setText(QStringLiteral("escrito"));
    w.saiSigla();
    EXPECT_EQ(ui.Nome->text(), QStringLiteral("escrito"));
}

TEST_F(ClientesTest, ProcurarMostraAContaEscolhida) {
    Clientes w;
    // Runs the real search dialog step by step without exec, which would wait for a user. Only the
    // name "Banco BPI" contains "banco", so row 0 is that account.
    Clientes::mostraProcura() = [](QWidget* pai) {
        ProcCliente d(pai);
        d.nome()->setText(QStringLiteral("banco"));
        d.procura();
        d.listagem()->setCurrentCell(0, 0);
        d.escolhe();
    };
    w.procurar();
    EXPECT_EQ(w.controlos().Sigla->text(), QStringLiteral("BPI"));
    // A search that picks nothing. The earlier pick set EncontrouRegisto to 1, and that must not
    // count again: the typed name has to stay.
    Clientes::mostraProcura() = [](QWidget*) {};
    w.controlos().Nome->setText(QStringLiteral("fica"));
    w.procurar();
    EXPECT_EQ(w.controlos().Nome->text(), QStringLiteral("fica"));
}

TEST_F(ClientesTest, FotoGravadaComAContaELidaDeNovo) {
    QImage foto(20, 10, QImage::Format_RGB32);
    foto.fill(Qt::blue);
    const QString origem = a.caminho(QStringLiteral("foto.jpg"));
    ASSERT_TRUE(foto.save(origem, "JPG"));
    // The folder must exist for the picture to be stored; SemPastaFotosCGravaAContaEAvisa covers
    // its absence.
    ASSERT_TRUE(QDir(a.pasta.path()).mkdir(QStringLiteral("fotosC")));
    Clientes w;
    // The path is captured by value, since the function is kept by the class and not by this
    // window.
    Clientes::escolheFoto() = [origem](QWidget*) { return std::optional<QString>(origem); };
    w.carregaFoto();
    EXPECT_FALSE(w.foto().isNull());
    w.gravar();
    ASSERT_EQ(a.mensagens.mostradas.size(), 1u); // only the confirmation
    const QImage gravada = LeFotoConta(QStringLiteral("CGD"));
    ASSERT_FALSE(gravada.isNull());
    EXPECT_EQ(gravada.size(), QSize(20, 10));
    QFile f(CaminhoFotoConta(QStringLiteral("CGD")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // BMP files begin with the letters BM: the JPG chosen above was converted when stored, not
    // copied.
    EXPECT_EQ(f.read(2), QByteArray("BM"));

    // Cancelling clears the picture, the file stays.
    Clientes::escolheFoto() = [](QWidget*) { return std::optional<QString>(); };
    w.carregaFoto();
    EXPECT_TRUE(w.foto().isNull());
    w.gravar();
    // Saving with no picture in the window does not delete the file stored earlier.
    EXPECT_FALSE(LeFotoConta(QStringLiteral("CGD")).isNull());

    // A file that is no picture: message, the picture shown before stays.
    QFile lixo(a.caminho(QStringLiteral("lixo.bmp")));
    ASSERT_TRUE(lixo.open(QIODevice::WriteOnly));
    lixo.write("not a picture");
    lixo.close();
    Clientes::escolheFoto() = [origem](QWidget*) { return std::optional<QString>(origem); };
    // Loads the good picture again, so there is one on show for the failed load below to leave in
    // place.
    w.carregaFoto();
    Clientes::escolheFoto() = [&](QWidget*) { return std::optional<QString>(lixo.fileName()); };
    w.carregaFoto();
    EXPECT_EQ(a.mensagens.mostradas.back().texto,
              QStringLiteral("Erro ao carregar a Foto Cod:  481"));
    EXPECT_FALSE(w.foto().isNull());
}

// A code becomes part of a file name, so one with a separator or ".." gets an empty path, and
// GravaFotoConta reports it as an error instead of writing.
TEST_F(ClientesTest, CodigoQueSaiDaPastaNaoEscreveFicheiro) {
    EXPECT_TRUE(CaminhoFotoConta(QStringLiteral("../x")).isEmpty());
    EXPECT_TRUE(CaminhoFotoConta(QStringLiteral("a/b")).isEmpty());
    EXPECT_TRUE(CaminhoFotoConta(QStringLiteral("..")).isEmpty());
    QImage foto(4, 4, QImage::Format_RGB32);
    foto.fill(Qt::red);
    try {
        GravaFotoConta(QStringLiteral("../fora"), foto);
        // Reached only if the call above did not throw.
        FAIL() << "a path outside fotosC was written";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.number(), db::erro::PathFileAccess);
    }
}

// With no fotosC folder the account and its picture part ways: the new name is stored, and only
// the picture is reported as not saved.
TEST_F(ClientesTest, SemPastaFotosCGravaAContaEAvisa) {
    QImage foto(4, 4, QImage::Format_RGB32);
    foto.fill(Qt::red);
    const QString origem = a.caminho(QStringLiteral("f.bmp"));
    ASSERT_TRUE(foto.save(origem, "BMP"));
    Clientes w;
    Clientes::escolheFoto() = [origem](QWidget*) { return std::optional<QString>(origem); };
    w.carregaFoto();
    w.controlos().Nome->setText(QStringLiteral("Gravado"));
    w.gravar();
    EXPECT_EQ(campo("Nome", QStringLiteral("CGD")), QStringLiteral("Gravado"));
    ASSERT_FALSE(a.mensagens.mostradas.empty());
    const QString& texto = a.mensagens.mostradas.back().texto;
    EXPECT_TRUE(
        texto.startsWith(QStringLiteral("Não foi possível guardar a fotografia da conta CGD: "
                                        "a pasta de trabalho ou a base de dados não deixa "
                                        "escrever")))
        << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("A conta foi gravada; a fotografia não.")));
    EXPECT_TRUE(texto.endsWith(QStringLiteral("(erro 75)")));
    EXPECT_EQ(a.mensagens.mostradas.back().titulo, QStringLiteral("Mensagem de Erro"));
}

// Refilling one list after a new entry must touch neither the text the account shows nor the other
// lists: Cpostal goes from 1 to 2 entries and keeps "1000 Lisboa", while TipoDeposito stays at 1.
TEST_F(ClientesTest, ListaDeConsultaReenchidaGuardaOTextoDaConta) {
    Clientes w;
    EXPECT_EQ(Clientes::aberta(), &w);
    auto& ui = w.controlos();
    ui.Cpostal->setEditText(QStringLiteral("1000 Lisboa"));
    a.tabela(15, QStringLiteral("4000 Porto"));
    w.actualizaListaConsulta(15);
    EXPECT_EQ(ui.Cpostal->count(), 2);
    EXPECT_EQ(ui.Cpostal->itemText(1), QStringLiteral("4000 Porto"));
    EXPECT_EQ(ui.Cpostal->currentText(), QStringLiteral("1000 Lisboa"));
    EXPECT_EQ(ui.TipoDeposito->count(), 1);
}

TEST_F(ClientesTest, GravarReencheAsListasDasOutrasJanelas) {
    // The other windows are built before the save, so their lists can only show the new account if
    // the save refills them.
    entry::Talvex64 cheque;
    balances::SaldoUp painel;
    ContasBancos movimentos;
    cheque.banco()->setEditText(QStringLiteral("CGD"));
    Clientes w;
    w.novo();
    w.controlos().Sigla->setText(QStringLiteral("AAA"));
    w.controlos().Nome->setText(QStringLiteral("Primeira"));
    w.gravar();
    auto itens = [](const QComboBox* c) {
        QStringList r;
        for (int i = 0; i < c->count(); ++i)
            r << c->itemText(i);
        return r;
    };
    EXPECT_EQ(itens(cheque.banco()), (QStringList{"AAA", "BPI", "CGD"}));
    EXPECT_EQ(cheque.banco()->currentText(), QStringLiteral("CGD"));
    EXPECT_EQ(itens(painel.titular()), (QStringList{"AAA", "BPI", "CGD", "Todos"}));
    EXPECT_EQ(painel.titular()->currentText(), QStringLiteral("Todos"));
    EXPECT_EQ(itens(movimentos.banco()), (QStringList{"AAA", "BPI", "CGD", "Todas"}));
    EXPECT_EQ(movimentos.banco()->currentText(), QStringLiteral("Todas"));
}

// The cheque window's account handler runs for the account it shows again:
// its proposed number follows the saved account's last cheque.
TEST_F(ClientesTest, GravarCorreOTratamentoDaContaDoCheque) {
    entry::Talvex64 cheque;
    cheque.banco()->setEditText(QStringLiteral("CGD"));
    QStringList tratadas;
    // Connected after the account is set, so tratadas records only what happens from here on, and
    // exactly one run is expected.
    QObject::connect(&cheque, &entry::Talvex64::contaTratada,
                     [&](const QString& c) { tratadas << c; });
    // Written by SQL behind the cheque window, so the number checked below can only come from
    // reading the account again: ' 41' leads to " 42", leading blank kept.
    talvex::BaseDados.execute(QStringLiteral("update clientes set ultimoch = ' 41' where Sigla = ?"),
                              {QStringLiteral("CGD")});
    Clientes w;
    w.novo();
    w.controlos().Sigla->setText(QStringLiteral("AAA"));
    w.controlos().Nome->setText(QStringLiteral("Primeira"));
    w.gravar();
    EXPECT_EQ(tratadas, QStringList{QStringLiteral("CGD")});
    EXPECT_EQ(cheque.ncheque()->text(), QStringLiteral(" 42"));
}

// ---- period balances ----------------------------------------------------------------

struct Movimento {
    QDate data;
    const char* debito;
    const char* credito;
};

// One case of the balance table. The arrays hold debit, credit and balance as shown: anterior is
// the row before the period, mensal the row of the period. The balance is credit less debit, and
// nmov is the text of the movement count.
struct CasoApuramento {
    const char* nome;
    std::vector<Movimento> movimentos;
    const char* anterior[3];
    const char* mensal[3];
    const char* nmov;
};

// Starts without the accounts and lists of ClientesTest, so a case sees only its own rows.
class ApuramentoTest : public ::testing::TestWithParam<CasoApuramento> {
  protected:
    teste::Ambiente a;
};

TEST_P(ApuramentoTest, SaldosDoPeriodo) {
    const CasoApuramento& c = GetParam();
    a.conta(QStringLiteral("BPI"), QStringLiteral("Banco"));
    for (const Movimento& m : c.movimentos)
        a.movimento(QStringLiteral("BPI"), m.data, teste::euros(m.debito), teste::euros(m.credito));
    // Falls inside the period but belongs to another account: its 999 must appear in no total and
    // not in the count.
    a.movimento(QStringLiteral("OUTRA"), QDate(2026, 12, 2), teste::euros("999"), {});
    a.refresca();
    Clientes w;
    auto& ui = w.controlos();
    ui.Sigla->setText(QStringLiteral("BPI"));
    w.calcular();
    for (int col = 0; col < 3; ++col) {
        EXPECT_EQ(ui.Apuramentos->item(0, col)->text(), QString::fromUtf8(c.anterior[col])) << col;
        EXPECT_EQ(ui.Apuramentos->item(1, col)->text(), QString::fromUtf8(c.mensal[col])) << col;
    }
    EXPECT_EQ(ui.Nmov->text(), QString::fromUtf8(c.nmov));
    // The calculation reads RsContas to its end and leaves it there.
    EXPECT_TRUE(RsContas.eof());
}

// In SoAnteriores 30,50 less 100,00 gives -69,50, which carries over as the balance of a month
// without movements. In LimitesDoMes day 1 and the working date, day 14, both count, so 1.250,00
// less 10,00 gives 1.240,00, while the 5000 of day 15 is left out and the count is 2. The count
// takes in earlier movements too, and with none at all it is empty, not 0.
INSTANTIATE_TEST_SUITE_P(
    Casos, ApuramentoTest,
    ::testing::Values(
        CasoApuramento{"SemMovimentos", {}, {"0,00", "0,00", "0,00"}, {"0,00", "0,00", "0,00"}, ""},
        CasoApuramento{"SoAnteriores",
                       {{QDate(2026, 11, 30), "100", ""}, {QDate(2026, 10, 1), "", "30.5"}},
                       {"100,00", "30,50", "-69,50"},
                       {"0,00", "0,00", "-69,50"},
                       "2"},
        CasoApuramento{"LimitesDoMes",
                       {{QDate(2026, 12, 1), "10", ""},
                        {QDate(2026, 12, 14), "", "1250"},
                        {QDate(2026, 12, 15), "5000", ""}},
                       {"0,00", "0,00", "0,00"},
                       {"10,00", "1.250,00", "1.240,00"},
                       "2"},
        CasoApuramento{"NulosContam",
                       {{QDate(2026, 11, 3), "", ""}, {QDate(2026, 12, 3), "", ""}},
                       {"0,00", "0,00", "0,00"},
                       {"0,00", "0,00", "0,00"},
                       "2"}),
    [](const auto& i) { return std::string(i.param.nome); });

} // namespace
