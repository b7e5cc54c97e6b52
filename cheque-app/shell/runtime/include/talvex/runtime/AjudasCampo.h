// Shared field and grid helpers: the field colours on entering and leaving,
// the key filters of amount and code boxes, the search-text cleaner and the
// alternating grid rows.
//
// The logic is plain functions over values so it is testable without
// windows; the widget adapters below apply it to Qt controls. None keeps
// state. Colours are given as the program writes them, &H00BBGGRR.
#pragma once

#include <cstdint>

#include <QColor>
#include <QString>
#include <QStringView>

class QWidget;
class QTableWidget;

namespace talvex {

inline constexpr std::uint32_t kCorFocoEntrada = 0x80FF80; // light green
inline constexpr std::uint32_t kCorFocoSaida = 0xFFFFFF;   // white
inline constexpr std::uint32_t kCorLinhaPar = 0xFFFFC0;    // light cyan
// Odd grid rows take the system colour of a window's background.

// &H00BBGGRR to a QColor (blue in the high byte).
QColor CorBGR(std::uint32_t bgr);

// Key filters: return the key code kept, or 0 (and the caller cancels the
// key and beeps; `beep`, when given, is set to whether a beep is due).
// Valor keeps backspace (8), "," (44), "." (46) and "0".."9"; Numero keeps
// only "0".."9".
std::uint16_t FiltraTeclaValor(std::uint16_t codigo, bool* beep = nullptr);
std::uint16_t FiltraTeclaNumero(std::uint16_t codigo, bool* beep = nullptr);

// The search-text cleaner: blanks off both ends, then only characters whose
// Windows-1252 code lies in 32-33, 35-38, 40-93, 97-125 or 160-255 are
// kept, then blanks off both ends again. No apostrophe or double quote
// ever comes out.
QString LimpaTextoProcura(QStringView texto);

// Colour of grid row r (row 0, the heading, is never painted): the system
// window colour for odd rows, kCorLinhaPar for even rows. `corJanela` is
// the system colour to use for odd rows.
QColor CorLinhaGrelha(int linha, const QColor& corJanela);

// Widget adapters, for line edits, combo boxes, spin boxes and text edits:
// FocoEntrada paints light green and selects the whole text,
// FocoEntradaCor only paints, FocoSaida paints white.
void FocoEntrada(QWidget* campo);
void FocoEntradaCor(QWidget* campo);
void FocoSaida(QWidget* campo);
// Hooks a field's focus events: entering paints light green (and selects
// the whole text when `seleccionaTexto`), leaving paints white.
void InstalaCoresFoco(QWidget* campo, bool seleccionaTexto = true);

// Hooks a field's typed characters through FiltraTeclaValor or
// FiltraTeclaNumero: a refused character is dropped with the system beep.
// Keys that type nothing (arrows, Delete, Tab) are left alone.
enum class FiltroTeclas { Valor, Numero };
void InstalaFiltroTeclas(QWidget* campo, FiltroTeclas filtro);

// The cleaned text of a line edit or combo box (its text is not changed).
QString LimpaTextoProcura(const QWidget* campo);
// Paints every cell's background by row. The heading is the table's own
// header, so table row i is grid row i + 1: table row 0 takes the window
// colour, row 1 light cyan, and so on. Leaves the current cell on the last
// cell painted; a table with no rows is left alone.
void PintaLinhasGrelha(QTableWidget* grelha);

} // namespace talvex
