// The grid export: heading row first, every row and column of the grid
// (blank ones included) as string cells, the desktop asked to open the new
// file, and a failure reported with its number while the grid stays as it was.
#include "ExportaGrelhaExcel.h"
#include "Mensagens.h"
#include "Unzip.h"

#include <gtest/gtest.h>

#include <QFile>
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
    for (const char* t : {"Código", "Nome", "S", "ABC", "José Ramos", "Lisboa", "1.234,56"})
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

TEST_F(ExportaGrelhaTest, AGridWithOnlyItsHeadingGivesOneRow) {
    QTableWidget g(0, 3);
    g.setHorizontalHeaderLabels({"Cliente", "Débito", "Crédito"});
    const QString f = ExportaGrelhaExcel(g);
    ASSERT_FALSE(f.isEmpty());
    EXPECT_EQ(linhasFolha(membroZip(f, "xl/worksheets/sheet1.xml")), 1);
}

TEST_F(ExportaGrelhaTest, ASpreadsheetProgramThatCannotStartIsReported) {
    abre = false;
    QTableWidget g(1, 1);
    EXPECT_TRUE(ExportaGrelhaExcel(g).isEmpty());
    ASSERT_EQ(mensagens.mostradas.size(), 1u);
    EXPECT_TRUE(mensagens.mostradas[0].texto.startsWith("Erro ExportaGrelhaExcel nº  429"));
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
