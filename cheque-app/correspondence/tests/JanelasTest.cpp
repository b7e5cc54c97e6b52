// The text processor and the payment notice as windows, over a fixture
// database, recorded message boxes, a recording printer and scripted
// dialogs: opening, the menus, payees, the text choice, preview and print.
#include "Avisopaga.h"
#include "ProTexto.h"
#include "Rtf.h"
#include "ServicosCorrespondencia.h"
#include "talvex/printing/CartaPendente.h"

#include "EstadoAcesso.h"
#include "database/BaseDados.h"
#include "database/Esquema.h"
#include "database/Mensagens.h"
#include "talvex/runtime/Configuracao.h"
#include "talvex/runtime/DriverImpressora.h"

#include <QApplication>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <gtest/gtest.h>
#include <utility>

using namespace talvex;
using namespace talvex::correspondence;

namespace {

const QString kFixture = QStringLiteral(VANTOR_TEST_DATA "/aviso.rtf");

// Shared setup for the window tests. The windows work through program-wide globals and a table of
// services, so SetUp resets those it uses and points the services at members of this object. A
// test scripts a dialog by setting a member before triggering the action, then reads the results
// from mensagens and impressora.
class Janelas : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(pasta.isValid());
        const QString bd = pasta.filePath(QStringLiteral("talvex64.mdb"));
        CriaBaseDados(bd);
        BaseDados = db::Database::open(bd);
        // Three payees are stored, and later counts rely on that number. Two names start with
        // "Ana" to test prefix searches, and one holds an apostrophe to test the queries.
        BaseDados.execute(QStringLiteral("insert into moradas values (?, ?, ?, ?)"),
                          {QStringLiteral("Ana Matos"), QStringLiteral("Rua Direita, 5"),
                           QStringLiteral("Évora"), QStringLiteral("7000-123")});
        BaseDados.execute(QStringLiteral("insert into moradas values (?, ?, ?, ?)"),
                          {QStringLiteral("O'Neill Lda"), QStringLiteral("Av. Brasil"),
                           QStringLiteral("Porto"), QStringLiteral("4000-001")});
        BaseDados.execute(QStringLiteral("insert into moradas values (?, ?, ?, ?)"),
                          {QStringLiteral("Anabela Sousa"), QStringLiteral("Largo 1"),
                           QStringLiteral("Faro"), QStringLiteral("8000-001")});
        instalaMensagens(&mensagens);
        // The configuration is global, so a text name set by one test would otherwise carry into
        // the next.
        ConfiguracaoPrograma() = Configuracao{};
        DataTrabalho = QDate(2007, 3, 5);
        OrigemCheque = 0;
        // The amount differs on purpose from the 500.00 of the cheque form, so a test can tell
        // which source a printed value came from. The place has blanks around it, which must not
        // show in the printed date line.
        ChequeImpressao = {QStringLiteral("2468.5"), QStringLiteral(" Lisboa "),
                           QStringLiteral("05     03    2007"), QStringLiteral("dois mil euros"),
                           QStringLiteral("Ana Matos")};
        DriverImpressoraPrograma() = DriverImpressora{};
        DriverImpressoraPrograma().CinicioH(1) = 7000;
        // The letter test picks out the amount boxes by this vertical position, 12000.
        DriverImpressoraPrograma().CinicioV(1) = 12000;

