// The movements window's writes at 100,000 movements: "&Gravar" of 20
// lines and of a month of one account (the writing alone, and with the
// view rebuilt and the shared recordsets reopened as the window does), and
// the deletion of one movement by a double click.
#include "MovimentosConta.h"
#include "database/BaseDados.h"
#include "database/Esquema.h"
#include "talvex/runtime/Formatos.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace talvex;
using namespace talvex::accounts;

namespace {

constexpr int kMovimentos = 100000;
constexpr int kContas = 20;
const QDate kInicio(2022, 1, 1);

QString sigla(int i) { return QStringLiteral("CONTA%1").arg(i % kContas, 2, 10, QChar(u'0')); }

struct Pasta {
    QTemporaryDir dir;
    Pasta() {
        const QString caminho = dir.filePath("talvex64.mdb");
        CriaBaseDados(caminho);
        db::Database d = db::Database::open(caminho);
        d.execute("BEGIN");
        for (int i = 0; i < kContas; ++i)
            d.execute("insert into clientes (Sigla, Nome) values (?, ?)",
                      {sigla(i), QStringLiteral("Conta %1").arg(i)});
        for (int i = 0; i < kMovimentos; ++i)
            d.execute("insert into contas (Banco, Date, descrição, débito, Crédito, pica) "
                      "values (?, ?, ?, ?, ?, ?)",
                      {sigla(i), kInicio.addDays(i % 1095), QStringLiteral("Movimento %1").arg(i),
                       QVariant::fromValue(db::Currency::fromUnits(i % 500)),
                       QVariant::fromValue(db::Currency{}), i % 2 == 0});
        d.execute("COMMIT");
        d.close();
        Servicos().pasta = dir.path();
        Servicos().terminaPrograma = [](int) { std::abort(); };
        AbreBaseDados(1);
    }
};

Pasta& pasta() {
    static Pasta p;
    return p;
}

// The statement the window shows for one account and a date range.
FiltroMovimentos filtro(const QDate& desde, const QDate& ate) {
    FiltroMovimentos f;
    f.banco = sigla(7);
    f.desde = desde;
    f.ate = ate;
    return f;
}

// The view of `f` with its last `linhas` saved lines kept and the others
// dropped: the grid a save writes back.
Extracto extracto(const FiltroMovimentos& f, int linhas) {
    Extracto e;
    Visualizar(e, f, QDate(2024, 12, 31));
    for (int r = 2 + linhas; r < e.linhasGrelha() && !e.linha(r).terminaExtracto();)
        e.remove(r);
    e.calculaTotais();
    return e;
}

void gravaExtracto(benchmark::State& state, const FiltroMovimentos& f, bool completo) {
    pasta();
    Extracto e = extracto(f, int(state.range(0)));
    int linhas = 0;
    for (int r = 2; r < e.linhasGrelha() && !e.linha(r).terminaExtracto(); ++r)
        ++linhas;
    for (auto _ : state) {
        GravaMovimentos(e, f.banco);
        if (completo) {
            Extracto vista;
            Visualizar(vista, f, QDate(2024, 12, 31));
            AbreBaseDados(0);
            AbreBaseDados(2);
        }
    }
    state.counters["linhas"] = linhas;
}

// 20 lines of one account in May 2023.
void BM_Gravar20Linhas(benchmark::State& state) {
    gravaExtracto(state, filtro(QDate(2023, 5, 1), QDate(2023, 5, 31)), false);
}
BENCHMARK(BM_Gravar20Linhas)->Arg(20)->Unit(benchmark::kMillisecond);

// A whole month of one account (about 140 lines).
void BM_GravarUmMes(benchmark::State& state) {
    gravaExtracto(state, filtro(QDate(2023, 5, 1), QDate(2023, 5, 31)), false);
}
BENCHMARK(BM_GravarUmMes)->Arg(1000)->Unit(benchmark::kMillisecond);

// As the window's "&Gravar": write, rebuild the view, reopen the shared
// recordsets.
void BM_Gravar20LinhasComVistaEReabertura(benchmark::State& state) {
    gravaExtracto(state, filtro(QDate(2023, 5, 1), QDate(2023, 5, 31)), true);
}
BENCHMARK(BM_Gravar20LinhasComVistaEReabertura)->Arg(20)->Unit(benchmark::kMillisecond);

// A double click on a saved line: the movement is deleted at once. A
// movement with the last ID is added before each deletion (not timed).
void BM_EliminaMovimento(benchmark::State& state) {
    pasta();
    for (auto _ : state) {
        state.PauseTiming();
        BaseDados.execute("insert into contas (Banco, Date, descrição) values (?, ?, ?)",
                          {sigla(3), QDate(2024, 6, 1), QStringLiteral("a apagar")});
        const QString id = BaseDados.scalar("select max(ID) from contas").toString();
        state.ResumeTiming();
        EliminaMovimento(id);
    }
    if (BaseDados.scalar("select count(*) from contas").toInt() != kMovimentos)
        state.SkipWithError("a movement was not deleted");
}
BENCHMARK(BM_EliminaMovimento)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
