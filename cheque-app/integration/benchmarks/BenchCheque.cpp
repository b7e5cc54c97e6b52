// The cheque program at office scale, timed as a user meets it: a program
// folder whose database holds 100,000 cheques and a busy month of 100,000
// movements of 20 accounts, all in the current month, beside a second set of
// 100,000 spread over the three years before it (written through the
// program's own database library), then each
// action driven through the real windows offscreen, from the click until
// the window has answered and painted; beside it, the same SQL run by the
// sqlite3 shell on the same file. Prints each action's median of three runs
// and the ratio, and fails (exit 1) when an action is over its bound: on-
// screen actions and saves 0.3 s and twice their SQL, the export 1 s, the
// printed cheque list 3 s. Run by scripts/bench-cheque.
//   talvex_cheque_bench SQLITE3 TALVEXJET [RUNS]
// With TALVEX_BENCH_ECRAS=DIR and a real display (xvfb-run, QT_QPA_PLATFORM
// xcb) it also saves the screen after each action into DIR and prints the
// month's trial balance into DIR/balancete.pdf.
#include "RegistoJanelas.h"

#include "Acesso.h"
#include "BalancoCL.h"
#include "Base.h"
#include "CliListExtratos.h"
#include "ContasBancos.h"
#include "EstadoAcesso.h"
#include "ExportaGrelhaExcel.h"
#include "Instalacao.h"
#include "ListaCheque.h"
#include "Mensagens.h"
#include "PastaDocumentos.h"
#include "Principal.h"
#include "Relogio.h"
#include "Talvex64.h"

#include "database/BaseDados.h"
#include "database/Esquema.h"
#include "print/PainterPrinter.h"
#include "talvex/printing/ServicosImpressao.h"
#include "talvex/runtime/Instalacao.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPointer>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <sys/resource.h>
#include <vector>

using namespace talvex;
using shellui::Base;
using shellui::Menu;

