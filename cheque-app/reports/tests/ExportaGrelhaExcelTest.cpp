// The grid export: heading row first, every row and column of the grid
// (blank ones included), amounts as numbers and dates as dates with the
// grids' formats when the workbook is read back (openpyxl), the other cells
// as texts; a file named after its window in the documents folder, the
// desktop asked to open it, where it was saved said when nothing can, and a
// failure to write it reported with its number while the grid stays as it
// was.
#include "ExportaGrelhaExcel.h"
#include "Mensagens.h"
#include "Unzip.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTemporaryDir>

using namespace talvex::reports;
using teste::membroZip;

namespace {

class ExportaGrelhaTest : public ::testing::Test {
  protected:
    void SetUp() override {
        instalaPastaFolhas(pasta.path());
        instalaAbreFolha([this](const QString& f) {
            abertos.push_back(f);
            return abre;
        });
    }
    void TearDown() override {
        instalaAbreFolha({});
        instalaPastaFolhas({});
    }
    QTemporaryDir pasta;
    std::vector<QString> abertos;
    bool abre = true;
    talvex::shellui::MensagensGuiao mensagens;
};

int linhasFolha(const QString& folha) {
    return int(folha.count(QRegularExpression(QStringLiteral("<row r="))));
}

// The cells of a workbook as openpyxl reads them: coordinate -> kind, value
// and number format; "linhas" -> the sheet's row count.
QMap<QString, QStringList> celulasLidas(const QString& ficheiro) {
    // The Debian interpreter, which python3-openpyxl serves.
    const QString python = QFileInfo::exists(QStringLiteral("/usr/bin/python3"))
                               ? QStringLiteral("/usr/bin/python3")
                               : QStringLiteral("python3");
    QProcess p;
    p.start(python, {QStringLiteral(VANTOR_TEST_DATA "/le_folha.py"), ficheiro});
    p.waitForFinished(30000);
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    QMap<QString, QStringList> r;
    for (const QString& l : QString::fromUtf8(p.readAllStandardOutput()).split(u'\n')) {
        QStringList campos = l.split(u'\t');
        if (campos.size() < 2) continue;
        const QString chave = campos.takeFirst();
        r.insert(chave, campos);
    }
    return r;
}

TEST_F(ExportaGrelhaTest, HeadingRowBlankRowsAndUnheadedColumnsAreAllExported) {
    QTableWidget g(3, 10); // two data rows and one blank row below them
    g.setHorizontalHeaderLabels({"Código", "Nome", "", "", "", "", "", "S"});
    g.setItem(0, 0, new QTableWidgetItem("ABC"));
    g.setItem(0, 1, new QTableWidgetItem("José Ramos"));
    g.setItem(0, 9, new QTableWidgetItem("Lisboa")); // column without heading
    g.setItem(1, 3, new QTableWidgetItem("1.234,56"));
    g.setColumnWidth(9, 0);
    const QString f = ExportaGrelhaExcel(g);
    ASSERT_FALSE(f.isEmpty());
    ASSERT_EQ(abertos, std::vector<QString>{f});
    EXPECT_TRUE(mensagens.mostradas.empty());

    const QString strings = membroZip(f, "xl/sharedStrings.xml");
    for (const char* t : {"Código", "Nome", "S", "ABC", "José Ramos", "Lisboa"})
        EXPECT_TRUE(strings.contains(QStringLiteral("<t>%1</t>").arg(QString::fromUtf8(t)))) << t;
    const QString folha = membroZip(f, "xl/worksheets/sheet1.xml");
    EXPECT_EQ(linhasFolha(folha), 4); // the grid's rows: heading + 3
    EXPECT_TRUE(folha.contains("<c r=\"A1\""));
    EXPECT_TRUE(folha.contains("<c r=\"H1\"")); // heading "S"
    EXPECT_TRUE(folha.contains("<c r=\"A2\""));
    EXPECT_TRUE(folha.contains("<c r=\"J2\""));
    EXPECT_TRUE(folha.contains("<c r=\"D3\""));
    EXPECT_FALSE(folha.contains(QRegularExpression("<c r=\"[A-Z]+4\""))); // blank row: no cell
    // The grid is untouched.
    EXPECT_EQ(g.rowCount(), 3);
    EXPECT_EQ(g.item(0, 1)->text(), "José Ramos");
}

struct CasoCelula {
    const char* texto;
    const char* tipo; // as read back: n number, d date, s text
    const char* valor;
    const char* formato;
};

const CasoCelula kCelulas[] = {
    {"1.234,56", "n", "1234.56", "#,##0.00"},
    {"-21,50", "n", "-21.5", "#,##0.00"},
    {"0,00", "n", "0.0", "#,##0.00"},
    {",50", "n", "0.5", "#,##0.00"},
    {"1.000.000,00", "n", "1000000.0", "#,##0.00"},
    {"1.234.567,89", "n", "1234567.89", "#,##0.00"},
    {"-,50", "n", "-0.5", "#,##0.00"},
    {"2750,40", "n", "2750.4", "#,##0.00"},
    {"14-12-2026", "d", "2026-12-14", "dd-mm-yyyy"},
    {"29-02-2024", "d", "2024-02-29", "dd-mm-yyyy"},
    // Not amounts nor dates: codes, numbers and texts stay as shown.
    {"0007", "s", "0007", "General"},
    {"123456789", "s", "123456789", "General"},
    {"1.234", "s", "1.234", "General"},
    {"12,5", "s", "12,5", "General"},
    {"1.2345,00", "s", "1.2345,00", "General"},
    {"1234.567,00", "s", "1234.567,00", "General"},
    {"1..234,00", "s", "1..234,00", "General"},
    {"1.234.,00", "s", "1.234.,00", "General"},
    {"12-3a-2026", "s", "12-3a-2026", "General"},
    {"31-02-2026", "s", "31-02-2026", "General"},
    {"1000-001", "s", "1000-001", "General"},
    {"Saldo Anterior Credor", "s", "Saldo Anterior Credor", "General"},
};

TEST_F(ExportaGrelhaTest, AmountsAreNumbersDatesAreDatesTheRestTexts) {
    const int n = int(std::size(kCelulas));
    QTableWidget g(n, 1);
    for (int r = 0; r < n; ++r)
        g.setItem(r, 0, new QTableWidgetItem(QString::fromUtf8(kCelulas[r].texto)));
    const QString f = ExportaGrelhaExcel(g);
    ASSERT_FALSE(f.isEmpty());
    const auto celulas = celulasLidas(f);
    for (int r = 0; r < n; ++r) {
        const CasoCelula& c = kCelulas[r];
        const QString onde = QStringLiteral("A%1").arg(r + 2);
        EXPECT_EQ(celulas.value(onde), (QStringList{c.tipo, QString::fromUtf8(c.valor), c.formato}))
            << c.texto << " -> " << celulas.value(onde).join('|').toStdString();
    }
}

TEST_F(ExportaGrelhaTest, AStatementGridReadsBackWithItsNumbersAndDates) {
    QWidget janela;
    janela.setWindowTitle("Listagens de Extractos de Movimentos");
    auto* g = new QTableWidget(2, 6, &janela);
    g->setHorizontalHeaderLabels(
        {"Código / Data", "Nome / Descrição", "Número", "Débito", "Crédito", "Saldo"});
    const char* linhas[2][6] = {{"", "Saldo Anterior Devedor", " ", "80,00", "0,00", ""},
                                {"03-03-2026", "Cheque Nº 12", "17", "21,50", "", "-101,50"}};
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 6; ++c)
            g->setItem(r, c, new QTableWidgetItem(QString::fromUtf8(linhas[r][c])));
    const QString f = ExportaGrelhaExcel(*g);
    ASSERT_FALSE(f.isEmpty());
    EXPECT_TRUE(QFileInfo(f).fileName().startsWith("Listagens de Extractos de Movimentos "))
        << f.toStdString();
    const auto celulas = celulasLidas(f);
    EXPECT_EQ(celulas["linhas"], QStringList{"3"});
    EXPECT_EQ(celulas["D2"], (QStringList{"n", "80.0", "#,##0.00"}));
    EXPECT_EQ(celulas["A3"], (QStringList{"d", "2026-03-03", "dd-mm-yyyy"}));
    EXPECT_EQ(celulas["C3"], (QStringList{"s", "17", "General"}));
    EXPECT_EQ(celulas["D3"], (QStringList{"n", "21.5", "#,##0.00"}));
    EXPECT_EQ(celulas["F3"], (QStringList{"n", "-101.5", "#,##0.00"}));
    EXPECT_EQ(celulas["B2"], (QStringList{"s", "Saldo Anterior Devedor", "General"}));
}

