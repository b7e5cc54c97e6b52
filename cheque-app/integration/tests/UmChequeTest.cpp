// The road of one cheque through the whole program, offscreen: a folder
// prepared as the set-up tool does, the start-up to the main window with
// the general user, an account added in the account records, a cheque filled
// in, saved, printed into a PDF and posted to the current account, the
// balance panel, the movements window and the cheque list, then the
// program closed. Every window is opened from its menu and is the one the
// program registers; the user's boxes come from a scripted message service.
#include "RegistoJanelas.h"

#include "Acesso.h"
#include "Base.h"
#include "Clientes.h"
#include "EstadoAcesso.h"
#include "ContasBancos.h"
#include "Impressao.h"
#include "Instalacao.h"
#include "ListaCheque.h"
#include "Mensagens.h"
#include "Principal.h"
#include "Relogio.h"
#include "SaldoUp.h"
#include "Talvex64.h"

#include "database/BaseDados.h"
#include "database/Esquema.h"
#include "print/PainterPrinter.h"
#include "talvex/printing/ServicosImpressao.h"
#include "talvex/runtime/Configuracao.h"
#include "talvex/runtime/Instalacao.h"
#include "talvex/runtime/Quantia.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QMenu>
#include <QPointer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <iostream>
#include <memory>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

using namespace talvex;
using shellui::Base;
using shellui::Menu;

namespace {

class AmbienteQt : public ::testing::Environment {
  public:
    void SetUp() override {
        // Offscreen unless asked for another (xvfb-run with xcb, to watch it).
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char nome[] = "talvex_integration_test";
        static char* argv[] = {nome, nullptr};
        app = std::make_unique<QApplication>(argc, argv);
        // As in the program: the splash and the log-in close before the main
        // window exists.
        QApplication::setQuitOnLastWindowClosed(false);
    }
    void TearDown() override { app.reset(); }

  private:
    std::unique_ptr<QApplication> app;
};

const auto* registo = ::testing::AddGlobalTestEnvironment(new AmbienteQt);

const QDate kHoje(2026, 12, 16);

// Runs accao on the first modal dialog of class `classe` that shows up;
// call before the code that opens it.
void quandoModal(const char* classe, std::function<void(QWidget*)> accao) {
    auto* timer = new QTimer;
    auto relogio = std::make_shared<QElapsedTimer>();
    relogio->start();
    QObject::connect(timer, &QTimer::timeout, [=] {
        QWidget* w = QApplication::activeModalWidget();
        const bool encontrado = w && w->inherits(classe);
        if (encontrado || relogio->elapsed() > 10000) {
            timer->stop();
            timer->deleteLater();
            if (encontrado) accao(w);
        }
    });
    timer->start(10);
}

template <class T> T* janelaDe(Base* base, shellui::Janela j) {
    return dynamic_cast<T*>(base->janelaAberta(j));
}

// Chooses a menu item as the user does.
void escolhe(Base* base, Menu m, int posicao) {
    QAction* a = base->accao(m, posicao);
    ASSERT_NE(a, nullptr);
    a->trigger();
    QApplication::processEvents();
}

void escolheItem(QToolButton* botao, const QString& legenda) {
    ASSERT_NE(botao->menu(), nullptr);
    for (QAction* a : botao->menu()->actions())
        if (a->text() == legenda) {
            a->trigger();
            QApplication::processEvents();
            return;
        }
    FAIL() << "no item " << legenda.toStdString();
}

void foca(QWidget* campo) {
    campo->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
}

QString textoPdf(const QString& ficheiro) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {ficheiro, QStringLiteral("-")});
    if (!p.waitForFinished(30000)) return {};
    return QString::fromUtf8(p.readAllStandardOutput()).simplified();
}

QStringList textosMostrados(const shellui::MensagensGuiao& m) {
    QStringList r;
    for (const auto& x : m.mostradas) r << x.texto;
    return r;
}

