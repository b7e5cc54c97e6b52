// GrelhaPorPedido: a table grid that may hold many rows (a whole year of
// cheques or movements) but makes the items only of the rows in view, and
// of the rows that come into view as the user scrolls or resizes; making a
// hundred thousand rows of items up front took seconds. A grid of a few
// hundred rows is written whole at once, as before. What reads the whole
// grid (a printout, a spreadsheet copy) reads the rows from the window's
// own model (ConteudoGrelha), or calls completa() first.
//
// Usage:
//   grelha_.reinicia(linhas.size(), [this](int r) { escreveLinha(r, linhas_[r]); });
//   ...
//   grelha_.completa();
//   exporta(ui.listagem);
#pragma once

#include <QObject>
#include <QStringList>
#include <QTableWidget>
#include <functional>
#include <vector>

namespace talvex::shellui {

// What a copy of a whole grid reads (a spreadsheet export) when the grid
// writes its rows only as they come into view: the headings and each row's
// cell texts, made one row at a time from what the grid shows.
struct ConteudoGrelha {
    QString titulo; // what the grid's window is
    QStringList cabecalhos;
    int linhas = 0; // rows below the headings
    std::function<QStringList(int linha)> linha;
};

class GrelhaPorPedido : public QObject {
  public:
    using Escreve = std::function<void(int linha)>; // makes or sets the items of one row

    explicit GrelhaPorPedido(QTableWidget* grelha);

    // New contents for the grid's rows 0 .. linhas - 1 (the grid's row
    // count is the caller's): the rows in view are written now.
    void reinicia(int linhas, Escreve escreve);
    // Row `linha` written (before scrolling to one of its items).
    void garante(int linha);
    // Every row written.
    void completa();

  private:
    void escreveVista();
    void escreveDe(int primeira, int ultima);

    QTableWidget* grelha_;
    Escreve escreve_;
    std::vector<bool> escritas_;
    int porEscrever_ = 0;
};

} // namespace talvex::shellui