        ServicosCorrespondencia& s = servicosCorrespondencia();
        s.impressora = [this]() -> ImpressoraTexto& { return impressora; };
        s.formCheque = [this] { return cheque; };
        // The editor is created on first request and then reused, so the notice and the test look
        // at the same window. The fixture keeps ownership and callers get a plain pointer.
        s.processadorTextos = [this] {
            if (!editor) editor = std::make_unique<ProTexto>();
            return editor.get();
        };
        // The member is read at call time, so a test can change the answer between two actions. An
        // empty string acts as a cancelled dialog, for opening and saving alike.
        s.escolheFicheiro = [this](QWidget*, bool) { return ficheiroEscolhido; };
        s.escolheFonte = [this](QWidget*, const QFont&) { return fonteEscolhida; };
        s.escolheCor = [](QWidget*, const QColor&) { return QColor(); };
        s.pastaPrograma = QDir(pasta.path());
    }
    void TearDown() override {
        // The editor goes first, while the database, the message recorder and the services it may
        // use are still in place. The services must be restored because their lambdas capture this
        // fixture, which is about to be destroyed.
        editor.reset();
        BaseDados.close();
        instalaMensagens(nullptr);
        repoeServicosCorrespondencia();
    }

    QStringList textos() const {
        QStringList r;
        for (const auto& c : mensagens.caixas)
            r << c.texto;
        return r;
    }
    // The text processor opened first, its own opening messages forgotten.
    void abreEditor() {
        servicosCorrespondencia().processadorTextos();
        mensagens.caixas.clear();
    }
    // QFile::copy does not overwrite an existing file, so each name should be copied only once per
    // test.
    QString copiaFixture(const QString& nome) {
        const QString destino = pasta.filePath(nome);
        QFile::copy(kFixture, destino);
        return destino;
    }

    QTemporaryDir pasta;
    MensagensGravadas mensagens;
    ImpressoraTextoGravada impressora;
    // This payee is not among the three stored ones, so by default the notice opens with someone
    // new.
    ValoresFormCheque cheque{QStringLiteral("Carlos Vaz"), QStringLiteral("0042"),
                             QStringLiteral("500.00"), QStringLiteral("BCP")};
    std::unique_ptr<ProTexto> editor;
    QString ficheiroEscolhido;
    // No value means that the font dialog was cancelled.
    std::optional<QFont> fonteEscolhida;
};

// ---- text processor -----------------------------------------------------------------

TEST_F(Janelas, ProcessadorSemNomeMostraCartaExemplo) {
    ProTexto pt;
    // The configured name is empty here, so opening reports it once and shows the sample letter
    // instead.
    EXPECT_EQ(textos(), QStringList{QStringLiteral(
                            "O caminho ou nome do último texto editado está incorrecto.")});
    EXPECT_TRUE(pt.richTextBox1()->toPlainText().contains(QStringLiteral("(#SaldoCCorrente#)")));
    EXPECT_EQ(pt.nomeTexto(), QString());
    EXPECT_TRUE(pt.painel(3).startsWith(QStringLiteral("Ligado em: ")));
    EXPECT_TRUE(pt.painel(3).endsWith(u' '));
    EXPECT_EQ(pt.richTextBox1()->lineWrapMode(), QTextEdit::FixedPixelWidth);
}

TEST_F(Janelas, ProcessadorAbreOTextoConfigurado) {
    // The name is padded with blanks to 150 characters, as a fixed-width field would hold it. The
    // padding must be removed before the file is opened, and nomeTexto must return the bare path.
    ConfiguracaoPrograma().NomeAvisoPaga = kFixture.leftJustified(150);
    ProTexto pt;
    EXPECT_TRUE(textos().isEmpty());
    EXPECT_EQ(pt.nomeTexto(), kFixture);
    EXPECT_TRUE(pt.richTextBox1()->toPlainText().startsWith(QStringLiteral("Aviso de Pagamento")));
}

TEST_F(Janelas, ProcessadorSemImpressoraAcabaAAbertura) {
    // The service is replaced after SetUp, so just this window meets a printer that fails as soon
    // as it is asked for.
    servicosCorrespondencia().impressora = []() -> ImpressoraTexto& {
        throw print::PrintError("no printer");
    };
    ConfiguracaoPrograma().NomeAvisoPaga = kFixture;
    ProTexto pt;
    EXPECT_EQ(textos(), QStringList{QStringLiteral("Erro de iniciação PCT nº 482")});
    // A valid text is configured, yet the name stays "sem nome": the printer error ends the
    // opening before that text is taken up.
    EXPECT_EQ(pt.nomeTexto(), QStringLiteral("sem nome"));
}