class UmCheque : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(pasta.isValid());
        anterior = QDir::currentPath();
        // The folder as talvex64-setup leaves it.
        CriaBaseDados(QDir(pasta.path()).filePath(NomeBaseDados));
        QString erro;
        const auto inst = LeInstalacao({}, &erro);
        ASSERT_TRUE(inst) << erro.toStdString();
        ASSERT_TRUE(PreparaPastaPrograma(QDir(pasta.path()), *inst, &erro)) << erro.toStdString();
        ASSERT_TRUE(shellui::PreparaInstalacao(pasta.path(), QStringLiteral("Oficina Exemplo, Lda."),
                                               std::nullopt, &erro))
            << erro.toStdString();
        // The program runs in its folder.
        QDir::setCurrent(pasta.path());
        repoeServicos();
        Servicos().pasta = pasta.path();
        Servicos().terminaPrograma = [this](int codigo) { terminos.push_back(codigo); };
        app::registaJanelasPrograma();
    }
    void TearDown() override {
        if (BaseDados.isOpen()) AbreBaseDados(0);
        printing::repoeServicosImpressao();
        repoeServicos();
        shellui::esqueceJanelas();
        QDir::setCurrent(anterior);
    }

    QTemporaryDir pasta;
    QString anterior;
    shellui::MensagensGuiao mensagens;
    shellui::RelogioFixo relogio{kHoje};
    std::vector<int> terminos;
};

