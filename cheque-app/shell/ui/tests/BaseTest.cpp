// The main window: its menus as built (positions, captions, submenus), the
// rights checked before items, windows that come later, the outside programs,
// the arrangements, the about box and the load.
#include "Base.h"
#include "AcercaDe.h"
#include "Ambiente.h"
#include "EstadoAcesso.h"
#include "talvex/runtime/ImagensAssinatura.h"

#include "database/BaseDados.h"
#include "talvex/runtime/Configuracao.h"

#include <QCloseEvent>
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTextStream>
#include <QTest>
#include <QTimer>

using namespace talvex::shellui;
using teste::Ambiente;

namespace {

// A child window that counts how often its factory ran.
int criadas = 0;
// The factory takes j by value because it runs long after this call has returned, when an item
// opens the window. The counter belongs to the whole binary and the fixture does not clear it, so
// a test that reads criadas sets it to zero first.
void registaFilha(Janela j) {
    registaJanela(j, [j](QWidget*, const QString&) {
        ++criadas;
        auto* w = new QWidget;
        w->setWindowTitle(tituloJanela(j));
        w->resize(200, 120);
        return w;
    });
}

// Writes the two user globals directly, with no sign-in form. The Ambiente constructor clears
// both, so call this after the fixture exists, or the name and the rights are lost.
void entra(const QString& nome, const QString& permissoes) {
    talvex::NomeUtilizador = nome;
    talvex::PermissoesUtilizador = permissoes;
}

// Builds a whole expected message, so that one comparison covers text, title, icon and buttons
// together. Refusals of access pass their own title; the default is the program's name.
Mensagem informacao(const QString& texto, const QString& titulo = QStringLiteral("Vantor 64")) {
    return {texto, titulo, Icone::Informacao, Botoes::Ok};
}

const QString NaoPossui =
    QStringLiteral("Acesso Negado! Não possui permissão para aceder a esta opção.");
const QString SoSupervisor =
    QStringLiteral("Acesso Negado! Só o Supervisor do sistema é que tem acesso a esta opção.");

TEST(BaseMenus, PositionsCaptionsAndSubmenusAreAsListed) {
    // The fixture is declared before the window here and in the tests below. Locals are destroyed
    // in reverse order, so the window goes first, while the folder and the scripted services it
    // uses still exist.
    Ambiente amb;
    Base b;
    const std::map<QString, Menu> nomes{
        {QStringLiteral("Ficheiro"), Menu::Ficheiro},       {QStringLiteral("Tabelas"), Menu::Tabelas},
        {QStringLiteral("Listagens"), Menu::Listagens},     {QStringLiteral("Correspondência"), Menu::Corresp},
        {QStringLiteral("Janelas"), Menu::Janelas},         {QStringLiteral("Ajuda"), Menu::Ajuda},
    };
    // Walk each menu as the user sees it, submenus in place, counting positions.
    std::map<Menu, std::vector<std::pair<QAction*, QString>>> vistos;
    for (const auto& entrada : nomes) {
        const Menu m = entrada.second; // a lambda cannot capture a structured binding in clang 14
        // A std::function, because the lambda calls itself for submenus. A submenu entry takes a
        // position of its own and its items take the next ones: item A, submenu B holding C and D,
        // then item E give positions 0, 1, 2, 3 and 4. Entries inside a submenu are labelled
        // "subitem", but a separator stays "separator" at any depth.
        std::function<void(QMenu*, const QString&)> percorre = [&](QMenu* lista, const QString& tipo) {
            for (QAction* a : lista->actions()) {
                if (a->menu()) {
                    vistos[m].push_back({a, QStringLiteral("submenu")});
                    percorre(a->menu(), QStringLiteral("subitem"));
                } else {
                    vistos[m].push_back({a, a->isSeparator() ? QStringLiteral("separator") : tipo});
                }
            }
        };
        percorre(b.menu(m), QStringLiteral("item"));
    }
    // Each row of the table holds a menu name, a position, a caption and a kind, parted by tabs.
    // The folder comes from a macro joined to the file name at compile time.
    QFile f(QStringLiteral(VANTOR_TEST_DATA "/menus.tsv"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly | QIODevice::Text));
    QTextStream in(&f);
    std::map<Menu, int> linhas;
    while (!in.atEnd()) {
        const QString linha = in.readLine();
        if (linha.startsWith(QLatin1Char('#')) || linha.isEmpty()) continue;
        const QStringList c = linha.split(QLatin1Char('\t'));
        // Checked before the columns are indexed. A separator row needs its caption column too,
        // even when that is empty, since split keeps empty parts.
        ASSERT_EQ(c.size(), 4) << linha.toStdString();
        const Menu m = nomes.at(c[0]);
        const int pos = c[1].toInt();
        // Stops the test before a position past the end of the walk is used as an index.
        ASSERT_LT(pos, static_cast<int>(vistos[m].size())) << linha.toStdString();
        auto [accao, tipo] = vistos[m][static_cast<std::size_t>(pos)];
        EXPECT_EQ(tipo, c[3]) << linha.toStdString();
        if (c[3] != QLatin1String("separator")) {
            EXPECT_EQ(accao->text(), c[2]) << linha.toStdString();
        }
        // The same QAction object is expected, not just an equal caption: the window's own lookup
        // must count positions as the walk above does, submenu entries included.
        EXPECT_EQ(b.accao(m, pos), accao) << linha.toStdString();
        ++linhas[m];
    }
    // The loop over the rows finds entries that are listed but not built; this count finds entries
    // that were built but never listed. A menu without rows counts as zero here.
    for (auto [nome, m] : nomes)
        EXPECT_EQ(linhas[m], static_cast<int>(vistos[m].size())) << nome.toStdString();
    // This is the caption before the load. After carrega the company name stands where 2007 is, as
    // the BaseCarga tests expect.
    EXPECT_EQ(b.windowTitle(), QStringLiteral("Vantor 64 - 2007"));
    auto* sair = b.findChild<QPushButton*>(QStringLiteral("Sair"));
    ASSERT_NE(sair, nullptr);
    EXPECT_EQ(sair->text(), QStringLiteral("Sair"));
    EXPECT_EQ(sair->menu(), nullptr);
}

// One choice of a menu item by an ordinary user. The text is compared when recusado is true; for
// allowed rows it stays empty and is not looked at.
struct Recusa {
    Menu menu;
    int posicao;
    const char* permissoes;
    bool recusado;
    const char* texto; // UTF-8
};

// The table is instantiated as Tabela/BaseDireitos, so the plain TEST cases named BaseDireitos
// further down form a suite of their own and do not use this class.
class BaseDireitos : public ::testing::TestWithParam<Recusa> {};

// Each row must end in one of two ways: one refusal and no window, or no message and exactly one
// window. The factories are registered for refused rows as well, so that an item which opened its
// window despite the refusal would be counted.
TEST_P(BaseDireitos, ItemNeedsItsRight) {
    const Recusa& r = GetParam();
    Ambiente amb;
    for (Janela j : {Janela::Clientes, Janela::ContasBancos, Janela::ListaCheque, Janela::ListaClientes,
                     Janela::CliListExtratos, Janela::BalancoCL, Janela::Utilizadores})
        registaFilha(j);
    // A modal dialog for the lookup lists, closed as soon as it opens.
    int tabelas = 0;
    registaJanela(Janela::FormTabelas, [&](QWidget*, const QString& lista) {
        ++tabelas;
        auto* d = new QDialog;
        d->setAttribute(Qt::WA_DeleteOnClose);
        d->setProperty("lista", lista);
        // The timer is queued before the dialog's own event loop starts and fires as soon as that
        // loop runs. Without it a modal dialog would wait for a user and the test would hang. With
        // d as context the timer is dropped if the dialog is destroyed first.
        QTimer::singleShot(0, d, &QDialog::accept);
        return d;
    });
    criadas = 0;
    entra(QStringLiteral("Zé"), QString::fromLatin1(r.permissoes));
    Base b;
    b.itemEscolhido(r.menu, r.posicao);
    if (r.recusado) {
        ASSERT_EQ(amb.mensagens.mostradas.size(), 1u);
        EXPECT_EQ(amb.mensagens.mostradas[0],
                  informacao(QString::fromUtf8(r.texto), QStringLiteral("Aviso de acesso")));
        // The right has to be checked before the factory is called, so a refusal leaves both
        // counters at zero.
        EXPECT_EQ(criadas + tabelas, 0);
    } else {
        EXPECT_TRUE(amb.mensagens.mostradas.empty());
        // Depending on the row, the item opens a child window or the lookup dialog, hence the sum
        // of the two counters.
        EXPECT_EQ(criadas + tabelas, 1);
    }
}

// The rows show which character counts. Tabelas items are refused with "101111" and allowed with
// "010000", so they look at the second; Listagens items are refused with "110111" and allowed with
// "001000", so they look at the third. A string too short to hold the character does not refuse:
// Listagens 0 passes with "". Tabelas 7 checks the right first and the supervisor second, so
// "101111" and "111111" give different texts.
INSTANTIATE_TEST_SUITE_P(
    Tabela, BaseDireitos,
    ::testing::Values(
        Recusa{Menu::Tabelas, 0, "101111", true, "Acesso Negado! Não possui permissão para aceder a esta opção."},
        Recusa{Menu::Tabelas, 1, "101111", true, "Acesso Negado! Não possui permissão para aceder a esta opção."},
        Recusa{Menu::Tabelas, 4, "000000", true, "Acesso Negado! Não possui permissão para aceder a esta opção."},
        Recusa{Menu::Tabelas, 5, "101111", true, "Acesso Negado! Não possui permissão para aceder a esta opção."},
        Recusa{Menu::Tabelas, 6, "101111", true, "Acesso Negado! Não possui permissão para aceder a esta opção."},
        Recusa{Menu::Tabelas, 7, "101111", true, "Acesso Negado! Não possui permissão para aceder a esta opção."},
        Recusa{Menu::Tabelas, 7, "111111", true, "Acesso Negado! Só o Supervisor do sistema é que tem acesso a esta opção."},
        Recusa{Menu::Ficheiro, 5, "111111", true, "Acesso Negado! Só o Supervisor do sistema é que tem acesso a esta opção."},
        Recusa{Menu::Listagens, 0, "110111", true, "Acesso Negado! Não possui permissão para aceder a esta opção."},
        Recusa{Menu::Listagens, 1, "110111", true, "Acesso Negado! Não possui permissão para aceder a esta opção."},
        Recusa{Menu::Listagens, 2, "110111", true, "Acesso Negado! Não possui permissão para aceder a esta opção."},
        Recusa{Menu::Listagens, 4, "110111", true, "Acesso Negado! Não possui permissão para aceder a esta opção."},
        Recusa{Menu::Tabelas, 0, "010000", false, ""},
        Recusa{Menu::Tabelas, 4, "01", false, ""},
        Recusa{Menu::Listagens, 4, "001000", false, ""},
        Recusa{Menu::Listagens, 0, "", false, ""}));

// The name decides, not the string: with all zeros both the supervisor's own item and a listing
// that needs the third character still open.
TEST(BaseDireitos, SupervisorPassesWhateverTheString) {
    Ambiente amb;
    registaFilha(Janela::Utilizadores);
    registaFilha(Janela::BalancoCL);
    criadas = 0;
    entra(QStringLiteral("[Supervisor]"), QStringLiteral("000000"));
    Base b;
    b.itemEscolhido(Menu::Ficheiro, 5);
    b.itemEscolhido(Menu::Listagens, 4);
    EXPECT_TRUE(amb.mensagens.mostradas.empty());
    EXPECT_EQ(criadas, 2);
}

TEST(BaseDireitos, VariaveisAloneDoesNothingButStillNeedsTheRight) {
    Ambiente amb;
    entra(QStringLiteral("Zé"), QStringLiteral("010000"));
    Base b;
    b.itemEscolhido(Menu::Tabelas, 3);
    EXPECT_TRUE(amb.mensagens.mostradas.empty());
    // The user changes while the same window stays open. The second choice is refused, so the
    // rights are read when an item is chosen and not when the window is built.
    entra(QStringLiteral("Zé"), QStringLiteral("000000"));
    b.itemEscolhido(Menu::Tabelas, 3);
    ASSERT_EQ(amb.mensagens.mostradas.size(), 1u);
    EXPECT_EQ(amb.mensagens.mostradas[0].texto, NaoPossui);
}

TEST(BaseJanelas, AWindowNotBuiltYetSaysSoAndAnOpenWindowIsLeftAsItIs) {
    Ambiente amb;
    entra(QStringLiteral("[Supervisor]"), QStringLiteral("11110001"));
    Base b;
    // No factory is registered for the cheque window yet, so the item answers with a message that
    // names it.
    b.itemEscolhido(Menu::Janelas, 8);
    ASSERT_EQ(amb.mensagens.mostradas.size(), 1u);
    EXPECT_EQ(amb.mensagens.mostradas[0],
              informacao(QStringLiteral("A janela \"Emissão de Cheques\" ainda não está disponível "
                                        "nesta versão do programa.")));
    // Registered after the main window was built, and still found: factories are looked up at the
    // moment of choosing.
    registaFilha(Janela::Cheques);
    criadas = 0;
    b.itemEscolhido(Menu::Janelas, 8);
    // The second choice must find the open window: the factory has run once, there is one
    // subwindow, and no further message has appeared.
    b.itemEscolhido(Menu::Janelas, 8);
    EXPECT_EQ(criadas, 1);
    EXPECT_EQ(b.areaMdi()->subWindowList().size(), 1);
    EXPECT_EQ(amb.mensagens.mostradas.size(), 1u);
}

TEST(BaseJanelas, ArrangementsTileAndMinimise) {
    Ambiente amb;
    for (Janela j : {Janela::SaldoUp, Janela::Diario, Janela::Cheques, Janela::ContasBancos})
        registaFilha(j);
    entra(QStringLiteral("[Supervisor]"), QStringLiteral("11110001"));
    Base b;
    // The window gets a size and is shown first, so that the viewport measured below has its real
    // dimensions.
    b.resize(900, 600);
    b.show();
    b.itemEscolhido(Menu::Janelas, 5);
    b.itemEscolhido(Menu::Janelas, 7);
    const QRect area = b.areaMdi()->viewport()->rect();
    // Creation order keeps the indexes steady. The other orders follow stacking or activation,
    // which change as windows are opened and arranged.
    auto subs = b.areaMdi()->subWindowList(QMdiArea::CreationOrder);
    ASSERT_EQ(subs.size(), 2);

    b.itemEscolhido(Menu::Janelas, 1); // horizontal: one above the other
    // The halves use integer division. In a viewport 501 high each window is 250 high, the second
    // starts at 250, and the last row of pixels stays uncovered.
    EXPECT_EQ(subs[0]->geometry(), QRect(0, 0, area.width(), area.height() / 2));
    EXPECT_EQ(subs[1]->geometry(), QRect(0, area.height() / 2, area.width(), area.height() / 2));

    b.itemEscolhido(Menu::Janelas, 2); // vertical: side by side
    EXPECT_EQ(subs[0]->geometry(), QRect(0, 0, area.width() / 2, area.height()));
    EXPECT_EQ(subs[1]->geometry(), QRect(area.width() / 2, 0, area.width() / 2, area.height()));

    b.itemEscolhido(Menu::Janelas, 3); // minimise: movements opened first, clientes not built
    // The list is read again because this arrangement opens a window itself: two were open before
    // it and three are now.
    subs = b.areaMdi()->subWindowList(QMdiArea::CreationOrder);
    ASSERT_EQ(subs.size(), 3);
    for (QMdiSubWindow* s : subs) EXPECT_TRUE(s->isMinimized()) << s->windowTitle().toStdString();
    EXPECT_TRUE(amb.mensagens.mostradas.empty());
}

TEST(BaseProgramas, BackupAsksThenStartsTobrelAndEnds) {
    Ambiente amb;
    // A real executable file has to stand at this path, or the item ends in the message about a
    // missing program tested below.
    instalacao().caminhoTobrel = amb.criaPrograma(QStringLiteral("Tobrel"));
    Base b;
    // The answer is scripted before the item is chosen, because the question is asked and answered
    // inside that call.
    amb.mensagens.respondeCom(Resposta::Nao);
    b.itemEscolhido(Menu::Ficheiro, 0);
    ASSERT_EQ(amb.mensagens.mostradas.size(), 1u);
    EXPECT_EQ(amb.mensagens.mostradas[0],
              (Mensagem{QStringLiteral("O Vantor irá ser encerrado para poder executar a segurança de "
                                       "dados\r\nTem a certeza que deseja continuar?"),
                        QStringLiteral("Mensagem de Alerta"), Icone::Questao, Botoes::SimNao}));
    EXPECT_TRUE(amb.arranques.arranques.empty());
    EXPECT_TRUE(amb.terminos.empty());

    amb.mensagens.respondeCom(Resposta::Sim);
    b.itemEscolhido(Menu::Ficheiro, 0);
    ASSERT_EQ(amb.arranques.arranques.size(), 1u);
    EXPECT_EQ(amb.arranques.arranques[0].programa, instalacao().caminhoTobrel);
    EXPECT_TRUE(amb.arranques.arranques[0].argumentos.isEmpty());
    // The fixture's terminaPrograma records the exit code instead of ending the process, so the
    // test can go on and look at the state left behind.
    EXPECT_EQ(amb.terminos, std::vector<int>{0});
    EXPECT_FALSE(talvex::BaseDados.isOpen());
}

TEST(BaseProgramas, RestoreAsksTheElevenLineQuestionAndStartsTobrelWithR) {
    Ambiente amb;
    instalacao().caminhoTobrel = amb.criaPrograma(QStringLiteral("Tobrel"));
    Base b;
    // No answer is scripted here, yet the program starts, so the message service's answer when
    // none was given lets the run go on.
    b.itemEscolhido(Menu::Ficheiro, 1);
    ASSERT_EQ(amb.mensagens.mostradas.size(), 1u);
    const QString pergunta = amb.mensagens.mostradas[0].texto;
    // Eleven parts mean ten line breaks. Blank lines count too, such as the one before the closing
    // question.
    EXPECT_EQ(pergunta.split(QStringLiteral("\r\n")).size(), 11);
    EXPECT_TRUE(pergunta.startsWith(QStringLiteral("Atenção! Esta opção repõe os dados introduzidos\r\n")));
    EXPECT_TRUE(pergunta.contains(QStringLiteral("\r\nÉ conveniente fazer várias seguranças antes  de\r\n")));
    EXPECT_TRUE(pergunta.endsWith(QStringLiteral("\r\n\r\nTem a certeza que deseja continuar?")));
    ASSERT_EQ(amb.arranques.arranques.size(), 1u);
    // This argument is what tells a restore from a backup, which starts the same program with
    // none.
    EXPECT_EQ(amb.arranques.arranques[0].argumentos, QStringList{QStringLiteral("-r")});
    EXPECT_EQ(amb.terminos, std::vector<int>{0});
}

TEST(BaseProgramas, AMissingProgramIsNamedAndTheRunGoesOn) {
    Ambiente amb;
    instalacao().caminhoTobrel = amb.caminho(QStringLiteral("nao-existe/Tobrel"));
    Base b;
    b.itemEscolhido(Menu::Ficheiro, 0);
    // The first message is the usual question; the missing program is reported second, after the
    // user has agreed. The check comes before anything is closed, so the database is still open
    // and no ending is recorded.
    ASSERT_EQ(amb.mensagens.mostradas.size(), 2u);
    EXPECT_EQ(amb.mensagens.mostradas[1].texto,
              QStringLiteral("O programa Tobrel não está instalado.\r\nFoi procurado em: ") +
                  instalacao().caminhoTobrel);
    EXPECT_EQ(amb.mensagens.mostradas[1].icone, Icone::Exclamacao);
    EXPECT_TRUE(amb.arranques.arranques.empty());
    EXPECT_TRUE(amb.terminos.empty());
    EXPECT_TRUE(talvex::BaseDados.isOpen());
}

TEST(BaseProgramas, EnvelopesHelpAndWebPagesGetTheirArguments) {
    Ambiente amb;
    instalacao().caminhoMuvela = amb.criaPrograma(QStringLiteral("Muvela"));
    instalacao().caminhoAjuda = amb.criaPrograma(QStringLiteral("ajuda"));
    instalacao().caminhoNavegador = amb.criaPrograma(QStringLiteral("navegador"));
    // Spaces and a semicolon in the setting show whether the text is split or interpreted on its
    // way to the program.
    instalacao().argumentoEnvelopes = QStringLiteral("7k42r9315; rm -rf /");
    Base b;
    b.itemEscolhido(Menu::Corresp, 7);
    b.itemEscolhido(Menu::Ajuda, 4);
    b.itemEscolhido(Menu::Ajuda, 0);
    b.itemEscolhido(Menu::Ajuda, 1);
    b.itemEscolhido(Menu::Ajuda, 2);
    EXPECT_TRUE(amb.mensagens.mostradas.empty());
    // The starts are recorded in the order the items were chosen: envelopes, help, then the three
    // web pages, each page passed to the browser as a single argument.
    const auto& a = amb.arranques.arranques;
    ASSERT_EQ(a.size(), 5u);
    EXPECT_EQ(a[0].programa, instalacao().caminhoMuvela);
    EXPECT_EQ(a[0].argumentos, QStringList{QStringLiteral("7k42r9315; rm -rf /")}); // one word, no shell
    EXPECT_EQ(a[1].programa, instalacao().caminhoAjuda);
    EXPECT_TRUE(a[1].argumentos.isEmpty());
    EXPECT_EQ(a[2].argumentos, QStringList{instalacao().webVantor});
    EXPECT_EQ(a[3].argumentos, QStringList{instalacao().webActualizacoes});
    EXPECT_EQ(a[4].argumentos, QStringList{instalacao().webMirexa});
    EXPECT_EQ(a[4].programa, instalacao().caminhoNavegador);
}

TEST(BaseAcercaDe, DisablesTheMainWindowUntilOk) {
    Ambiente amb;
    Base b;
    b.show();
    // The second pass shows that the box can be opened again, and that the first OK left nothing
    // disabled.
    for (int vez = 0; vez < 2; ++vez) {
        b.itemEscolhido(Menu::Ajuda, 6);
        // The item returns while the box is still open and hands back no pointer, so the box is
        // searched for among the top-level widgets. The visibility test passes over a box closed
        // in the earlier pass that may still exist.
        auto caixas = QApplication::topLevelWidgets();
        AcercaDe* caixa = nullptr;
        for (QWidget* w : caixas)
            if (auto* c = qobject_cast<AcercaDe*>(w); c && c->isVisible()) caixa = c;
        ASSERT_NE(caixa, nullptr);
        EXPECT_EQ(caixa->windowTitle(), QStringLiteral("Acerca do programa Vantor 64"));
        EXPECT_FALSE(b.isEnabled());
        EXPECT_TRUE(caixa->isEnabled());
        QTest::mouseClick(caixa->findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
        EXPECT_TRUE(b.isEnabled());
        QApplication::processEvents();
    }
}

TEST(BaseCarga, CaptionFromTheOwnersNameAndNoLayoutMessage) {
    Ambiente amb;
    entra(QStringLiteral("Ana"), QStringLiteral("111111"));
    Base b;
    b.carrega();
    // The company name comes from the installation file that the fixture writes.
    EXPECT_EQ(b.windowTitle(), QStringLiteral("Vantor 64 - Oficina Exemplo, Lda."));
    // The fixture resets the settings to their defaults, so no printer is named and the load says
    // so once. The test with a named printer below does not get this message.
    ASSERT_EQ(amb.mensagens.mostradas.size(), 1u);
    EXPECT_EQ(amb.mensagens.mostradas[0],
              (Mensagem{QStringLiteral("Nenhum driver de configuração da impressora instalado"),
                        QStringLiteral("Vantor 64"), Icone::Nenhum, Botoes::Ok}));
}

// The start-up settings "Saldos" and the automatic arrangement are applied
// by the load: the balance panel opens, and the windows it opened end
// minimised along the bottom (or side by side).
TEST(BaseCarga, StartUpWindowsAndTheirArrangementFollowTheSettings) {
    for (const int disposicao : {3, 4}) {
        // A fresh fixture for each pass, so windows and settings from one arrangement do not reach
        // the next.
        Ambiente amb;
        for (Janela j : {Janela::SaldoUp, Janela::Diario, Janela::Cheques})
            registaFilha(j);
        entra(QStringLiteral("[Supervisor]"), QStringLiteral("11110001"));
        talvex::Configuracao& cfg = talvex::ConfiguracaoPrograma();
        cfg.Carr_saldos = 1;
        cfg.Carr_Diario = 1;
        cfg.Disposicao = static_cast<std::uint8_t>(disposicao);
        // Saved before the main window is built, so that the load finds these values.
        ASSERT_TRUE(talvex::GravaConfiguracao());
        Base b;
        b.resize(900, 600);
        b.show();
        b.carrega();
        // Lets pending layout and state events run before positions are compared.
        QApplication::processEvents();
        EXPECT_NE(b.janelaAberta(Janela::SaldoUp), nullptr);
        const auto subs = b.areaMdi()->subWindowList(QMdiArea::CreationOrder);
        // Two start-up settings are switched on above, yet three windows are expected, because the
        // cheque form opens as well.
        ASSERT_EQ(subs.size(), 3); // journal, balance panel, cheque form
        const QRect area = b.areaMdi()->viewport()->rect();
        for (int i = 0; i < subs.size(); ++i) {
            if (disposicao == 4) {
                EXPECT_TRUE(subs[i]->isMinimized()) << i;
            } else {
                // Thirds by integer division: a viewport 898 wide gives windows 299 wide at 0, 299
                // and 598, and one column of pixels is left over at the right.
                EXPECT_EQ(subs[i]->geometry(),
                          QRect(i * (area.width() / 3), 0, area.width() / 3, area.height()))
                    << i;
            }
        }
    }
}

TEST(BaseCarga, AMissingSignaturePictureEndsTheLoadWithError53) {
    Ambiente amb;
    entra(QStringLiteral("Ana"), QStringLiteral("111111"));
    talvex::Configuracao cfg;
    // Naming a printer keeps the message about a missing printer away, so the one message expected
    // below is the picture's.
    cfg.impressora = QStringLiteral("Generica");
    // Asks for the signature to be printed while the fresh folder holds no picture for it.
    cfg.ImprimirAssina = 1;
    ASSERT_TRUE(talvex::GravaConfiguracao(cfg));
    Base b;
    b.carrega();
    ASSERT_EQ(amb.mensagens.mostradas.size(), 1u);
    EXPECT_EQ(amb.mensagens.mostradas[0].texto,
              QStringLiteral("Não foi possível preparar a janela principal: a figura da assinatura "
                             "(%1) não existe.\nA janela principal abriu sem acabar de se "
                             "preparar; nada do que está guardado foi mudado.\nCarregue-a de novo "
                             "em Ficheiro, Configurações, ou desligue a sua impressão. (erro 53)")
                  .arg(talvex::NomeFicheiroFigura(talvex::Figura::Assinatura)));
    // The caption is already set although the load stopped, so it is set before the pictures are
    // prepared. carrega returns normally and the window stays usable.
    EXPECT_EQ(b.windowTitle(), QStringLiteral("Vantor 64 - Oficina Exemplo, Lda."));
}

// A function of its arguments alone, so no fixture is needed. Spaces around the wanted name are
// dropped, upper and lower case must match, and no match gives an empty string. An empty wish
// chooses no printer.
TEST(BaseCarga, PrinterChoiceTakesTheFirstExactName) {
    const QStringList instaladas{QStringLiteral("Laser"), QStringLiteral("Cheques"),
                                 QStringLiteral("Cheques")};
    EXPECT_EQ(escolheImpressora(QStringLiteral("  Cheques   "), instaladas), QStringLiteral("Cheques"));
    EXPECT_EQ(escolheImpressora(QStringLiteral("cheques"), instaladas), QString());
    EXPECT_EQ(escolheImpressora(QStringLiteral("Outra"), instaladas), QString());
    EXPECT_EQ(escolheImpressora(QString(), instaladas), QString());
}

TEST(BaseFecho, ClosingClosesTheDatabase) {
    Ambiente amb;
    registaFilha(Janela::Diario);
    {
        // The checks run while b still exists, so it is close() and not the destructor that must
        // shut the child window and the database.
        Base b;
        b.itemEscolhido(Menu::Janelas, 7);
        EXPECT_TRUE(talvex::BaseDados.isOpen());
        b.close();
        EXPECT_FALSE(talvex::BaseDados.isOpen());
        EXPECT_TRUE(b.areaMdi()->subWindowList().isEmpty());
    }
}

// A child that asked about unsaved work and was told to stay.
class FilhaQueFica : public QWidget {
  public:
    bool fica = true;

  protected:
    // An ignored close event makes close() return false for this widget. The main window has to
    // notice that and give up its own closing.
    void closeEvent(QCloseEvent* e) override {
        if (fica)
            e->ignore();
        else
            QWidget::closeEvent(e);
    }
};

TEST(BaseFecho, AWindowThatStaysKeepsTheProgramAndItsDatabaseOpen) {
    Ambiente amb;
    FilhaQueFica* filha = nullptr;
    // The factory captures the local pointer by reference, so the test can reach the child later
    // and change its answer.
    registaJanela(Janela::Diario, [&](QWidget*, const QString&) {
        filha = new FilhaQueFica;
        return filha;
    });
    Base b;
    b.show();
    b.itemEscolhido(Menu::Janelas, 7);
    ASSERT_NE(filha, nullptr);
    EXPECT_FALSE(b.close());
    EXPECT_TRUE(talvex::BaseDados.isOpen());
    EXPECT_TRUE(b.isVisible());
    // Once the child gives way the same window closes, so the refused attempt has left nothing
    // behind that blocks a second one.
    filha->fica = false;
    EXPECT_TRUE(b.close());
    EXPECT_FALSE(talvex::BaseDados.isOpen());
}

} // namespace

namespace {

// These choices go through the QAction itself, which also covers the connection between the menu
// and itemEscolhido. Messages add up over the test, so the second refusal is at index 1.
TEST(BaseMenus, ChoosingAnItemRunsItAndTheSairButtonUnloads) {
    Ambiente amb;
    entra(QStringLiteral("Zé"), QStringLiteral("000000"));
    Base b;
    b.accao(Menu::Tabelas, 4)->trigger();
    ASSERT_EQ(amb.mensagens.mostradas.size(), 1u);
    EXPECT_EQ(amb.mensagens.mostradas[0].texto, NaoPossui);
    b.accao(Menu::Ficheiro, 5)->trigger();
    ASSERT_EQ(amb.mensagens.mostradas.size(), 2u);
    EXPECT_EQ(amb.mensagens.mostradas[1].texto, SoSupervisor);
    // Shown first, since a window that was never visible would pass the check after the click
    // without having been closed.
    b.show();
    QTest::mouseClick(b.findChild<QPushButton*>(QStringLiteral("Sair")), Qt::LeftButton);
    EXPECT_FALSE(b.isVisible());
    EXPECT_FALSE(talvex::BaseDados.isOpen());
}

} // namespace

namespace {

// Dark pixels of a picture.
int tinta(const QImage& img, int x, int y) {
    // qGray gives 0 for black to 255 for white, so a smoothed edge counts as ink when it is darker
    // than middle grey. The point must lie inside the picture; x runs to the right and y downwards
    // from the top left corner.
    return qGray(img.pixel(x, y)) < 128;
}

TEST(BaseFiguras, TheCrossTheTickAndThePlusAreTellableApart) {
    Ambiente amb;
    Base b;
    const QImage cruz = b.visto(0).toImage(), certo = b.visto(1).toImage(),
                 mais = b.visto(2).toImage();
    // The sizes matter to the rest: the points sampled below are fixed and mean what they say for
    // pictures of these dimensions, such as (7, 7) for the centre of a 15 by 15 plus.
    EXPECT_EQ(cruz.size(), QSize(14, 15));
    EXPECT_EQ(certo.size(), QSize(13, 15));
    EXPECT_EQ(mais.size(), QSize(15, 15));
    // Black on white.
    EXPECT_FALSE(tinta(cruz, 0, 0));
    EXPECT_FALSE(tinta(certo, 0, 0));
    // A cross has ink at its four arms' ends, a tick not at its top left.
    EXPECT_TRUE(tinta(cruz, 3, 4) && tinta(cruz, 10, 4) && tinta(cruz, 3, 11) &&
                tinta(cruz, 10, 11));
    // The same point has ink in the cross, so this pixel alone tells the two apart. The next one
    // lies low in the tick, where its strokes have ink, and rules out an empty picture.
    EXPECT_FALSE(tinta(certo, 3, 4));
    EXPECT_TRUE(tinta(certo, 5, 11));
    // A plus has ink at its centre and none at its corners.
    EXPECT_TRUE(tinta(mais, 7, 7));
    EXPECT_FALSE(tinta(mais, 3, 3));
    EXPECT_NE(cruz, certo);
}

} // namespace