TEST_F(Janelas, VariavelSubstituiASeleccao) {
    ProTexto pt;
    pt.richTextBox1()->setPlainText(QStringLiteral("Caro cliente,"));
    QTextCursor c = pt.richTextBox1()->textCursor();
    // Positions 5 to 12 cover "cliente" and leave the comma outside. The inserted variable brings
    // its own trailing blank, which is why the result has a space before the comma.
    c.setPosition(5);
    c.setPosition(12, QTextCursor::KeepAnchor);
    pt.richTextBox1()->setTextCursor(c);
    pt.accao(ProTexto::Menu::Variaveis, 2)->trigger();
    EXPECT_EQ(pt.richTextBox1()->toPlainText(), QStringLiteral("Caro (#Nome#) ,"));
    ASSERT_NE(pt.accao(ProTexto::Menu::Variaveis, 16), nullptr);
    EXPECT_EQ(pt.accao(ProTexto::Menu::Variaveis, 16)->text(), QStringLiteral("Cheque Nº"));
    // Separators use up an index but return no action, so item 16 keeps its number although 15 is
    // null.
    EXPECT_EQ(pt.accao(ProTexto::Menu::Variaveis, 15), nullptr); // a separator
}

TEST_F(Janelas, NegritoSobreSeleccaoMistaTiraONegrito) {
    ProTexto pt;
    QTextEdit* e = pt.richTextBox1();
    e->clear();
    QTextCursor c = e->textCursor();
    QTextCharFormat negrito;
    negrito.setFontWeight(QFont::Bold);
    c.insertText(QStringLiteral("forte"), negrito);
    c.insertText(QStringLiteral(" fraco"), QTextCharFormat());
    e->selectAll();
    pt.accao(ProTexto::Menu::Fontes, 2)->trigger();
    // A cursor reports the format of the character before it, so positions 1 to 11 check all
    // eleven characters of "forte fraco".
    for (int i = 1; i <= 11; ++i) {
        QTextCursor p(e->document());
        p.setPosition(i);
        EXPECT_LT(p.charFormat().fontWeight(), QFont::DemiBold) << i;
    }
    pt.botao(QStringLiteral("Bold"))->trigger(); // all off now: turns on
    QTextCursor p(e->document());
    // Position 8 reads the "r" of "fraco", which was plain at the start, so bold must now reach
    // the whole selection and not just the old bold part.
    p.setPosition(8);
    EXPECT_GE(p.charFormat().fontWeight(), QFont::DemiBold);
}

TEST_F(Janelas, TipoDeLetraSemSeleccaoNadaMuda) {
    ProTexto pt;
    QTextEdit* e = pt.richTextBox1();
    e->setPlainText(QStringLiteral("texto"));
    // Comparing the written RTF catches a change of formatting as well as of text, which a plain
    // text comparison would miss.
    const QByteArray antes = EscreveRtf(*e->document());
    fonteEscolhida = QFont(QStringLiteral("Courier New"), 20);
    pt.accao(ProTexto::Menu::Fontes, 6)->trigger();
    EXPECT_EQ(EscreveRtf(*e->document()), antes);
    // The same action with the same font now has a selection to work on, which shows that the
    // missing selection was what stopped it before.
    e->selectAll();
    pt.accao(ProTexto::Menu::Fontes, 6)->trigger();
    EXPECT_EQ(e->textCursor().charFormat().fontPointSize(), 20);
}

TEST_F(Janelas, GravarNovoECarregar) {
    ProTexto pt;
    pt.richTextBox1()->setPlainText(QStringLiteral("Carta de teste"));
    // The same path answers the save dialog here and the open dialog further down.
    ficheiroEscolhido = pasta.filePath(QStringLiteral("carta.rtf"));
    pt.accao(ProTexto::Menu::Textos, 3)->trigger();
    EXPECT_EQ(pt.nomeTexto(), ficheiroEscolhido);
    // A new text empties the editor, so the load that follows must bring the words back from the
    // file.
    pt.accao(ProTexto::Menu::Textos, 1)->trigger();
    EXPECT_TRUE(pt.richTextBox1()->toPlainText().isEmpty());
    EXPECT_EQ(pt.nomeTexto(), ficheiroEscolhido); // the name stays
    pt.accao(ProTexto::Menu::Textos, 2)->trigger();
    EXPECT_EQ(pt.richTextBox1()->toPlainText(), QStringLiteral("Carta de teste"));

    // a cancelled dialog and an unreadable file leave the text as it is
    ficheiroEscolhido.clear();
    pt.accao(ProTexto::Menu::Textos, 2)->trigger();
    ficheiroEscolhido = pasta.filePath(QStringLiteral("nao_existe.rtf"));
    // Opening the window without a configured text already left a message, so the list is cleared
    // to count just the one from the failed load.
    mensagens.caixas.clear();
    pt.accao(ProTexto::Menu::Textos, 2)->trigger();
    EXPECT_EQ(pt.richTextBox1()->toPlainText(), QStringLiteral("Carta de teste"));
    EXPECT_EQ(mensagens.caixas.size(), 1u);
}