TEST_F(UmCheque, FromTheLogInToTheCheckedListAndOut) {
    // ---- start-up with the default user ----
    QStringList utilizadores;
    QString proposto;
    quandoModal("talvex::shellui::Acesso", [&](QWidget* w) {
        auto* a = static_cast<shellui::Acesso*>(w);
        utilizadores = a->utilizadores();
        proposto = a->ui.Utilizador->currentText();
        // the user proposed, with its code (none for the general user)
        a->ui.Comando_1->click();
        // a refused log-in leaves the run instead of waiting for ever
        if (a->isVisible()) a->ui.Comando_0->click();
    });
    QPointer<Base> base = shellui::Main();
    ASSERT_TRUE(base) << textosMostrados(mensagens).join(u'|').toStdString();
    // a new installation: the supervisor and, proposed, the general user
    EXPECT_EQ(utilizadores, (QStringList{QStringLiteral("[Supervisor]"), QStringLiteral("Geral")}));
    EXPECT_EQ(proposto, QStringLiteral("Geral"));
    EXPECT_EQ(base->windowTitle(), QStringLiteral("Vantor 64 - Oficina Exemplo, Lda."));
    EXPECT_EQ(NomeUtilizador, QStringLiteral("Geral"));
    EXPECT_EQ(DataTrabalho, kHoje);
    // A prepared folder has its settings record and layout, so the only
    // box is the cheque form's, which the load asks for the last cheque of
    // an empty table.
    EXPECT_EQ(textosMostrados(mensagens),
              QStringList{QStringLiteral("Não existe nenhum registo no ficheiro")});
    mensagens.mostradas.clear();

    // ---- an account in the account records ----
    escolhe(base, Menu::Tabelas, 0);
    auto* clientes = janelaDe<accounts::Clientes>(base, shellui::Janela::Clientes);
    ASSERT_NE(clientes, nullptr);
    auto& uc = clientes->controlos();
    uc.Novo->click();
    uc.Sigla->setText(QStringLiteral("BCP1"));
    uc.Nome->setText(QStringLiteral("Banco Comercial - Sede"));
    uc.NConta->setText(QStringLiteral("0033 0000 45123456789 05"));
    uc.Morada->setText(QStringLiteral("Praça D. João I, 28"));
    uc.Localidade->setText(QStringLiteral("Porto"));
    uc.Gravar->click();
    QApplication::processEvents();
    EXPECT_EQ(textosMostrados(mensagens), QStringList{});
    EXPECT_EQ(BaseDados.scalar(QStringLiteral("select count(*) from clientes where Sigla = ?"),
                               {QStringLiteral("BCP1")})
                  .toInt(),
              1);
    EXPECT_EQ(BaseDados
                  .scalar(QStringLiteral("select Nome from clientes where Sigla = ?"),
                          {QStringLiteral("BCP1")})
                  .toString()
                  .trimmed(),
              QStringLiteral("Banco Comercial - Sede"));

    // ---- the balance panel, to see the posting reach it ----
    escolhe(base, Menu::Janelas, 5);
    auto* painel = janelaDe<balances::SaldoUp>(base, shellui::Janela::SaldoUp);
    ASSERT_NE(painel, nullptr);

    // ---- the cheque ----
    escolhe(base, Menu::Janelas, 8);
    auto* f = janelaDe<entry::Talvex64>(base, shellui::Janela::Cheques);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Emissão de Cheques"));
    EXPECT_EQ(f->firma()->text().trimmed(), QStringLiteral("Oficina Exemplo, Lda."));
    // "Novo" starts a cheque and turns the button into "Gravar"
    EXPECT_EQ(f->manutencao()->text(), QStringLiteral("Novo"));
    f->manutencao()->click();
    QApplication::processEvents();
    EXPECT_EQ(f->manutencao()->text(), QStringLiteral("Gravar"));
    const int naLista = f->banco()->findText(QStringLiteral("BCP1"));
    ASSERT_GE(naLista, 0) << "the new account is missing from the cheque form's list";
    foca(f->banco());
    f->banco()->setCurrentIndex(naLista);
    emit f->banco()->activated(naLista);
    QApplication::processEvents();
    EXPECT_EQ(f->banco()->currentText(), QStringLiteral("BCP1"));
    EXPECT_EQ(f->ncheque()->text(), QStringLiteral(" 1"));

    foca(f->ordem());
    f->ordem()->setEditText(QStringLiteral("Maria Matos"));
    foca(f->quantia());
    QTest::keyClicks(f->quantia(), QStringLiteral("1250,75"));
    EXPECT_EQ(f->quantia()->text(), QStringLiteral("1250,75"));
    EXPECT_EQ(f->extenso()->text(),
              QStringLiteral("Mil e duzentos e cinquenta euros e setenta e cinco centimos"));
    foca(f->emissao());
    f->emissao()->selectAll();
    QTest::keyClicks(f->emissao(), QStringLiteral("Porto"));
    f->data()->setDate(QDate(2026, 12, 18));
    foca(f->ncheque());

    f->manutencao()->click();
    QApplication::processEvents();
    EXPECT_EQ(f->manutencao()->text(), QStringLiteral("Novo"));
    ASSERT_EQ(BaseDados.scalar(QStringLiteral("select count(*) from Tabela1")).toInt(), 1)
        << textosMostrados(mensagens).join(u'|').toStdString();
    EXPECT_EQ(BaseDados.scalar(QStringLiteral("select Banco || '/' || trim(ncheque) || '/' || "
                                              "quantia || '/' || trim(Ordem) from Tabela1"))
                  .toString(),
              QStringLiteral("BCP1/1/1250.75/Maria Matos"));

    // ---- printed through the printing dialog, posted to the account ----
    auto pdf = print::PainterPrinter::forPdf(pasta.filePath(QStringLiteral("cheque.pdf")));
    printing::servicosImpressao().impressora = [&pdf]() -> print::Printer& { return *pdf; };
    auto* imprimir = f->findChild<QToolButton*>(QStringLiteral("ImprimirCheques"));
    ASSERT_NE(imprimir, nullptr);
    escolheItem(imprimir, QStringLiteral("Um"));
    QPointer<printing::Impressao> d;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* i = qobject_cast<printing::Impressao*>(w); i && i->isVisible()) d = i;
    ASSERT_TRUE(d) << textosMostrados(mensagens).join(u'|').toStdString();
    d->ui.GravarCC->setChecked(true);
    d->ui.Imprimir->click();
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(d);
    ASSERT_EQ(pdf->pdfFiles().size(), 1);
    // The cheque is on paper at once, page break or not, with every item
    // readable where the generic layout puts it.
    EXPECT_FALSE(pdf->documentOpen());
    {
        const QString texto = textoPdf(pdf->pdfFiles().front());
        for (const char* parte : {"Maria Matos", "Porto", "Mil e duzentos e cinquenta euros"})
            EXPECT_TRUE(texto.contains(QString::fromUtf8(parte))) << texto.toStdString();
    }
    // The user is told where the file went.
    EXPECT_EQ(textosMostrados(mensagens),
              QStringList{QStringLiteral("O cheque foi impresso para o ficheiro\n") +
                          QDir::toNativeSeparators(pdf->pdfFiles().front())});
    mensagens.mostradas.clear();
    // The print that went out ticks the form's mark and the stored cheque's.
    EXPECT_TRUE(f->impresso()->isChecked());
    EXPECT_TRUE(BaseDados.scalar(QStringLiteral("select impresso from Tabela1")).toBool());
    escolheItem(f->manutencao(), QStringLiteral("Gravar"));
    EXPECT_TRUE(BaseDados.scalar(QStringLiteral("select impresso from Tabela1")).toBool());
    EXPECT_EQ(BaseDados.scalar(QStringLiteral("select count(*) from Tabela1")).toInt(), 1);

    // the movement row of the current account
    db::Recordset r = BaseDados.snapshot(QStringLiteral("select * from contas"));
    ASSERT_EQ(r.recordCount(), 1);
    EXPECT_EQ(r.textOr(QStringLiteral("Banco")), QStringLiteral("BCP1"));
    EXPECT_EQ(r.textOr(QStringLiteral("descrição")), QStringLiteral("Cheque Nº 1"));
    EXPECT_EQ(r.currency(QStringLiteral("débito")).ten_thousandths, 12507500);
    EXPECT_EQ(r.currency(QStringLiteral("Crédito")).ten_thousandths, 0);
    EXPECT_EQ(r.date(QStringLiteral("Date")), QDate(2026, 12, 18));
    EXPECT_EQ(r.textOr(QStringLiteral("teste")), QStringLiteral("BCP11"));
    // the balance panel, refreshed by the posting
    EXPECT_EQ(painel->caixaDebito()->text().trimmed(), QStringLiteral("1.250,75"));
    EXPECT_EQ(painel->caixaSaldo()->text().trimmed(), QStringLiteral("-1.250,75"));

    // ---- the movements window shows the debit ----
    escolhe(base, Menu::Tabelas, 1);
    auto* mov = janelaDe<accounts::ContasBancos>(base, shellui::Janela::ContasBancos);
    ASSERT_NE(mov, nullptr);
    auto& um = mov->controlos();
    // the window shows up to the working date; the cheque is dated after it
    EXPECT_EQ(um.TotaisD->text(), QStringLiteral("0,00"));
    um.DataY->setDate(QDate(2026, 12, 31));
    mov->visualizar();
    EXPECT_EQ(um.TotaisD->text(), QStringLiteral("1.250,75"));
    EXPECT_EQ(um.Saldo->text(), QStringLiteral("-1.250,75"));
    bool achou = false;
    for (int l = 0; l < um.Listagem->rowCount(); ++l)
        if (um.Listagem->item(l, 1) && um.Listagem->item(l, 1)->text() == QStringLiteral("Cheque Nº 1"))
            achou = true;
    EXPECT_TRUE(achou);

    // ---- the cheque list ----
    escolhe(base, Menu::Listagens, 0);
    auto* lista = janelaDe<lists::ListaCheque>(base, shellui::Janela::ListaCheque);
    ASSERT_NE(lista, nullptr);
    lista->ui.DataY->setDate(QDate(2026, 12, 31));
    QTest::mouseClick(lista->ui.Visualizar, Qt::LeftButton);
    EXPECT_EQ(lista->ui.SSPanel3->text(), QStringLiteral("Número de Cheques: 1"));
    EXPECT_TRUE(lista->ui.Informa->text().startsWith(QStringLiteral("Total Euros: 1.250,75")))
        << lista->ui.Informa->text().toStdString();
    ASSERT_GE(lista->ui.listagem->rowCount(), 1);
    ASSERT_NE(lista->ui.listagem->item(0, 0), nullptr);
    EXPECT_EQ(lista->ui.listagem->item(0, 0)->text().trimmed(), QStringLiteral("1"));
    EXPECT_EQ(lista->ui.listagem->item(0, 5)->text().trimmed(), QStringLiteral("1.250,75"));

    // ---- out ----
    EXPECT_EQ(textosMostrados(mensagens), QStringList{});
    escolhe(base, Menu::Ficheiro, 9);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(base);
    EXPECT_FALSE(BaseDados.isOpen());
    // closing the window is the end; the event loop quits on its own
    EXPECT_TRUE(terminos.empty());

    pdf.reset();
}