namespace {

// Spread over 20 accounts this gives each one cheques 1 to 5000, which is why the new cheques
// further down start at 5001.
constexpr int kCheques = 100000;
constexpr int kMovimentos = 100000;      // in the current month
constexpr int kMovimentosAntes = 100000; // over the three years before it
constexpr int kContas = 20;
constexpr int kBeneficiarios = 45; // about 2,200 cheques each
// The first day of the data. Cheque dates run from here to 30 December 2024, so none is later than
// kHoje.
const QDate kInicio(2022, 1, 1);
// The program is given this day as today, so the data and the results do not depend on when the
// benchmark runs.
const QDate kHoje(2024, 12, 31);
// The busy month: the trial balance and the statement cover it.
const QDate kMesDesde(kHoje.year(), kHoje.month(), 1), kMesAte = kHoje;
// One account's days that hold about 20 of its movements.
const QDate kVinteDesde(2023, 5, 1), kVinteAte(2023, 5, 4);
// Has to be one of the codes sigla makes: it is the account of every i whose remainder by 20 is 7.
const QString kConta = QStringLiteral("CONTA07");

// The number is padded to two digits, so 7 and 27 both give CONTA07 and the codes sort as text in
// the order of their numbers.
QString sigla(int i) {
    return QStringLiteral("CONTA%1").arg(i % kContas, 2, 10, QChar(u'0'));
}
QString beneficiario(int i) {
    return QStringLiteral("Beneficiário %1").arg(i % kBeneficiarios);
}
QDate dia(int i) {
    return kInicio.addDays(i % 1095);
}
QString iso(const QDate& d) {
    return d.toString(Qt::ISODate);
}

// The current month: every movement of the busy set falls in it.
QDate diaDoMes(int i) {
    // The remainder runs from 0 to 30, so the day is 1 to 31 and the date is valid for December.
    return QDate(kHoje.year(), kHoje.month(), 1 + i % kHoje.day());
}
// The divisor is the number of days before the month begins, so the last date possible is 30
// November and the two sets of movements do not overlap.
QDate diaAntes(int i) {
    return kInicio.addDays(i % kInicio.daysTo(QDate(kHoje.year(), kHoje.month(), 1)));
}

void enche(const QString& caminho) {
    db::Database d = db::Database::open(caminho);
    // One transaction holds all the inserts. Without it SQLite would commit each row by itself,
    // and filling the tables would take far longer.
    d.execute("BEGIN");
    for (int i = 0; i < kContas; ++i)
        d.execute("insert into clientes (Sigla, Nome) values (?, ?)",
                  {sigla(i), QStringLiteral("Conta número %1").arg(i)});
    // The payee comes from i / kContas, not from i: 20 and 45 share the factor 5, so with i each
    // payee would meet only 4 accounts instead of all 20. Payee 7 gets 111 numbers on 20 accounts,
    // 2,220 cheques. The amount is text with a point, for example "1234.34" for i = 1234.
    for (int i = 0; i < kCheques; ++i)
        d.execute("insert into Tabela1 (Banco, ncheque, Chave, Date, quantia, emissão, Ordem, "
                  "extenso, impresso) values (?, ?, ?, ?, ?, ?, ?, ?, ?)",
                  {sigla(i), QString::number(i / kContas + 1), QStringLiteral("K%1").arg(i % 97),
                   dia(i), QStringLiteral("%1.%2").arg(i % 5000).arg(i % 100, 2, 10, QChar(u'0')),
                   QStringLiteral("Lisboa"), beneficiario(i / kContas),
                   QStringLiteral("cento e vinte euros"), i % 3 == 0});
    // The first half of the loop fills the month and the second the years before. j starts again
    // at 0 for the second half, so both spread over accounts and days in the same way.
    for (int i = 0; i < kMovimentos + kMovimentosAntes; ++i) {
        const bool doMes = i < kMovimentos;
        const int j = doMes ? i : i - kMovimentos;
        // The day depends on j / kContas, so each account has movements on every day of its
        // period. The debit is in ten-thousandths: j = 12 gives 122500, which is 12.25. The last
        // column uses i, not j, so its values do not repeat between the two sets.
        d.execute("insert into contas (Banco, Date, descrição, débito, Crédito, pica, teste) "
                  "values (?, ?, ?, ?, ?, ?, ?)",
                  {sigla(j), doMes ? diaDoMes(j / kContas) : diaAntes(j / kContas),
                   QStringLiteral("Movimento Nº %1").arg(i),
                   QVariant::fromValue(db::Currency::fromTenThousandths((j % 5000) * 10000 + 2500)),
                   QVariant::fromValue(db::Currency::fromUnits(j % 7 == 0 ? 300 : 0)), j % 2 == 0,
                   sigla(j) + QString::number(i / kContas + 1)});
    }
    // Each account's last cheque number has to match the cheques just written, as the entry window
    // proposes a number from it.
    for (int i = 0; i < kContas; ++i)
        d.execute("update clientes set ultimoch = ? where Sigla = ?",
                  {QString::number(kCheques / kContas), sigla(i)});
    d.execute("COMMIT");
    d.close();
}

// Takes a copy, so the caller's order is kept. The list must not be empty; with an even count the
// upper of the two middle values is taken, the third smallest of four.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Lets the windows answer: posted events, deferred deletions, painting.
void answer(QWidget* w) {
    QApplication::processEvents();
    // processEvents does not carry out deletions deferred at this level, so they are sent
    // explicitly. Otherwise a closed window would linger into the next action.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // grab paints the whole top window at once, so painting is part of the time even with no
    // screen. Callers pass null when the window has just been closed.
    if (w) w->window()->grab();
}

// Has to be called before the step that opens the modal window, since that step does not return
// until the window closes. The timer keeps running inside the window's own event loop and looks
// every millisecond for a window of this class. The class name is kept as a pointer, so it should
// be a literal.
void quandoModal(const char* classe, std::function<void(QWidget*)> accao) {
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [=] {
        QWidget* w = QApplication::activeModalWidget();
        if (w && w->inherits(classe)) {
            // The timer is stopped before the action runs, because the action may start another
            // event loop in which it would fire again.
            timer->stop();
            timer->deleteLater();
            accao(w);
        }
    });
    timer->start(1);
}

// Uses the window if it is already open, otherwise opens it through the menu as a user would. The
// result is null when no window of type T came up.
template <class T> T* janela(Base* base, Menu m, int posicao, shellui::Janela j) {
    if (auto* w = dynamic_cast<T*>(base->janelaAberta(j))) return w;
    base->accao(m, posicao)->trigger();
    QApplication::processEvents();
    return dynamic_cast<T*>(base->janelaAberta(j));
}

// What an action is held to.
enum class Limite {
    Ecra,    // on screen or a save: 0.3 s and at most twice its SQL
    Exporta, // a spreadsheet export: 1 s
    Imprime, // the printed cheque list: 3 s
};

struct Accao {
    const char* nome;
    std::function<void()> prepara; // not timed
    std::function<void()> corre;   // timed
    QString sql;                   // the same work in the sqlite3 shell
    // The part of corre() that is the action, when it is not all of it.
    std::function<double()> parte = {};
    Limite limite = Limite::Ecra;
    // Medians in seconds. The program's are filled in while it runs, the shell's only after it has
    // closed.
    double programa = 0, shell = 0;
    double cpuPrograma = 0, cpuShell = 0; // processor time, the same medians
};