TEST_F(Janelas, ImprimirDoProcessador) {
    ProTexto pt;
    pt.accao(ProTexto::Menu::Textos, 5)->trigger();
    EXPECT_EQ(impressora.documentos(), 1);
    ASSERT_FALSE(impressora.paginas.empty());
    // The lines are joined because wrapping may spread the text over several of them. No text was
    // configured, so the page shows the sample letter with its variables unmerged.
    EXPECT_TRUE(impressora.paginas[0].linhas.join(u' ').contains(QStringLiteral("(#Nome#)")));
}

// ---- payment notice ---------------------------------------------------------------------

TEST_F(Janelas, AvisoAbreComOChequeEUmBeneficiarioNovo) {
    Avisopaga av;
    const auto& ui = av.controlos();
    EXPECT_EQ(ui.Nome->currentText(), QStringLiteral("Carlos Vaz"));
    EXPECT_TRUE(ui.morada->text().isEmpty());
    EXPECT_EQ(ui.numero->text(), QStringLiteral("0042"));
    EXPECT_EQ(ui.ChequeN->text(), QStringLiteral("0042"));
    EXPECT_EQ(ui.Banco->text(), QStringLiteral("BCP"));
    EXPECT_EQ(ui.DataAv->date(), QDate(2007, 3, 5));
    // The list holds the three stored payees. The cheque's own payee appears in the edit box
    // without being added to it.
    EXPECT_EQ(ui.Nome->count(), 3);
    EXPECT_EQ(ui.Listagem->item(0, 0)->text(),
              QStringLiteral("N/ Cheque Nº0042 sobre o Banco BCP"));
    // The cheque is a credit, so the balance falls below zero: 0 - 500 = -500,00.
    EXPECT_EQ(ui.Listagem->item(0, 3)->text(), QStringLiteral("-500,00"));
    EXPECT_EQ(ui.Tcredito->text(), QStringLiteral("500,00"));
    EXPECT_EQ(av.linhas().proximaLinha(), 1);

    // The notice hands out this field as const, so the cast stands in for a user typing the
    // address.
    const_cast<QLineEdit*>(ui.morada)->setText(QStringLiteral("Rua Nova"));
    // Closing the notice also saves the payee, which is how a new name reaches the address book
    // without a call to gravar.
    av.sair();
    const QVariant m =
        BaseDados.scalar(QStringLiteral("select morada1 from moradas where Nome = ?"),
                         {QStringLiteral("Carlos Vaz")});
    EXPECT_EQ(m.toString(), QStringLiteral("Rua Nova"));
}

TEST_F(Janelas, NomeLongoGuardadoCortado) {
    cheque.ordem = QString(60, u'x');
    Avisopaga av;
    av.gravar();
    // The row is looked up by the stored length, so the query finds it only if the 60 characters
    // were cut to exactly 50.
    EXPECT_EQ(BaseDados.scalar(QStringLiteral("select Nome from moradas where length(Nome) = 50"))
                  .toString(),
              QString(50, u'x'));
}

// The longest names the address book and the cheque hold scroll in their
// boxes: the notice is no wider than with short names.
TEST_F(Janelas, NomesCompridosNaoAlarganOAviso) {
    // Each measurement opens a new notice and processes events, so the layout has settled before
    // the widths are read. Both the minimum and the actual width are compared.
    const auto largura = [] {
        Avisopaga av;
        av.show();
        QApplication::processEvents();
        return std::pair{av.minimumSizeHint().width(), av.width()};
    };
    const auto curtos = largura();
    // W and M are wide letters, so these names would stretch the boxes if their size followed
    // their content. The first tests the list of payees, the second the name from the cheque.
    BaseDados.execute(QStringLiteral("insert into moradas values (?, ?, ?, ?)"),
                      {QString(50, u'W'), QString(), QString(), QString()});
    cheque.ordem = QString(60, u'M');
    EXPECT_EQ(largura(), curtos);
}

