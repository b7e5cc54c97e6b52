// The grid export: reads the grid's texts, writes them through
// platform::sheet into a new workbook in the user's documents folder (the
// amounts and dates as numbers and dates) and hands it to the desktop.
#include "ExportaGrelhaExcel.h"

#include "Mensagens.h"
#include "PastaDocumentos.h"
#include "Progresso.h"
#include "db/DbError.h"
#include "sheet/XlsxWriter.h"
#include "talvex/runtime/Formatos.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>
#include <QTableWidget>
#include <QUrl>

#include <algorithm>

namespace talvex::reports {

namespace {

// One opener for the whole program, created empty at the first call. The reference lets
// instalaAbreFolha replace it in place, and empty means that none was installed.
AbreFolha& abreInstalada() {
    static AbreFolha a;
    return a;
}

QString& pastaFolhas() {
    static QString p;
    return p;
}

// A desktop that names no program for the file's type cannot open it,
// whatever the opener answers (it only starts a helper). Without xdg-mime
// the desktop is asked directly.
bool haProgramaPara(const QString& ficheiro) {
    const QString xdgMime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (xdgMime.isEmpty()) return true;
    QProcess consulta;
    consulta.start(xdgMime, {QStringLiteral("query"), QStringLiteral("default"),
                             QMimeDatabase().mimeTypeForFile(ficheiro).name()});
    // Also false when xdg-mime could not be started. No answer within five seconds is not taken as
    // "no program": the query is killed, given a second to end so that QProcess is not destroyed
    // while it runs, and the desktop is left to try.
    if (!consulta.waitForFinished(5000)) {
        consulta.kill();
        consulta.waitForFinished(1000);
        return true;
    }
    // xdg-mime prints the default program's entry for the type, or nothing when there is none, so
    // blank output means no program.
    return !consulta.readAllStandardOutput().trimmed().isEmpty();
}

bool abreNoAmbiente(const QString& ficheiro) {
    return haProgramaPara(ficheiro) && QDesktopServices::openUrl(QUrl::fromLocalFile(ficheiro));
}

void mostraErro(int numero, const QString& razao) {
    shellui::msgBox(QStringLiteral("Erro ExportaGrelhaExcel nº ") + shellui::numeroErro(numero) +
                        QStringLiteral("\r\n") + razao,
                    Botoes::Ok, Icone::Critico);
}

// How the cells of an amount and of a date show in the spreadsheet.
constexpr const char* kFormatoMontante = "#,##0.00";
constexpr const char* kFormatoData = "dd-mm-yyyy";

// An amount as the grids write it: figures grouped by "." in threes (or
// not grouped), a "," and two decimals, a minus sign in front when
// negative; ",50" has no figure before the comma. Checked by hand: a long
// grid has hundreds of thousands of cells.
bool FormaDeMontante(QStringView t) {
    qsizetype i = 0;
    if (i < t.size() && t[i] == u'-') ++i;
    // Where the comma has to be. "-21,50" has 6 characters, so the comma belongs at 3 and the
    // whole part is "21". A text too short gives a position below i (for "5" it is -2) and is
    // refused before any character is read there, which needs the signed type.
    const qsizetype virgula = t.size() - 3;
    const auto algarismo = [](QChar c) { return c >= u'0' && c <= u'9'; };
    if (virgula < i || t[virgula] != u',' || !algarismo(t[virgula + 1]) ||
        !algarismo(t[virgula + 2]))
        return false;
    const QStringView inteira = t.mid(i, virgula - i);
    if (inteira.isEmpty()) return true;
    if (!inteira.contains(u'.')) {
        return std::all_of(inteira.begin(), inteira.end(), algarismo);
    }
    // Grouped: 1 to 3 figures, then groups of "." and three figures.
    const qsizetype primeiro = inteira.indexOf(u'.');
    if (primeiro < 1 || primeiro > 3) return false;
    for (qsizetype k = 0; k < inteira.size(); ++k) {
        const QChar c = inteira[k];
        // From the first "." on, every fourth place must be a "." and all others figures. In
        // "1.234.567" primeiro is 1 and the points fall at 1 and 5.
        const bool ponto = k >= primeiro && (k - primeiro) % 4 == 0;
        if (ponto ? c != u'.' : !algarismo(c)) return false;
    }
    // Refuses an incomplete last group: "1.234" leaves (5 - 1) % 4 = 0, while "1.23" leaves 3.
    return (inteira.size() - primeiro) % 4 == 0;
}

// The shape is tested first, so a code or telephone such as "1234", which has no comma, never
// reaches the parser and stays a text.
std::optional<Moeda> MontanteDaCelula(const QString& texto) {
    if (!FormaDeMontante(texto)) return std::nullopt;
    return LeMoedaRegional(texto);
}

std::optional<QDate> DataDaCelula(const QString& texto) {
    // "dd-mm-yyyy", figures only around the two dashes.
    if (texto.size() != 10 || texto[2] != u'-' || texto[5] != u'-') return std::nullopt;
    // The eight places around the dashes must be figures, so LeData is only asked about texts of
    // this shape.
    for (qsizetype k : {0, 1, 3, 4, 6, 7, 8, 9})
        if (texto[k] < u'0' || texto[k] > u'9') return std::nullopt;
    return LeData(texto);
}

// Tries amount, then date, then plain text. No text fits both shapes: an amount has a comma third
// from the end, where a ten-character date has a figure. The text as shown goes to the writer in
// each case.
bool EscreveCelula(platform::sheet::XlsxWriter& w, std::uint32_t r, std::uint16_t c,
                   const QString& texto) {
    const QByteArray utf8 = texto.toUtf8();
    // A view into utf8, not a copy, so utf8 has to live until the write call has returned.
    const std::string_view mostrado(utf8.constData(), static_cast<std::size_t>(utf8.size()));
    if (const auto m = MontanteDaCelula(texto))
        return w.writeNumber(r, c, static_cast<double>(*m) / kMoedaUnidade, kFormatoMontante,
                             mostrado);
    // Spreadsheet dates count from 1900, so an earlier date falls through and is written as text.
    if (const auto d = DataDaCelula(texto); d && d->year() >= 1900)
        return w.writeDate(r, c, d->year(), d->month(), d->day(), kFormatoData, mostrado);
    return w.writeText(r, c, mostrado);
}

} // namespace

// The heading row shifts everything by one: a table of 3 rows gives 4 lines, with table row 0 in
// celulas[1]. A header or cell without an item stays an empty string.
TextosGrelha LeTextosGrelha(const QTableWidget& grelha) {
    TextosGrelha t;
    t.titulo = grelha.window() ? grelha.window()->windowTitle() : QString();
    t.colunas = grelha.columnCount();
    t.linhas = grelha.rowCount() + 1;
    t.celulas.resize(static_cast<std::size_t>(t.linhas));
    auto& cabecalho = t.celulas[0];
    cabecalho.resize(static_cast<std::size_t>(t.colunas));
    for (int c = 0; c < t.colunas; ++c)
        if (const QTableWidgetItem* i = grelha.horizontalHeaderItem(c))
            cabecalho[std::size_t(c)] = i->text();
    for (int r = 0; r < grelha.rowCount(); ++r) {
        auto& linha = t.celulas[std::size_t(r) + 1];
        linha.resize(static_cast<std::size_t>(t.colunas));
        for (int c = 0; c < t.colunas; ++c)
            if (const QTableWidgetItem* i = grelha.item(r, c)) linha[std::size_t(c)] = i->text();
    }
    return t;
}

TextosGrelha TextosDoConteudo(const shellui::ConteudoGrelha& c) {
    // Source positions of the columns that have a heading. With headings "Sigla", "", "Nome" it
    // holds 0 and 2, so exported column 1 reads source column 2.
    std::vector<int> titulados;
    for (int i = 0; i < c.cabecalhos.size(); ++i)
        if (!c.cabecalhos[i].trimmed().isEmpty()) titulados.push_back(i);
    TextosGrelha t;
    t.titulo = c.titulo;
    t.linhas = c.linhas + 1;
    t.colunas = static_cast<int>(titulados.size());
    // Captured by value, because the function is called after this one has returned and its locals
    // are gone.
    t.linha = [c, titulados](int r, std::vector<QString>& celulas) {
        // The caller passes the same vector for each row, so it is emptied first. Otherwise a
        // source row shorter than the headings would show cells of the row before.
        celulas.assign(titulados.size(), QString());
        const QStringList fonte = r == 0 ? c.cabecalhos : c.linha(r - 1);
        for (std::size_t i = 0; i < titulados.size(); ++i)
            if (titulados[i] < fonte.size()) celulas[i] = fonte[titulados[i]];
    };
    return t;
}

bool EscreveGrelhaXlsx(const TextosGrelha& grelha, const QString& ficheiro, QString* erro,
                       const std::function<bool(int)>& avanca) {
    const bool fluxo = bool(grelha.linha);
    // A writer left unclosed discards its file: a cancelled export leaves none.
    platform::sheet::XlsxWriter w(QFile::encodeName(ficheiro).toStdString(), fluxo);
    const auto falha = [&] {
        if (erro) *erro = QString::fromStdString(w.error());
        return false;
    };
    if (!w.ok()) return falha();
    std::vector<QString> feita;
    for (int r = 0; r < grelha.linhas; ++r) {
        // Asked before anything of the row is written. The reason is cleared so that a stopped
        // export does not look like a write error.
        if (avanca && !avanca(r)) {
            if (erro) erro->clear();
            return false;
        }
        // Comes before the skips below, so rows with nothing in them are announced to the writer
        // too.
        if (!w.touchRow(static_cast<std::uint32_t>(r))) return falha();
        if (fluxo)
            grelha.linha(r, feita);
        else if (std::size_t(r) >= grelha.celulas.size())
            continue;
        const auto& linha = fluxo ? feita : grelha.celulas[std::size_t(r)];
        // Bounded by both counts: a short row leaves its last columns blank, and cells beyond
        // `colunas` are ignored.
        for (int c = 0; c < grelha.colunas && std::size_t(c) < linha.size(); ++c) {
            const QString& texto = linha[std::size_t(c)];
            if (texto.isEmpty()) continue;
            if (!EscreveCelula(w, static_cast<std::uint32_t>(r), static_cast<std::uint16_t>(c),
                               texto))
                return falha();
        }
    }
    w.autofitColumns();
    // Closing can fail too, so success is reported only after it. The column widths have to be set
    // before this point.
    if (!w.close()) return falha();
    return true;
}

void instalaAbreFolha(AbreFolha abre) {
    abreInstalada() = std::move(abre);
}

// The installed opener is looked up at every call, so installing an empty one brings the default
// back at once.
const AbreFolha& abreFolhaInstalada() {
    static const AbreFolha padrao = abreNoAmbiente;
    return abreInstalada() ? abreInstalada() : padrao;
}

void instalaPastaFolhas(const QString& pasta) {
    pastaFolhas() = pasta;
}

QString ExportaGrelhaExcel(const QTableWidget& grelha) {
    return ExportaGrelhaExcel(LeTextosGrelha(grelha));
}

QString ExportaGrelhaExcel(const shellui::ConteudoGrelha& grelha, QWidget* janela) {
    return ExportaGrelhaExcel(TextosDoConteudo(grelha), janela);
}

QString ExportaGrelhaExcel(const TextosGrelha& grelha, QWidget* janela) {
    // An installed folder takes precedence, and the user's documents folder is only asked for when
    // there is none.
    const QString pasta = pastaFolhas().isEmpty() ? shellui::pastaDocumentos() : pastaFolhas();
    if (pasta.isEmpty()) {
        mostraErro(db::erro::PathFileAccess,
                   QStringLiteral("Não foi possível criar a pasta dos documentos."));
        return {};
    }
    const QString nome =
        grelha.titulo.trimmed().isEmpty() ? QStringLiteral("Grelha Vantor 64") : grelha.titulo;
    const QString ficheiro = shellui::ficheiroNovoEm(pasta, nome, QStringLiteral("xlsx"));
    QString razao;
    shellui::Progresso progresso(QStringLiteral("A copiar para a folha de cálculo..."),
                                 grelha.linhas, janela);
    // The writer is destroyed when EscreveGrelhaXlsx returns, so the remove acts on a file it no
    // longer holds. It runs after a failure and after a cancel, but only a failure shows a
    // message.
    if (!EscreveGrelhaXlsx(grelha, ficheiro, &razao, [&](int r) { return progresso.avanca(r); })) {
        QFile::remove(ficheiro);
        if (!progresso.cancelado()) mostraErro(db::erro::PathFileAccess, razao);
        return {};
    }
    // A workbook that nothing opens still counts as exported: the user is told where it is, and
    // its path is returned as usual.
    if (!abreFolhaInstalada()(ficheiro))
        shellui::msgBox(QStringLiteral("A folha de cálculo foi gravada em\r\n") +
                            QDir::toNativeSeparators(ficheiro) +
                            QStringLiteral("\r\nNão há nenhum programa instalado que a abra."),
                        Botoes::Ok, Icone::Informacao);
    return ficheiro;
}

} // namespace talvex::reports
