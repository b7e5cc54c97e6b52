// The grid export: reads the grid's texts, writes them through
// platform::sheet into a new workbook file and hands it to the desktop.
#include "ExportaGrelhaExcel.h"

#include "Mensagens.h"
#include "db/DbError.h"
#include "sheet/XlsxWriter.h"

#include <QDesktopServices>
#include <QDir>
#include <QTableWidget>
#include <QTemporaryFile>
#include <QUrl>

namespace talvex::reports {

namespace {

AbreFolha& abreInstalada() {
    static AbreFolha a;
    return a;
}

QString& pastaFolhas() {
    static QString p;
    return p;
}

bool abreNoAmbiente(const QString& ficheiro) {
    return QDesktopServices::openUrl(QUrl::fromLocalFile(ficheiro));
}

// Number shown when the spreadsheet program cannot be started.
constexpr int kErroAbrirFolha = 429;

void mostraErro(int numero, const QString& razao) {
    shellui::msgBox(QStringLiteral("Erro ExportaGrelhaExcel nº ") + shellui::numeroErro(numero) +
                        QStringLiteral("\r\n") + razao,
                    Botoes::Ok, Icone::Critico);
}

} // namespace

TextosGrelha LeTextosGrelha(const QTableWidget& grelha) {
    TextosGrelha t;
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

bool EscreveGrelhaXlsx(const TextosGrelha& grelha, const QString& ficheiro, QString* erro) {
    platform::sheet::XlsxWriter w(QFile::encodeName(ficheiro).toStdString());
    const auto falha = [&] {
        if (erro) *erro = QString::fromStdString(w.error());
        return false;
    };
    if (!w.ok()) return falha();
    for (int r = 0; r < grelha.linhas; ++r) {
        if (!w.touchRow(static_cast<std::uint32_t>(r))) return falha();
        if (std::size_t(r) >= grelha.celulas.size()) continue;
        const auto& linha = grelha.celulas[std::size_t(r)];
        for (int c = 0; c < grelha.colunas && std::size_t(c) < linha.size(); ++c) {
            const QString& texto = linha[std::size_t(c)];
            if (texto.isEmpty()) continue;
            if (!w.writeText(static_cast<std::uint32_t>(r), static_cast<std::uint16_t>(c),
                             texto.toUtf8().toStdString()))
                return falha();
        }
    }
    w.autofitColumns();
    if (!w.close()) return falha();
    return true;
}

void instalaAbreFolha(AbreFolha abre) {
    abreInstalada() = std::move(abre);
}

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

QString ExportaGrelhaExcel(const TextosGrelha& grelha) {
    const QString pasta = pastaFolhas().isEmpty() ? QDir::tempPath() : pastaFolhas();
    // A fresh name of our own (mode 0600), kept after the writer fills it.
    QTemporaryFile reserva(QDir(pasta).filePath(QStringLiteral("talvex64-XXXXXX.xlsx")));
    reserva.setAutoRemove(false);
    if (!reserva.open()) {
        mostraErro(db::erro::PathFileAccess, reserva.errorString());
        return {};
    }
    const QString ficheiro = reserva.fileName();
    reserva.close();
    QString razao;
    if (!EscreveGrelhaXlsx(grelha, ficheiro, &razao)) {
        QFile::remove(ficheiro);
        mostraErro(db::erro::PathFileAccess, razao);
        return {};
    }
    if (!abreFolhaInstalada()(ficheiro)) {
        mostraErro(kErroAbrirFolha,
                   QStringLiteral("Não foi possível abrir a folha de cálculo ") + ficheiro);
        return {};
    }
    return ficheiro;
}

} // namespace talvex::reports