// The row is found again by the name as it was stored: saving the same long
// name twice, with a new address, keeps one row and changes it.
TEST_F(Janelas, NomeLongoGravadoDuasVezesFicaNumaLinha) {
    // The 55 characters are stored as 50, so a search with the full name would miss the row and
    // the second save would add another.
    cheque.ordem = QString(55, u'y');
    for (const char* morada : {"Rua A", "Rua B"}) {
        Avisopaga av;
        const_cast<QLineEdit*>(av.controlos().morada)->setText(QString::fromUtf8(morada));
        av.gravar();
    }
    EXPECT_EQ(BaseDados.scalar(QStringLiteral("select count(*) from moradas where Nome like 'y*'"))
                  .toInt(),
              1);
    EXPECT_EQ(BaseDados.scalar(QStringLiteral("select morada1 from moradas where Nome like 'y*'"))
                  .toString(),
              QStringLiteral("Rua B"));
    Avisopaga outra;
    EXPECT_EQ(outra.controlos().morada->text(), QStringLiteral("Rua B"))
        << "the stored address of a long name is shown again";
}

TEST_F(Janelas, BeneficiarioComApostrofo) {
    cheque.ordem = QStringLiteral("O'Neill Lda");
    Avisopaga av;
    const auto& ui = av.controlos();
    EXPECT_EQ(ui.morada->text(), QStringLiteral("Av. Brasil"));
    // The apostrophe has to work in the prefix search as well as in the exact lookup above.
    ui.Nome->setEditText(QStringLiteral("O'Ne"));
    av.procura();
    EXPECT_EQ(ui.Nome->count(), 1);
    EXPECT_EQ(ui.localidade->text(), QStringLiteral("Porto"));
    ui.cp->setText(QStringLiteral("4100-100"));
    av.gravar();
    // The count stays at 3, so saving changed the existing row instead of inserting a second
    // O'Neill.
    EXPECT_EQ(BaseDados.scalar(QStringLiteral("select count(*) from moradas")).toInt(), 3);
    EXPECT_EQ(BaseDados
                  .scalar(QStringLiteral("select Cpostal from moradas where Nome = ?"),
                          {QStringLiteral("O'Neill Lda")})
                  .toString(),
              QStringLiteral("4100-100"));
}

TEST_F(Janelas, ProcuraVaziaListaTodosEEscolheOPrimeiro) {
    Avisopaga av;
    const auto& ui = av.controlos();
    // An empty search text matches every payee, and the first one found also fills the address
    // fields.
    ui.Nome->setEditText(QString());
    av.procura();
    EXPECT_EQ(ui.Nome->count(), 3);
    EXPECT_EQ(ui.Nome->currentText(), QStringLiteral("Ana Matos"));
    EXPECT_EQ(ui.cp->text(), QStringLiteral("7000-123"));
    ui.Nome->setEditText(QStringLiteral("ana"));
    av.procura();
    EXPECT_EQ(ui.Nome->count(), 2); // Ana Matos, Anabela Sousa: case ignored
}

TEST_F(Janelas, CartaChequeMostraOSeuTextoMasEscolhaMudaOAviso) {
    ConfiguracaoPrograma().NomeCartaCheque = QStringLiteral("carta.rtf").leftJustified(150);
    ConfiguracaoPrograma().NomeAvisoPaga = QStringLiteral("aviso.rtf").leftJustified(150);
    // With this origin the window shows the text of the cheque letter, while choosing a file still
    // changes the setting of the payment notice.
    OrigemCheque = 1;
    Avisopaga av;
    EXPECT_EQ(av.controlos().NomeTexto->currentText(), QStringLiteral("carta.rtf"));
    ficheiroEscolhido = copiaFixture(QStringLiteral("outro.rtf"));
    av.escolheTexto();
    EXPECT_EQ(av.controlos().NomeTexto->currentText(), ficheiroEscolhido);
    Configuracao lida;
    // The settings are read back from the program folder into a separate object, which proves that
    // the choice was written to disk and not just kept in memory.
    ASSERT_EQ(LeConfiguracao(lida, QDir(pasta.path())), LeituraConfiguracao::Lida);
    EXPECT_EQ(Aparado(lida.NomeAvisoPaga), ficheiroEscolhido);
    EXPECT_EQ(Aparado(lida.NomeCartaCheque), QStringLiteral("carta.rtf"));
    // Choosing a text also loads it in the shared editor.
    EXPECT_EQ(editor->nomeTexto(), ficheiroEscolhido);

    // cancelling the dialog changes nothing
    ficheiroEscolhido.clear();
    av.escolheTexto();
    EXPECT_EQ(Aparado(ConfiguracaoPrograma().NomeAvisoPaga),
              av.controlos().NomeTexto->currentText());
}