// Three cheques typed as a Portuguese writes amounts, on a machine without
// any printer: the third printed (the PDF route offered and taken) and
// posted, the first corrected, then "Novo". What the file holds afterwards
// is every amount as typed, one posting, and a new number after the highest.
TEST_F(UmCheque, ThreeChequesWithoutAPrinterThenACorrectionThenNovo) {
    if (!print::PainterPrinter::installedPrinters().isEmpty())
        GTEST_SKIP() << "this machine has a printer";
    QTemporaryDir casa;
    const QByteArray homeAntes = qgetenv("HOME");
    qputenv("HOME", casa.path().toLocal8Bit());
    quandoModal("talvex::shellui::Acesso", [&](QWidget* w) {
        auto* a = static_cast<shellui::Acesso*>(w);
        a->ui.Comando_1->click();
        if (a->isVisible()) a->ui.Comando_0->click();
    });
    QPointer<Base> base = shellui::Main();
    ASSERT_TRUE(base);
    BaseDados.execute(QStringLiteral("insert into clientes (Sigla, Nome) values ('BCP1', 'BCP')"));
    mensagens.mostradas.clear();
    escolhe(base, Menu::Janelas, 8);
    auto* f = janelaDe<entry::Talvex64>(base, shellui::Janela::Cheques);
    ASSERT_NE(f, nullptr);

    const char* const quantias[] = {"1.234,56", "0,07", "1 000 000,00"};
    const char* const mostradas[] = {"1.234,56", "0,07", "1.000.000,00"};
    for (int i = 0; i < 3; ++i) {
        f->manutencao()->click(); // Novo
        QApplication::processEvents();
        foca(f->banco());
        f->banco()->setEditText(QStringLiteral("BCP1"));
        foca(f->ordem());
        f->ordem()->setEditText(QStringLiteral("Fornecedor %1").arg(i + 1));
        foca(f->quantia());
        QTest::keyClicks(f->quantia(), QString::fromUtf8(quantias[i]));
        foca(f->emissao());
        // Rewritten on leaving the box; under a window system without a
        // window manager the box may not see the focus leave, so it is the
        // amount, not its writing, that is checked there.
        if (QGuiApplication::platformName() == QStringLiteral("offscreen"))
            EXPECT_EQ(f->quantia()->text(), QString::fromUtf8(mostradas[i]));
        EXPECT_EQ(LeQuantia(f->quantia()->text()), LeQuantia(QString::fromUtf8(mostradas[i])));
        EXPECT_EQ(f->ncheque()->text(), QStringLiteral(" %1").arg(i + 1));
        f->manutencao()->click(); // Gravar
        QApplication::processEvents();
        EXPECT_EQ(f->manutencao()->text(), QStringLiteral("Novo"));
    }
    EXPECT_EQ(textosMostrados(mensagens), QStringList{});

    // The third printed with the posting ticked: no printer, the PDF offered.
    auto* imprimir = f->findChild<QToolButton*>(QStringLiteral("ImprimirCheques"));
    ASSERT_NE(imprimir, nullptr);
    escolheItem(imprimir, QStringLiteral("Um"));
    QPointer<printing::Impressao> d;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* i = qobject_cast<printing::Impressao*>(w); i && i->isVisible()) d = i;
    ASSERT_TRUE(d);
    d->ui.GravarCC->setChecked(true);
    mensagens.respondeCom(Resposta::Sim);
    d->ui.Imprimir->click();
    QApplication::processEvents();
    const QStringList vistas = textosMostrados(mensagens);
    ASSERT_EQ(vistas.size(), 2) << vistas.join(u'|').toStdString();
    EXPECT_TRUE(vistas[0].contains(QStringLiteral("não tem nenhuma impressora")));
    EXPECT_TRUE(vistas[1].startsWith(QStringLiteral("O cheque foi impresso para o ficheiro\n")));
    const QString ficheiro = vistas[1].section(u'\n', 1);
    EXPECT_TRUE(textoPdf(ficheiro).contains(QStringLiteral("Um milhão de euros")))
        << ficheiro.toStdString();
    mensagens.mostradas.clear();
    escolheItem(f->manutencao(), QStringLiteral("Gravar")); // the printed mark

    // The first cheque corrected, then Novo.
    f->clicaFichPosic(1, true); // the first cheque's ribbon button
    QApplication::processEvents();
    ASSERT_EQ(f->ncheque()->text().trimmed(), QStringLiteral("1"));
    foca(f->quantia());
    f->quantia()->selectAll();
    QTest::keyClicks(f->quantia(), QStringLiteral("1.234,50"));
    foca(f->emissao());
    escolheItem(f->manutencao(), QStringLiteral("Gravar"));
    f->manutencao()->click(); // Novo
    QApplication::processEvents();
    EXPECT_EQ(f->ncheque()->text(), QStringLiteral(" 4"));
    EXPECT_EQ(textosMostrados(mensagens), QStringList{});

    // What the file holds.
    QStringList cheques;
    for (db::Recordset r = BaseDados.snapshot(QStringLiteral("select * from Tabela1 order by ID"));
         !r.eof(); r.moveNext())
        cheques << r.textOr(QStringLiteral("ncheque")).trimmed() + u'/' +
                       r.textOr(QStringLiteral("quantia")) + u'/' +
                       (r.yesNo(QStringLiteral("impresso")) ? u'S' : u'N') + u'/' +
                       r.textOr(QStringLiteral("extenso"));
    EXPECT_EQ(cheques,
              (QStringList{
                  QStringLiteral("1/1234.50/N/Mil e duzentos e trinta e quatro euros e cinquenta "
                                 "centimos"),
                  QStringLiteral("2/0.07/N/Sete centimos"),
                  QStringLiteral("3/1000000.00/S/Um milhão de euros")}));
    QStringList movimentos;
    for (db::Recordset r = BaseDados.snapshot(QStringLiteral("select * from contas")); !r.eof();
         r.moveNext())
        movimentos << r.textOr(QStringLiteral("descrição")) + u'/' +
                          r.currency(QStringLiteral("débito")).toString();
    EXPECT_EQ(movimentos, QStringList{QStringLiteral("Cheque Nº 3/1000000")});
    EXPECT_EQ(BaseDados.scalar(QStringLiteral("select trim(ultimoch) from clientes")).toString(),
              QStringLiteral("3"));
    std::cout << "[ holds    ] Tabela1: " << cheques.join(QStringLiteral(" | ")).toStdString()
              << "\n[ holds    ] contas: " << movimentos.join(QStringLiteral(" | ")).toStdString()
              << std::endl;

    escolhe(base, Menu::Ficheiro, 9);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    shellui::impressoraPrograma().clear();
    qputenv("HOME", homeAntes);
}

} // namespace