// Processor time of this thread, and of the children waited for.
double cpuFio() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}
// Only children that have ended and been waited for are counted, so a reading is good only after
// corre has returned.
double cpuFilhos() {
    rusage u{};
    getrusage(RUSAGE_CHILDREN, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// Runs the sqlite3 shell as a child process to get the time that the SQL alone needs.
class Banco {
  public:
    Banco(QString sqlite3, QString extensao)
        : sqlite3_(std::move(sqlite3)), ext_(std::move(extensao)) {}

    // Wall time of the shell running `sql` on `ficheiro`, less its start.
    // Also the processor time the same way, into `cpu`.
    double tempo(const QString& ficheiro, const QString& sql, int corridas, double& cpu) {
        std::vector<double> com, sem, cpuCom, cpuSem;
        // Each round runs the shell once with no SQL and once with it. Taking turns lets a change
        // in the machine's load fall on both series.
        for (int i = 0; i < corridas; ++i) {
            double c0 = cpuFilhos();
            sem.push_back(corre(ficheiro, QString()));
            // One reading serves as the end of the empty run and the start of the full one.
            double c1 = cpuFilhos();
            cpuSem.push_back(c1 - c0);
            com.push_back(corre(ficheiro, sql));
            cpuCom.push_back(cpuFilhos() - c1);
        }
        // For very short SQL the noise can make the empty run the slower one, say 0.012 s against
        // 0.010 s; the difference is then taken as 0, not as a negative time.
        cpu = std::max(0.0, median(cpuCom) - median(cpuSem));
        return std::max(0.0, median(com) - median(sem));
    }

  private:
    double corre(const QString& ficheiro, const QString& sql) {
        QProcess p;
        p.setStandardOutputFile(QProcess::nullDevice());
        QElapsedTimer t;
        // The clock starts before the process does, so the figure includes its start and the
        // loading of the extension. tempo takes both off again through the empty run.
        t.start();
        p.start(sqlite3_, {ficheiro});
        p.waitForStarted();
        // The rows are discarded, but the shell still reads and formats each one, so the whole
        // query is timed. The extension is loaded in the empty run too.
        p.write((QStringLiteral(".load ") + ext_ + QStringLiteral("\n.output /dev/null\n") + sql +
                 u'\n')
                    .toUtf8());
        // The end of input is what makes the shell finish. Without it the wait below, which has no
        // time limit, would not end.
        p.closeWriteChannel();
        p.waitForFinished(-1);
        const double s = double(t.nsecsElapsed()) / 1e9;
        // A failed statement would give a short and meaningless time, so the whole benchmark stops
        // instead.
        if (p.exitCode() != 0) {
            std::fprintf(stderr, "sqlite3 failed on: %s\n%s\n", qPrintable(sql),
                         p.readAllStandardError().constData());
            std::exit(1);
        }
        return s;
    }
    QString sqlite3_, ext_;
};

} // namespace

// Builds the folder and the database, lists the actions, times them in the program, closes it,
// times the SQL and prints the table. The order of the list matters, as actions share windows and
// data. Returns 0 within bounds, 1 for an action over its bound or a failed preparation, and 2 for
// wrong arguments.
int main(int argc, char** argv) {
    // Qt reads this when QApplication is created, so it has to be set before. A value that is
    // already there is kept, which is how a real display can be used.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    const QString ecras = qEnvironmentVariable("TALVEX_BENCH_ECRAS");
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s SQLITE3 TALVEXJET [RUNS]\n", argv[0]);
        return 2;
    }
    // At least one run, also for 0 or a text that is not a number, because median needs a value.
    const int corridas = argc > 3 ? std::max(1, std::atoi(argv[3])) : 3;
    QApplication app(argc, argv);
    // The start-up actions close the main window between runs, and the application must outlive
    // that.
    QApplication::setQuitOnLastWindowClosed(false);

    QTemporaryDir pasta;
    const QString mdb = QDir(pasta.path()).filePath(NomeBaseDados);
    QElapsedTimer relogioEnche;
    relogioEnche.start();
    CriaBaseDados(mdb);
    QString erro;
    const auto inst = LeInstalacao({}, &erro);
    // The conditions stop at the first failure, so erro holds the message of the step that failed.
    if (!inst || !PreparaPastaPrograma(QDir(pasta.path()), *inst, &erro) ||
        !shellui::PreparaInstalacao(pasta.path(), QStringLiteral("Oficina Exemplo, Lda."),
                                    std::nullopt, &erro)) {
        std::fprintf(stderr, "folder: %s\n", qPrintable(erro));
        return 1;
    }
    // The filling opens and closes its own connection, so it is finished before any window of the
    // program reads the file.
    enche(mdb);
    std::printf("database: %d cheques, %d movements in the month and %d over the years "
                "before, %d accounts, written in %.1f s\n",
                kCheques, kMovimentos, kMovimentosAntes, kContas,
                double(relogioEnche.elapsed()) / 1000);
    std::fflush(stdout);

    QDir::setCurrent(pasta.path());
    Servicos().pasta = pasta.path();
    Servicos().terminaPrograma = [](int codigo) { std::exit(codigo); };
    app::registaJanelasPrograma();
    // Keeps the messages the program would show, so none waits for an answer. They are read after
    // each action's runs.
    shellui::MensagensGuiao mensagens;
    shellui::RelogioFixo hoje{kHoje};

    // The start-up's moments on one clock: the splash gone (it stays its
    // fixed six ticks of 300 ms), the log-in window painted, its OK
    // clicked, the main window painted.
    QElapsedTimer relogio;
    // The moments fall inside nested event loops and callbacks, so they are kept as readings of
    // one running clock and subtracted afterwards.
    relogio.start();
    double fimApresentacao = 0, acessoPintado = 0, clique = 0, basePintada = 0;
    auto agora = [&] { return double(relogio.nsecsElapsed()) / 1e9; };
    QPointer<Base> base;
    // Both watchers are set before Main is called, because Main stays inside the modal windows
    // until the log-in is accepted.
    auto entra = [&] {
        quandoModal("talvex::shellui::Apresentacao", [&](QWidget* w) {
            // Only the end of the splash is noted; it is left to close by itself.
            QObject::connect(static_cast<QDialog*>(w), &QDialog::finished,
                             [&] { fimApresentacao = agora(); });
        });
        quandoModal("talvex::shellui::Acesso", [&](QWidget* w) {
            w->grab();
            // The time is taken after the grab, so the painting of the log-in window is included,
            // and the click is timed separately, just before it happens.
            acessoPintado = agora();
            clique = agora();
            static_cast<shellui::Acesso*>(w)->ui.Comando_1->click();
        });
        // base is a QPointer, so it turns null when the window is deleted; sai and the first list
        // action rely on that.
        base = shellui::Main();
        answer(base);
        basePintada = agora();
    };
    // Without a main window there is nothing to leave, so this may be called at any time. The
    // deferred deletions run at once, so that the next start does not meet the old window.
    auto sai = [&] {
        if (!base) return;
        base->accao(Menu::Ficheiro, 9)->trigger();
        answer(nullptr);
    };

    // This text and periodoTodo already hold both ends and the "and", because they go in right
    // after "between" in the SQL.
    const QString todasContas = QStringLiteral("'CONTA00' and 'CONTA19'");
    // Far wider than the data, so the date condition is evaluated but no row is left out.
    const QString periodoTodo =
        QStringLiteral("'%1' and '%2'").arg(iso(QDate(2000, 1, 1)), iso(QDate(2030, 12, 31)));
    std::vector<Accao> accoes;

    // Each run starts from a closed program. The wall time comes from the moments noted by entra,
    // so the fixed wait of the splash is not charged to the program.
    accoes.push_back({"start-up: splash gone to log-in window painted", sai, entra,
                      QStringLiteral("select * from Tabelas order by item; select * from Clientes; "
                                     "select * from moradas; select * from contas; select * from "
                                     "tabela1;"),
                      [&] { return acessoPintado - fimApresentacao; }});
    // Runs the same start as the action before, but measures another stretch of it: from the OK to
    // the painted main window.
    accoes.push_back({"log-in: OK to main window painted", sai, entra,
                      QStringLiteral("select * from Tabela1 order by date, ID;"),
                      [&] { return basePintada - clique; }});

    auto lista = [&](const QString& ordem) {
        auto* l =
            janela<lists::ListaCheque>(base, Menu::Listagens, 0, shellui::Janela::ListaCheque);
        // Each field is set on every call, because the window may still hold the filter of an
        // earlier action. An empty order text means all payees.
        l->ui.DataX->setDate(QDate(2000, 1, 1));
        l->ui.DataY->setDate(QDate(2030, 12, 31));
        l->ui.OrdemX->setText(ordem);
        return l;
    };
    // Shared by the list actions: prepara sets it and corre uses it. The lambdas refer to this
    // variable, so it has to stay alive until the last action has run.
    lists::ListaCheque* l = nullptr;
    accoes.push_back({"cheque list \"Visualizar\", all rows",
                      [&] {
                          if (!base) entra();
                          l = lista(QString());
                      },
                      [&] {
                          QTest::mouseClick(l->ui.Visualizar, Qt::LeftButton);
                          answer(l);
                      },
                      QStringLiteral("select * from Tabela1 where Banco between %1 and Date "
                                     "between %2 order by Date;")
                          .arg(todasContas, periodoTodo)});
    // The same window and click as before, but filtered to one payee: 2,220 of the 100,000
    // cheques.
    accoes.push_back({"find by payee (2,200 rows)", [&] { l = lista(beneficiario(7)); },
                      [&] {
                          QTest::mouseClick(l->ui.Visualizar, Qt::LeftButton);
                          answer(l);
                      },
                      QStringLiteral("select * from Tabela1 where Banco between %1 and Ordem "
                                     "like '%2' and Date between %3 order by Date;")
                          .arg(todasContas, beneficiario(7), periodoTodo)});
    // The PDF printer as the program makes it, its files in the bench's folder.
    const QString pastaPdf = QDir(pasta.path()).filePath(QStringLiteral("impressos"));
    QDir().mkpath(pastaPdf);
    // Replaces the way the program obtains a printer, so that printing needs no dialog and no
    // device. Each file is named from the title of what is printed.
    printing::servicosImpressao().criaImpressora = [pastaPdf](const QString&) {
        return std::unique_ptr<print::Printer>(
            print::PainterPrinter::forPdfFiles([pastaPdf](const QString& titulo) {
                return shellui::ficheiroNovoEm(pastaPdf, titulo, QStringLiteral("pdf"));
            }));
    };
    // This count and the list of files are for the report at the end; the number of files is also
    // part of the bound for printing.
    int linhasLista = 0;
    QStringList pdfs;
    accoes.push_back({"print the cheque list (all rows) to PDF",
                      [&] {
                          l = lista(QString());
                          // The list is filled before the clock starts, so only the printing is
                          // timed.
                          QTest::mouseClick(l->ui.Visualizar, Qt::LeftButton);
                          answer(l);
                          linhasLista = l->ui.listagem->rowCount();
                          // Files of the previous run are removed. Otherwise three runs would
                          // leave several files, and the check for exactly one would fail.
                          for (const QString& f : QDir(pastaPdf).entryList(QDir::Files))
                              QFile::remove(QDir(pastaPdf).filePath(f));
                      },
                      [&] {
                          l->imprime();
                          answer(l);
                          pdfs = QDir(pastaPdf).entryList(QDir::Files);
                      },
                      QStringLiteral("select * from Tabela1 where Banco between %1 and Date "
                                     "between %2 order by Date;")
                          .arg(todasContas, periodoTodo),
                      {},
                      Limite::Imprime});

    accounts::ContasBancos* mov = nullptr;
    int linhasConta = 0;
    // Closes the movements window if there is one, so that the next opening is built from nothing.
    auto fechaMovimentos = [&] {
        if (auto* m = accounts::ContasBancos::instancia(false)) {
            m->sair();
            answer(nullptr);
        }
    };
    // No cheque in the data is later than kHoje, so this query returns no rows, but its search is
    // still part of the work.
    const QString notaPreDatados =
        QStringLiteral("select * from Tabela1 where date > '%1' and impresso = 1;").arg(iso(kHoje));
    // The movements before the month are read first, then those of the month itself. The same text
    // serves the opening and the saving of the grid.
    const QString vistaMes =
        QStringLiteral("select * from contas where Date < '%1'; select * from contas "
                       "where Date between '%1' and '%2' order by Date, ID; ")
            .arg(iso(QDate(kHoje.year(), kHoje.month(), 1)), iso(kHoje)) +
        notaPreDatados;
    accoes.push_back({"open the movements window (all)", fechaMovimentos,
                      [&] {
                          mov = janela<accounts::ContasBancos>(base, Menu::Tabelas, 1,
                                                               shellui::Janela::ContasBancos);
                          answer(mov);
                      },
                      vistaMes});
    // One line of the month's grid changed, then the whole grid saved.
    int linhaMudada = 0;
    accoes.push_back(
        {"save the month's grid after changing one line",
         [&] {
             mov = janela<accounts::ContasBancos>(base, Menu::Tabelas, 1,
                                                  shellui::Janela::ContasBancos);
             answer(mov);
             // A user with every right, the one who keeps the accounts.
             PermissoesUtilizador = QString(10, u'1');
             // Grid data starts at row 2. Three runs take rows 2, 11 and 20, and the remainder by
             // 7 keeps the row at 56 or below however many runs there are.
             const int r = 2 + (linhaMudada++ % 7) * 9;
             mov->clicaGrelha(r, 1);
             mov->controlos().Designacao_mov->setText(
                 QStringLiteral("Movimento mudado %1").arg(linhaMudada));
             mov->clicaLinha();
             answer(mov);
         },
         [&] {
             // The edit was made during the preparation, so the time covers the saving and the
             // window's answer only.
             mov->gravar();
             answer(mov);
         },
         QStringLiteral("BEGIN IMMEDIATE; update contas set descrição = 'x' where ID = "
                        "(select min(ID) from contas where Date >= '%1'); COMMIT; ")
                 .arg(iso(QDate(kHoje.year(), kHoje.month(), 1))) +
             vistaMes});
    const QString pastaFolhas = QDir(pasta.path()).filePath(QStringLiteral("folhas"));
    QDir().mkpath(pastaFolhas);
    reports::instalaPastaFolhas(pastaFolhas);
    // The function that would open the finished sheet just reports success, so no spreadsheet
    // program is started or timed.
    reports::instalaAbreFolha([](const QString&) { return true; });
    // The dot commands need lines of their own in the shell, hence the newlines in this text. CSV
    // output stands in for the work of writing a sheet.
    accoes.push_back({"export the month's movements to .xlsx",
                      [&] {
                          mov = janela<accounts::ContasBancos>(base, Menu::Tabelas, 1,
                                                               shellui::Janela::ContasBancos);
                          answer(mov);
                      },
                      [&] {
                          mov->excel();
                          answer(mov);
                      },
                      QStringLiteral(".mode csv\n.headers on\nselect * from contas where Date "
                                     "between '%1' and '%2' order by Date, ID;")
                          .arg(iso(QDate(kHoje.year(), kHoje.month(), 1)), iso(kHoje)),
                      {},
                      Limite::Exporta});
    // Only fills in the fields. The lines are fetched by saiBanco, which is what a user sets off
    // by leaving the account field.
    auto umaConta = [&] {
        mov = janela<accounts::ContasBancos>(base, Menu::Tabelas, 1, shellui::Janela::ContasBancos);
        auto& u = mov->controlos();
        u.Banco->setEditText(kConta);
        u.DataX->setDate(kVinteDesde);
        u.DataY->setDate(kVinteAte);
    };
    accoes.push_back({"view one account of 20 lines", umaConta,
                      [&] {
                          mov->saiBanco();
                          answer(mov);
                      },
                      QStringLiteral("select * from clientes where Sigla = '%1'; select * from "
                                     "contas where Banco = '%1' and Date < '%2'; select * from "
                                     "contas where Banco = '%1' and Date between '%2' and '%3' "
                                     "order by Date, ID; ")
                              .arg(kConta, iso(kVinteDesde), iso(kVinteAte)) +
                          notaPreDatados});
    accoes.push_back({"save a 20-line movements grid, until the window answers",
                      [&] {
                          umaConta();
                          mov->saiBanco();
                          answer(mov);
                      },
                      [&] {
                          mov->gravar();
                          answer(mov);
                          // The first data row is 2, so the next free row less 2 is the number of
                          // lines: 22 gives 20.
                          linhasConta = mov->extracto().proximaLinha - 2;
                      },
                      QString()});
    entry::Talvex64* f = nullptr;
    // Grows by one with each run, so that each cheque gets a number not yet used: 5001, 5002 and
    // so on.
    int numero = kCheques / kContas + 1;
    accoes.push_back({"save a cheque on a free number, until the window answers",
                      [&] {
                          fechaMovimentos();
                          f = janela<entry::Talvex64>(base, Menu::Janelas, 8,
                                                      shellui::Janela::Cheques);
                          // The first click on this button starts the entry, in the preparation;
                          // the second, in the timed part, saves it.
                          f->manutencao()->click();
                          answer(f);
                          const int i = f->banco()->findText(kConta);
                          f->banco()->setCurrentIndex(i);
                          // Setting the index from code does not send activated, so it is sent by
                          // hand; the window would otherwise not react to the choice of account.
                          emit f->banco()->activated(i);
                          // The account proposes its last number, a posted cheque: the new
                          // number goes in before the field can lose focus and report it.
                          f->ncheque()->setText(QString::number(numero++));
                          f->ordem()->setEditText(QStringLiteral("Maria Matos"));
                          f->quantia()->setFocus();
                          QTest::keyClicks(f->quantia(), QStringLiteral("1250,75"));
                          // Moving the focus makes the amount field handle its new text now,
                          // before the clock starts.
                          f->ncheque()->setFocus();
                          answer(f);
                      },
                      [&] {
                          f->manutencao()->click();
                          answer(f);
                      },
                      QString()});
    reports::BalancoCL* bal = nullptr;
    accoes.push_back({"trial balance of a month",
                      [&] {
                          // A new window for each run, so none finds the result of the run before.
                          // Deleting null in the first run does nothing.
                          delete bal;
                          bal = new reports::BalancoCL;
                          bal->show();
                          bal->controlos().DataX->setDate(kMesDesde);
                          bal->controlos().DataY->setDate(kMesAte);
                          answer(bal);
                      },
                      [&] {
                          bal->visualizar();
                          answer(bal);
                      },
                      QString()});
    reports::CliListExtratos* ext = nullptr;
    accoes.push_back({"statement of one account for a month",
                      [&] {
                          delete bal;
                          // This preparation runs several times, so the pointer has to be cleared,
                          // or the second run would delete the same window again.
                          bal = nullptr;
                          delete ext;
                          ext = new reports::CliListExtratos;
                          ext->show();
                          auto& u = ext->controlos();
                          u.ClienteX->setText(kConta);
                          u.ClienteY->setText(kConta);
                          u.DataX->setDate(kMesDesde);
                          u.DataY->setDate(kMesAte);
                          answer(ext);
                      },
                      [&] {
                          ext->visualizar();
                          answer(ext);
                      },
                      QStringLiteral("select * from clientes where Sigla >= '%1' and Sigla <= '%1' "
                                     "order by Sigla; select * from contas where Banco = '%1' and "
                                     "Date < '%2'; select * from contas where Banco = '%1' and "
                                     "Date >= '%2' and Date <= '%3' order by Date, Banco;")
                          .arg(kConta, iso(kMesDesde), iso(kMesAte))});

    // Finds an action by its full name and returns it for changing. It has to be used before the
    // list is filtered, since a name that is gone ends the program.
    auto accao = [&](const char* nome) -> Accao& {
        for (Accao& a : accoes)
            if (QByteArray(a.nome) == nome) return a;
        std::fprintf(stderr, "no action %s\n", nome);
        std::exit(2);
    };
    // The SQL of the writes and the trial balance, spelt out.
    {
        QString grelha = QStringLiteral("BEGIN IMMEDIATE; ");
        db::Database d = db::Database::open(mdb);
        // The IDs are read from the database just filled, in the order in which the window lists
        // them.
        db::Recordset r = d.snapshot(
            "select ID from contas where Banco = ? and Date between ? and ? order by Date, ID",
            {kConta, kVinteDesde, kVinteAte});
        // Each column is set to its own value, so the shell does 20 real updates in one
        // transaction and leaves the data as it was.
        for (; !r.eof(); r.moveNext())
            grelha +=
                QStringLiteral("update contas set Date = Date, descrição = descrição, "
                               "débito = débito, Crédito = Crédito, pica = pica where ID = %1; ")
                    .arg(r.value("ID").toLongLong());
        grelha += QStringLiteral("COMMIT;");
        accao("save a 20-line movements grid, until the window answers").sql = grelha;
        // The rollback lets the same number be inserted in every run without piling up rows. The
        // rows the program itself saved remain.
        accao("save a cheque on a free number, until the window answers").sql = QStringLiteral(
            "BEGIN IMMEDIATE; select Sigla from clientes where Sigla = 'CONTA07'; insert into "
            "Tabela1 (Banco, ncheque, Date, quantia, emissão, Ordem, extenso, impresso) values "
            "('CONTA07', '99999', '2024-12-31', '1250.75', 'Lisboa', 'Maria Matos', 'mil', 0); "
            "update clientes set ultimoch = '99999' where Sigla = 'CONTA07'; ROLLBACK;");
        QString balancete = QStringLiteral("select * from clientes where Sigla >= '0' and Sigla "
                                           "<= 'zzzzzzzzzzzzz' order by Sigla; ");
        // Two queries per account, the movements before the month and those in it: 40 for the 20
        // accounts, after the one that lists them.
        for (int i = 0; i < kContas; ++i)
            balancete += QStringLiteral("select * from contas where Banco = '%1' and Date < '%2'; "
                                        "select * from contas where Banco = '%1' and Date >= '%2' "
                                        "and Date <= '%3'; ")
                             .arg(sigla(i), iso(kMesDesde), iso(kMesAte));
        accao("trial balance of a month").sql = balancete;
        d.close();
    }

    // The program is opened once before the loop, because a filtered run may leave out the
    // start-up actions and the others need the main window.
    entra();
    Banco shell(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]));
    // TALVEX_BENCH_SO=TEXT times only the actions whose name holds TEXT.
    const QString so = qEnvironmentVariable("TALVEX_BENCH_SO");
    if (!so.isEmpty())
        accoes.erase(
            std::remove_if(accoes.begin(), accoes.end(),
                           [&](const Accao& a) { return !QString::fromUtf8(a.nome).contains(so); }),
            accoes.end());
    for (Accao& a : accoes) {
        std::vector<double> t, cpu;
        for (int i = 0; i < corridas; ++i) {
            a.prepara();
            // The clock is created after the preparation, so none of that is counted.
            QElapsedTimer c;
            c.start();
            const double cpu0 = cpuFio();
            a.corre();
            cpu.push_back(cpuFio() - cpu0);
            // When an action has its own part, that replaces the wall time, while the processor
            // time still covers the whole of corre.
            t.push_back(a.parte ? a.parte() : double(c.nsecsElapsed()) / 1e9);
        }
        a.programa = median(t);
        a.cpuPrograma = median(cpu);
        // A message does not make the benchmark fail, but it hints that the action took another
        // path than the one meant. The list is emptied so that the next action is not blamed for
        // it.
        if (!mensagens.mostradas.empty()) {
            std::fprintf(stderr, "%s: the program said \"%s\"\n", a.nome,
                         qPrintable(mensagens.mostradas.back().texto));
            mensagens.mostradas.clear();
        }
        // Progress goes to the error stream, which leaves the standard output to the report.
        std::fprintf(stderr, "%s: %.3f s\n", a.nome, a.programa);
        if (!ecras.isEmpty()) {
            // Static, so the numbering goes on from action to action: 01.png, 02.png and so on.
            static int n = 0;
            answer(base);
            QGuiApplication::primaryScreen()->grabWindow(0).save(
                QDir(ecras).filePath(QStringLiteral("%1.png").arg(++n, 2, 10, QChar(u'0'))));
            if (QByteArray(a.nome) == "trial balance of a month") {
                const QString pdf = QDir(ecras).filePath(QStringLiteral("balancete.pdf"));
                // Comes after the timing of this action. The new printer stays in place for the
                // rest of the run, so printing that is to be counted has to come earlier in the
                // list.
                printing::servicosImpressao().criaImpressora = [pdf](const QString&) {
                    return std::unique_ptr<print::Printer>(print::PainterPrinter::forPdf(pdf));
                };
                bal->imprimir();
            }
        }
    }
    std::printf("one account's view shows %d lines\n", linhasConta);
    std::printf("the cheque list printed %d grid rows into %lld PDF file(s)\n", linhasLista,
                static_cast<long long>(pdfs.size()));
    {
        // The cheques saved on free numbers are in the file.
        db::Database d = db::Database::open(mdb);
        // With the default three runs the new numbers are 5001 to 5003, so 3 is expected here when
        // the saving action was among those timed.
        std::printf("cheques saved on free numbers: %lld\n",
                    d.scalar("select count(*) from Tabela1 where Banco = ? and ncheque > ? and "
                             "Ordem = 'Maria Matos'",
                             {kConta, QString::number(kCheques / kContas)})
                        .toLongLong());
        d.close();
    }
    // The main window is closed first, so that the program does not compete with the shell for the
    // file.
    sai();
    // The shell after the program, on the file as the program left it.
    for (Accao& a : accoes)
        a.shell = shell.tempo(mdb, a.sql, corridas, a.cpuShell);

    // Processor times beside: on a loaded machine the wall times wait for
    // the cores. The start-up's and the log-in's cover the whole start.
    double carga[3] = {};
    // A result below 1 means no figure was obtained; the table is then headed by -1.0, which
    // cannot be taken for a real load.
    if (getloadavg(carga, 3) < 1) carga[0] = -1;
    std::printf("\nload average %.1f\n", carga[0]);
    std::printf("\n| action | program | same SQL | ratio | bound | program processor | "
                "SQL processor |\n|---|---|---|---|---|---|---|\n");
    bool dentro = true;
    for (const Accao& a : accoes) {
        // Below this the shell's figure is mostly its own noise: the ratio
        // bound holds where the SQL has real work to do.
        constexpr double kPisoRazao = 0.05;
        // The shell's time can be exactly 0 after the subtraction in tempo; the ratio is then
        // shown as 0 instead of dividing by it.
        const double razao = a.shell > 0 ? a.programa / a.shell : 0.0;
        QString limite;
        bool ok = true;
        switch (a.limite) {
        case Limite::Ecra:
            limite = QStringLiteral("0.3 s, 2x");
            // With the SQL at 0.10 s the program may take 0.20 s. With the SQL at 0.04 s the ratio
            // is not held against it, and 0.12 s passes although it is three times as long.
            ok = a.programa <= 0.3 && (a.shell < kPisoRazao || razao <= 2.0);
            break;
        case Limite::Exporta:
            limite = QStringLiteral("1 s");
            ok = a.programa <= 1.0;
            break;
        case Limite::Imprime:
            limite = QStringLiteral("3 s");
            // The time alone is not enough: the last run also has to leave exactly one PDF, so
            // printing nothing quickly does not pass.
            ok = a.programa <= 3.0 && pdfs.size() == 1;
            break;
        }
        // One action over its bound decides the exit code, but the loop goes on so that the table
        // shows them all.
        dentro = dentro && ok;
        std::printf("| %s | %.3f s | %.3f s | %.1f | %s%s | %.3f s | %.3f s |\n", a.nome,
                    a.programa, a.shell, razao, qPrintable(limite), ok ? "" : " OVER",
                    a.cpuPrograma, a.cpuShell);
    }
    // The window has to go while the application object still exists. The pointer is null if the
    // statement was not among the actions run.
    delete ext;
    if (!dentro) std::printf("\nsome action is over its bound\n");
    return dentro ? 0 : 1;
}