TEST_F(ExportaGrelhaTest, AGridWithOnlyItsHeadingGivesOneRow) {
    QTableWidget g(0, 3);
    g.setHorizontalHeaderLabels({"Cliente", "Débito", "Crédito"});
    const QString f = ExportaGrelhaExcel(g);
    ASSERT_FALSE(f.isEmpty());
    EXPECT_EQ(linhasFolha(membroZip(f, "xl/worksheets/sheet1.xml")), 1);
}

TEST_F(ExportaGrelhaTest, WhenNoProgramOpensItTheMessageSaysWhereItWasSaved) {
    abre = false;
    QTableWidget g(1, 1);
    g.setItem(0, 0, new QTableWidgetItem("12,00"));
    const QString f = ExportaGrelhaExcel(g);
    ASSERT_FALSE(f.isEmpty());
    EXPECT_TRUE(QFileInfo::exists(f));
    ASSERT_EQ(mensagens.mostradas.size(), 1u);
    EXPECT_TRUE(mensagens.mostradas[0].texto.contains(QDir::toNativeSeparators(f)))
        << mensagens.mostradas[0].texto.toStdString();
    EXPECT_FALSE(mensagens.mostradas[0].texto.contains("Erro"));
}

TEST_F(ExportaGrelhaTest, ADesktopWithoutASpreadsheetProgramCannotOpenIt) {
    // A desktop that names no program for spreadsheets: xdg-mime answers
    // nothing, and nothing is started.
    QTemporaryDir bin;
    ASSERT_TRUE(bin.isValid());
    {
        QFile s(bin.filePath("xdg-mime"));
        ASSERT_TRUE(s.open(QIODevice::WriteOnly));
        s.write("#!/bin/sh\necho \"$@\" > \"$(dirname \"$0\")/pedido\"\n");
        s.close();
        s.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", bin.path().toLocal8Bit() + ":" + path);
    instalaAbreFolha({});
    QTableWidget g(1, 1);
    const QString f = ExportaGrelhaExcel(g);
    qputenv("PATH", path);
    ASSERT_FALSE(f.isEmpty());
    QFile pedido(bin.filePath("pedido"));
    ASSERT_TRUE(pedido.open(QIODevice::ReadOnly));
    EXPECT_EQ(pedido.readAll().trimmed(),
              "query default application/vnd.openxmlformats-officedocument.spreadsheetml.sheet");
    ASSERT_EQ(mensagens.mostradas.size(), 1u);
    EXPECT_TRUE(mensagens.mostradas[0].texto.contains(QDir::toNativeSeparators(f)));
}

TEST_F(ExportaGrelhaTest, TheDefaultFolderIsTheUsersDocumentsUnderANameThatSaysWhatItIs) {
    QTemporaryDir casa;
    ASSERT_TRUE(casa.isValid());
    const QByteArray home = qgetenv("HOME"), config = qgetenv("XDG_CONFIG_HOME");
    qputenv("HOME", casa.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", casa.filePath(".config").toLocal8Bit());
    instalaPastaFolhas({});
    QWidget janela;
    janela.setWindowTitle("Balancete de Movimentos");
    auto* g = new QTableWidget(1, 1, &janela);
    const QString a = ExportaGrelhaExcel(*g);
    const QString b = ExportaGrelhaExcel(*g); // a second export keeps the first
    qputenv("HOME", home);
    qputenv("XDG_CONFIG_HOME", config);
    EXPECT_EQ(QFileInfo(a).absolutePath(), QDir(casa.filePath("Documents")).absolutePath());
    EXPECT_TRUE(QFileInfo(a).fileName().startsWith("Balancete de Movimentos ")) << a.toStdString();
    EXPECT_TRUE(a.endsWith(".xlsx"));
    EXPECT_NE(a, b);
    EXPECT_TRUE(QFileInfo::exists(a));
    EXPECT_TRUE(QFileInfo::exists(b));
}

TEST_F(ExportaGrelhaTest, AFolderThatCannotBeWrittenIsReportedAndNothingOpens) {
    instalaPastaFolhas(pasta.filePath("nao-existe"));
    QTableWidget g(1, 1);
    EXPECT_TRUE(ExportaGrelhaExcel(g).isEmpty());
    EXPECT_TRUE(abertos.empty());
    ASSERT_EQ(mensagens.mostradas.size(), 1u);
    EXPECT_TRUE(mensagens.mostradas[0].texto.startsWith("Erro ExportaGrelhaExcel nº  75"));
}

} // namespace

// A grid of many rows, made row by row as the export asks: the workbook is
// streamed with the titled columns only, every row in order.
talvex::shellui::ConteudoGrelha grelhaLonga(int linhas, int* pedidas = nullptr) {
    talvex::shellui::ConteudoGrelha c;
    c.titulo = QStringLiteral("Manutenção de Contas Correntes");
    c.cabecalhos = {"Data", "Descrição", "Débito", ""};
    c.linhas = linhas;
    c.linha = [pedidas](int r) {
        if (pedidas) ++*pedidas;
        return QStringList{QStringLiteral("01-12-2026"), QStringLiteral("Linha %1").arg(r),
                           QStringLiteral("%1,25").arg(r), QString::number(90000 + r)};
    };
    return c;
}

TEST_F(ExportaGrelhaTest, AGridOfManyRowsIsStreamedWithItsTitledColumnsOnly) {
    constexpr int kLinhas = 5000;
    int pedidas = 0;
    const QString f = ExportaGrelhaExcel(grelhaLonga(kLinhas, &pedidas));
    ASSERT_FALSE(f.isEmpty());
    EXPECT_EQ(pedidas, kLinhas); // each row made once
    EXPECT_TRUE(
        QFileInfo(f).fileName().startsWith(QStringLiteral("Manutenção de Contas Correntes ")));
    const QString folha = membroZip(f, "xl/worksheets/sheet1.xml");
    EXPECT_EQ(linhasFolha(folha), kLinhas + 1);
    EXPECT_FALSE(folha.contains(QRegularExpression(QStringLiteral("<c r=\"D\\d+\"")))); // untitled
    const auto celulas = celulasLidas(f);
    EXPECT_EQ(celulas.value("B1"), (QStringList{"s", "Descrição", "General"}));
    EXPECT_EQ(celulas.value("A2"), (QStringList{"d", "2026-12-01", "dd-mm-yyyy"}));
    EXPECT_EQ(celulas.value(QStringLiteral("B%1").arg(kLinhas + 1)),
              (QStringList{"s", QStringLiteral("Linha %1").arg(kLinhas - 1), "General"}));
    EXPECT_EQ(celulas.value(QStringLiteral("C%1").arg(kLinhas + 1)),
              (QStringList{"n", QStringLiteral("%1.25").arg(kLinhas - 1), "#,##0.00"}));
}

TEST_F(ExportaGrelhaTest, AStreamedExportStoppedByItsProgressLeavesNoFile) {
    int pedidas = 0;
    const TextosGrelha t = TextosDoConteudo(grelhaLonga(3000, &pedidas));
    const QString ficheiro = QDir(pasta.path()).filePath(QStringLiteral("parado.xlsx"));
    QString erro = QStringLiteral("x");
    EXPECT_FALSE(EscreveGrelhaXlsx(t, ficheiro, &erro, [](int r) { return r < 1500; }));
    EXPECT_TRUE(erro.isEmpty());
    EXPECT_LT(pedidas, 1500);
    EXPECT_FALSE(QFileInfo::exists(ficheiro));
    EXPECT_TRUE(QDir(pasta.path()).entryList(QDir::Files).isEmpty());
}