TEST_F(Janelas, PreVisualizarSemNomeAvisa) {
    Avisopaga av;
    // The editor would report its own missing text on first use. Opening it beforehand leaves only
    // the preview's message to count.
    abreEditor();
    av.controlos().NomeTexto->setEditText(QString());
    av.preVisualiza();
    ASSERT_EQ(mensagens.caixas.size(), 1u);
    EXPECT_EQ(mensagens.caixas[0].titulo, QStringLiteral("Erro na abertura do Texto"));
    // The typed name goes between "nome: " and " é", so an empty name leaves two blanks in a row.
    EXPECT_EQ(mensagens.caixas[0].texto,
              QStringLiteral("Terá que configurar um nome de texto para o Aviso de Pagamento.\n\r"
                             "O nome:  é inválido."));
}

TEST_F(Janelas, NomeEscritoNaoSaiDaPastaDoPrograma) {
    // The file really exists, one level above the temporary folder, so a refusal can't be put down
    // to a missing file.
    const QString fora = QDir::cleanPath(pasta.path() + QStringLiteral("/../fora.rtf"));
    QFile::copy(kFixture, fora);
    Avisopaga av;
    abreEditor();
    // The same file is named once by a relative path and once by an absolute one, and both must be
    // refused.
    for (const QString& nome : {QStringLiteral("../fora.rtf"), fora}) {
        mensagens.caixas.clear();
        av.controlos().NomeTexto->setEditText(nome);
        av.preVisualiza();
        ASSERT_EQ(mensagens.caixas.size(), 1u) << nome.toStdString();
        EXPECT_EQ(mensagens.caixas[0].titulo, QStringLiteral("Erro na abertura do Texto"));
    }
    // This copy lies outside the temporary folder, which therefore won't remove it.
    QFile::remove(fora);
    // a plain name is a text of the program's folder
    copiaFixture(QStringLiteral("aviso.rtf"));
    mensagens.caixas.clear();
    av.controlos().NomeTexto->setEditText(QStringLiteral("aviso.rtf"));
    av.preVisualiza();
    EXPECT_TRUE(mensagens.caixas.empty());
    // The preview leaves the merged text in the editor, with the payee's name in place of its
    // variable.
    EXPECT_TRUE(editor->richTextBox1()->toPlainText().contains(QStringLiteral("Carlos Vaz")));
}

