// The cheque program's own regional formats, whatever the machine's locale.
//
// Short dates "dd-mm-yyyy", "," before decimals, "." between thousands;
// number patterns in the platform's notation ("##,###,###,##0.00": ","
// groups thousands, "." marks the decimals, "0" a figure always shown, "#"
// a figure shown when significant), written out with the program's
// separators. Also the two ways the program reads numbers from text and
// the blank that stands for a plus sign in numbers written as text.
// Used by every form and report; never consults QLocale or the C locale.
// Currency values are 64-bit counts of ten-thousandths (Moeda).
#pragma once

#include <cstdint>
#include <optional>

#include <QDate>
#include <QString>
#include <QStringView>

namespace talvex {

using Moeda = std::int64_t; // ten-thousandths of a euro
inline constexpr Moeda kMoedaUnidade = 10000;

inline constexpr QChar kSeparadorDecimal = u',';
inline constexpr QChar kSeparadorMilhares = u'.';
inline constexpr const char* kPadraoValor = "##,###,###,##0.00";

// A number written with a pattern, halves rounded away from zero at the
// pattern's last decimal; a minus sign in front when the written value is
// not zero. Integer figures beyond the pattern's are all written. Other
// characters of the pattern are copied; "%" multiplies by 100.
QString Formata(double valor, QStringView padrao);
// Same for a currency value, exactly (no binary rounding).
QString FormataMoeda(Moeda valor, QStringView padrao);

// Short date "dd-mm-yyyy"; the empty text for an invalid date.
QString FormataData(const QDate& data);
// Reads "dd-mm-yyyy" (also "d-m-yyyy"; "/" accepted in place of "-");
// nullopt when the text is not a valid date of that form.
std::optional<QDate> LeData(QStringView texto);

// The number a text begins with: blanks (space, tab, CR, LF) skipped
// wherever they stand, an optional sign, figures, a "." and decimals, an
// optional exponent (E or D); reading stops at the first character that
// cannot continue it (a "," ends it). 0 when there is none.
double ValorInicial(QStringView texto);
// The same reading taken exactly to ten-thousandths (halves to even, as a
// currency conversion does); nullopt when the value does not fit.
std::optional<Moeda> MoedaInicial(QStringView texto);

// A whole text read as a number in the regional format: blanks around it,
// an optional sign, figures with optional "." between thousands, optional
// "," and decimals. nullopt when the text is anything else (empty included).
std::optional<double> LeNumeroRegional(QStringView texto);
// The same as a currency value (halves to even at the fifth decimal);
// nullopt also when it does not fit.
std::optional<Moeda> LeMoedaRegional(QStringView texto);

// A number in its general form with the regional separators: up to 15
// significant figures, no thousands separator, decimals only when it has
// them ("10", "10,5", "-0,2", "10,4666666666667").
QString TextoNumero(double valor);

// A whole number written as text: a blank in front where a plus sign
// would stand (" 12", "-12", " 0").
QString TextoComSinal(std::int64_t n);

// Halves to the even neighbour; nullopt when the result leaves the type.
std::optional<std::int16_t> ArredondaInteiro16(double v);
std::optional<std::int32_t> ArredondaInteiro32(double v);

} // namespace talvex
