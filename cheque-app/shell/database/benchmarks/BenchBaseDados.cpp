// Database work of the cheque program at 100,000 cheques and 100,000
// movements: filling the tables, AbreBaseDados 2 (the five snapshots),
// the cheque selection by account and dates, and the search of the
// whole cheque table that follows every cheque save.
#include "database/BaseDados.h"
#include "database/Esquema.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace talvex;

namespace {

constexpr int kCheques = 100000;
constexpr int kMovimentos = 100000;
// 100,000 cheques over 20 accounts give each account 5,000, numbered 1 to 5000.
constexpr int kContas = 20;

// The account repeats every kContas rows, padded to two digits: sigla(27) is "CONTA07".
QString sigla(int i) {
    return QStringLiteral("CONTA%1").arg(i % kContas, 2, 10, QChar(u'0'));
}
// Offsets run from 0 to 1094, so the dates go from 2022-01-01 to 2024-12-30 and then start again.
QDate dia(int i) {
    return QDate(2022, 1, 1).addDays(i % 1095);
}

void enche(const QString& caminho) {
    db::Database d = db::Database::open(caminho);
    // One transaction holds all the inserts; without it SQLite would commit each row by itself,
    // and the filling would mostly time those commits.
    d.execute("BEGIN");
    for (int i = 0; i < kContas; ++i)
        d.execute("insert into clientes (Sigla, Nome) values (?, ?)",
                  {sigla(i), QStringLiteral("Conta número %1").arg(i)});
    // Account and number together are unique for each i: row 27 is CONTA07, cheque 2, with the
    // amount as text, "27,27".
    for (int i = 0; i < kCheques; ++i)
        d.execute("insert into Tabela1 (Banco, ncheque, Chave, Date, quantia, emissão, Ordem, "
                  "extenso, impresso) values (?, ?, ?, ?, ?, ?, ?, ?, ?)",
                  {sigla(i), QString::number(i / kContas + 1), QStringLiteral("K%1").arg(i % 97),
                   dia(i), QStringLiteral("%1,%2").arg(i % 5000).arg(i % 100, 2, 10, QChar(u'0')),
                   QStringLiteral("Lisboa"), QStringLiteral("Beneficiário %1").arg(i % 500),
                   QStringLiteral("cento e vinte euros"), i % 3 == 0});
    // Amounts here are ten-thousandths: i = 3 gives 32500, that is 3.25. The last column joins
    // account and cheque number, "CONTA072" for i = 27, matching cheque i.
    for (int i = 0; i < kMovimentos; ++i)
        d.execute("insert into contas (Banco, Date, descrição, débito, Crédito, pica, teste) "
                  "values (?, ?, ?, ?, ?, ?, ?)",
                  {sigla(i), dia(i), QStringLiteral("Cheque Nº %1").arg(i),
                   QVariant::fromValue(db::Currency::fromTenThousandths((i % 5000) * 10000 + 2500)),
                   QVariant::fromValue(db::Currency{}), i % 2 == 0,
                   sigla(i) + QString::number(i / kContas + 1)});
    d.execute("COMMIT");
    d.close();
}

struct Pasta {
    QTemporaryDir dir;
    Pasta() {
        CriaBaseDados(dir.filePath("talvex64.mdb"));
        enche(dir.filePath("talvex64.mdb"));
        Servicos().pasta = dir.path();
        // A database that cannot be opened stops the run at once, instead of letting the
        // benchmarks measure empty recordsets.
        Servicos().terminaPrograma = [](int) { std::abort(); };
    }
};

Pasta& pasta() {
    // Built on the first call and shared from then on. The benchmarks call pasta() before their
    // timed loop, so the filling is not counted.
    static Pasta p;
    return p;
}

void BM_Enche100000Cheques100000Movimentos(benchmark::State& state) {
    for (auto _ : state) {
        // A fresh folder for each pass, since CriaBaseDados refuses a file that already exists.
        QTemporaryDir dir;
        const QString caminho = dir.filePath("talvex64.mdb");
        CriaBaseDados(caminho);
        enche(caminho);
    }
}
BENCHMARK(BM_Enche100000Cheques100000Movimentos)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_AbreBaseDados2(benchmark::State& state) {
    pasta();
    for (auto _ : state) {
        state.PauseTiming();
        // Closing is left out of the time; each timed opening then starts from a closed database.
        AbreBaseDados(0);
        state.ResumeTiming();
        AbreBaseDados(2);
    }
    // AbreBaseDados does not throw and may return with views unopened, so the row counts are what
    // shows that the work was really done.
    if (RsTabela1.recordCount() != kCheques || RsContas.recordCount() != kMovimentos)
        state.SkipWithError("the shared recordsets do not hold every row");
}
BENCHMARK(BM_AbreBaseDados2)->Unit(benchmark::kMillisecond);

// One account, one quarter, ordered by date, every row read.
void BM_SeleccaoChequesContaDatas(benchmark::State& state) {
    pasta();
    AbreBaseDados(2);
    int linhas = 0;
    for (auto _ : state) {
        // The lower-case account still finds CONTA07, as the text columns ignore case. Both dates
        // are included, 90 days in all. The result takes the place of the shared view until the
        // next AbreBaseDados(2).
        RsTabela1 = BaseDados.snapshot(
            "Select * from Tabela1 where Banco = ? and Date between ? and ? order by Date",
            {QStringLiteral("conta07"), QDate(2023, 1, 1), QDate(2023, 3, 31)});
        // Reset on each pass, so the counter reports the rows of one selection and not a running
        // sum.
        linhas = 0;
        db::Currency total;
        if (RsTabela1.recordCount() > 0)
            for (RsTabela1.moveFirst(); !RsTabela1.eof(); RsTabela1.moveNext()) {
                // An amount that does not parse is left out of the total, but its row is still
                // counted.
                if (auto q = db::Currency::parse(RsTabela1.textOr("quantia"))) total += *q;
                ++linhas;
            }
        // Keeps the compiler from dropping the sum, and the parsing with it, as unused.
        benchmark::DoNotOptimize(total);
    }
    state.counters["linhas"] = linhas;
}
BENCHMARK(BM_SeleccaoChequesContaDatas)->Unit(benchmark::kMillisecond);

// The cheque lists' selection: an account range, a payee pattern, a date
// range, ordered by cheque number.
void BM_ListaChequesPadrao(benchmark::State& state) {
    pasta();
    AbreBaseDados(2);
    int linhas = 0;
    for (auto _ : state) {
        // The account range covers all twenty accounts, so only the pattern and the dates narrow
        // the result. "*iário 4?" wants exactly one character after the 4: Beneficiário 40 to 49,
        // not 4 or 400.
        RsTabela1 = BaseDados.snapshot(
            "Select * from Tabela1 where Banco between ? and ? and Ordem like ? and Date between "
            "? and ? order by ncheque",
            {QStringLiteral("CONTA00"), QStringLiteral("CONTA19"), QStringLiteral("*iário 4?"),
             QDate(2022, 6, 1), QDate(2022, 12, 31)});
        linhas = RsTabela1.recordCount();
    }
    state.counters["linhas"] = linhas;
}
BENCHMARK(BM_ListaChequesPadrao)->Unit(benchmark::kMillisecond);

// After every save the cheque maintenance finds its cheque in the whole
// shared cheque table; the worst case is the last row.
void BM_FindFirstEmTabela1(benchmark::State& state) {
    pasta();
    // Brings back the whole cheque table, which the selections above replace with their own
    // results.
    AbreBaseDados(2);
    for (auto _ : state) {
        // The last row is i = 99999: 99999 % 20 = 19 gives CONTA19, and 99999 / 20 + 1 gives
        // cheque 5000.
        RsTabela1.findFirst("Banco = ? and ncheque = ?",
                            {sigla(kCheques - 1), QString::number((kCheques - 1) / kContas + 1)});
        if (RsTabela1.noMatch()) state.SkipWithError("cheque not found");
    }
}
BENCHMARK(BM_FindFirstEmTabela1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
