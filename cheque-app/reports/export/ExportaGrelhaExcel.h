// Copies a report grid into a new spreadsheet and opens it in the desktop's
// spreadsheet program. Called by the "Excel" button of every window that
// shows a grid of results (listings, trial balance, statements, movements).
//
// Grid row 0 is the heading row: for a QTableWidget, its horizontal header
// labels; grid rows 1.. are the table's rows 0... Grid cell (0, 0) lands in
// A1, and the sheet always holds exactly the grid's rows and columns, blank
// ones included. A cell that shows an amount as the grids write them
// ("1.234,56", "-21,50", ",50") goes in as a number in the format
// "#,##0.00", one that shows a date "dd-mm-yyyy" as a date in that format;
// every other cell as the text shown (codes, numbers of documents and
// telephones stay texts). The grid is never changed.
//
// The workbook is saved in the user's documents folder, named after the
// window the grid belongs to and the moment ("Balancete de Movimentos
// 17-12-2026 10.30.05.xlsx"), never over another file; then the desktop's
// program for spreadsheets opens it. When none can, a message says where
// the file was saved.
#pragma once

#include <QString>
#include <functional>
#include <vector>

#include "GrelhaPorPedido.h"

class QTableWidget;
class QWidget;

namespace talvex::reports {

// A grid as rows of cell texts; row 0 the headings. Rows may be shorter
// than `colunas`: the missing cells export as blanks.
struct TextosGrelha {
    int linhas = 0;
    int colunas = 0;
    std::vector<std::vector<QString>> celulas;
    QString titulo; // what the workbook's name says it holds
    // Or the rows made one at a time as they are written (a grid of many
    // rows): the workbook is then streamed, each row written out as it is
    // made, and `celulas` is not read.
    std::function<void(int linha, std::vector<QString>& celulas)> linha;
};

// A grid that writes its rows as they come into view, as the export reads
// it: the titled columns only, row 0 their headings.
TextosGrelha TextosDoConteudo(const shellui::ConteudoGrelha& c);

// Grid row 0 from the horizontal header, then every row of the table; the
// title is the caption of the grid's window.
TextosGrelha LeTextosGrelha(const QTableWidget& grelha);

// Writes the grid into a new .xlsx at `ficheiro`. False with a readable
// reason in `erro` when the file could not be written.
// `avanca` is told each row before it is written; its false stops the
// export (false, `erro` empty) and nothing is left at `ficheiro`.
bool EscreveGrelhaXlsx(const TextosGrelha& grelha, const QString& ficheiro, QString* erro,
                       const std::function<bool(int)>& avanca = {});

// Opens a written workbook; false when no program could. The default asks
// the desktop which program opens spreadsheets (xdg-mime, where the desktop
// has it) and opens the file with it (QDesktopServices). Tests replace it
// so no outside program starts.
using AbreFolha = std::function<bool(const QString& ficheiro)>;
void instalaAbreFolha(AbreFolha abre); // empty: back to the desktop's
const AbreFolha& abreFolhaInstalada();

// Folder for the new workbooks; empty (the default) means the user's
// documents folder.
void instalaPastaFolhas(const QString& pasta);

// The button's procedure: writes a new workbook and opens it. A workbook
// that cannot be written shows "Erro ExportaGrelhaExcel nº <n>" with its
// reason and leaves the form as it was; one that no program opens shows
// where it was saved. Returns the workbook written (empty on failure).
// An export of more than a second shows its progress over `janela`, with
// "Cancelar", which leaves no file and no message.
QString ExportaGrelhaExcel(const QTableWidget& grelha);
QString ExportaGrelhaExcel(const TextosGrelha& grelha, QWidget* janela = nullptr);
QString ExportaGrelhaExcel(const shellui::ConteudoGrelha& grelha, QWidget* janela = nullptr);

} // namespace talvex::reports