TEST_F(Janelas, LinhasPelaJanelaEImpressaoDoAviso) {
    copiaFixture(QStringLiteral("aviso.rtf"));
    ConfiguracaoPrograma().NomeAvisoPaga = QStringLiteral("aviso.rtf");
    Avisopaga av;
    abreEditor();
    const auto& ui = av.controlos();
    av.show();
    ui.Designacao_mov->setText(QStringLiteral("Factura 9"));
    ui.Debito_mov->setFocus();
    // Selecting the content makes the typed keys replace it instead of adding to it.
    ui.Debito_mov->selectAll();
    QTest::keyClicks(ui.Debito_mov, QStringLiteral("12.5x"));
    // The typed point becomes a decimal comma and the letter is dropped, so "12.5x" leaves "12,5".
    EXPECT_EQ(ui.Debito_mov->text(), QStringLiteral("12,5"));
    av.saiDebito();
    EXPECT_EQ(ui.Credito_mov->text(), QStringLiteral("0.00"));
    av.botLinha();
    // Row 0 holds the cheque, so the first line entered lands in row 1. The balance becomes -500 +
    // 12,50 = -487,50.
    EXPECT_EQ(ui.Listagem->item(1, 1)->text(), QStringLiteral("12,50"));
    EXPECT_EQ(ui.Tsaldo->text(), QStringLiteral("-487,50"));

    av.clicaLinha(5); // an empty row only beeps
    EXPECT_EQ(ui.Bot_Linha->text(), QStringLiteral("&Inserir"));
    // Clicking a filled row turns the button from inserting to changing that row.
    av.clicaLinha(1);
    EXPECT_EQ(ui.Bot_Linha->text(), QStringLiteral("&Alterar"));

    av.imprime();
    EXPECT_TRUE(textos().isEmpty()) << textos().join(u'|').toStdString();
    EXPECT_EQ(impressora.documentos(), 1);
    ASSERT_FALSE(impressora.paginas.empty());
    const QString pagina = impressora.paginas[0].linhas.join(u'\n');
    EXPECT_TRUE(pagina.contains(QStringLiteral("Factura 9 com o valor em débito de 12,50€")))
        << pagina.toStdString();
    EXPECT_TRUE(pagina.contains(QStringLiteral("Lisboa, 05 março 2007")));

    // The answer must be queued before the double click, because the question is asked and
    // answered inside that call.
    mensagens.respostas.push_back(Resposta::Sim);
    av.duploCliqueLinha(1);
    EXPECT_EQ(mensagens.caixas.back().texto,
              QStringLiteral("Deseja eliminar a linha do Documento?"));
    EXPECT_EQ(mensagens.caixas.back().titulo, QStringLiteral("Mensagem de Aviso"));
    // With the invoice gone only the cheque is left, so the next free row is 1 again and the
    // balance returns to -500,00.
    EXPECT_EQ(av.linhas().proximaLinha(), 1);
    EXPECT_EQ(ui.Tsaldo->text(), QStringLiteral("-500,00"));
}

// The letter, and the posting the printing dialog left waiting for it: run
// once the letter went out, never for a refused one, once for two prints.
TEST_F(Janelas, ImpressaoDaCartaCheque) {
    copiaFixture(QStringLiteral("carta.rtf"));
    ConfiguracaoPrograma().NomeCartaCheque = QStringLiteral("carta.rtf");
    OrigemCheque = 1;
    Avisopaga av;
    abreEditor();
    int lancados = 0;
    // The callback only counts, so the test can see exactly when and how often the waiting posting
    // runs.
    printing::AguardaCartaCheque([&] { ++lancados; });
    const QString quantia = ChequeImpressao.Quantia;
    // This amount makes the letter fail. The refusal has to leave the posting waiting, so that the
    // good print below can still run it.
    ChequeImpressao.Quantia = QStringLiteral("10000000");
    av.imprime();
    EXPECT_EQ(textos(), QStringList{QStringLiteral("Erro IMPcartaCheque, código: 6")});
    EXPECT_EQ(impressora.documentos(), 0);
    EXPECT_EQ(lancados, 0); // refused: nothing posted

    ChequeImpressao.Quantia = quantia;
    av.imprime();
    // The one message is still the earlier refusal, so the second attempt added none.
    EXPECT_EQ(textos().size(), 1u) << textos().join(u'|').toStdString();
    EXPECT_EQ(impressora.documentos(), 1);
    ASSERT_FALSE(impressora.paginas.empty());
    QString caixas;
    for (const auto& t : impressora.paginas.back().textos)
        if (t.y == 12000) caixas += t.text;
    EXPECT_EQ(caixas, QStringLiteral("0000246850"));
    EXPECT_EQ(lancados, 1);
    av.imprime(); // printed again: posted once
    EXPECT_EQ(lancados, 1);
}

} // namespace

namespace {

TEST_F(Janelas, SairFechaAJanelaDentroDaAreaMdi) {
    QMdiArea area;
    // Neither window is deleted by hand: both delete themselves when closed.
    auto* av = new Avisopaga;
    av->setAttribute(Qt::WA_DeleteOnClose);
    QMdiSubWindow* sub = area.addSubWindow(av);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    area.show();
    sub->show();
    // QPointer turns null when its object is destroyed, so it can be checked safely after the
    // window is gone.
    QPointer<QMdiSubWindow> vigia(sub);
    av->sair();
    // Deletion on close is deferred to the event loop, which isn't running here, so the pending
    // deletions are carried out explicitly.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(vigia.isNull());
    EXPECT_TRUE(area.subWindowList().isEmpty());
}

} // namespace
