// The amount of a cheque written out in European Portuguese words.
//
// The cheque form calls QuantiaPorExtenso with the text of its amount box
// on every change; the lower-case result is kept with the box, the same
// with its first letter upper-cased is shown, stored with the cheque,
// printed and put on the clipboard. Always euros and cents.
// Invariants: for every amount from 0 to 999,999,999.99 the result is one
// single-spaced line of at most 153 characters; nothing here fails.
#pragma once

#include <QString>
#include <QStringView>

#include "talvex/runtime/Formatos.h"

namespace talvex {

inline constexpr Moeda kMaiorQuantia = Moeda{99999999999} * 100; // 999,999,999.99
inline constexpr int kMaiorExtenso = 153;

// One group of three figures (0..999) in lower-case words; "" for 0.
QString CentenaPorExtenso(int grupo);

// The words of an amount, lower case ("zero" for 0). The amount is rounded
// to whole cents, halves away from zero. An amount that rounds above
// kMaiorQuantia gives the empty text (the cheque form refuses it when the
// box is left); a negative one the words of its absolute value after
// "menos ".
QString ExtensoDeQuantia(Moeda quantia);

// The words of the amount in a text, read as LeQuantia reads it ("zero" for
// an empty text, the empty text when it is no amount), lower case: the Tag
// of the amount box.
QString QuantiaPorExtenso(QStringView textoQuantia);

// The caption form: first character upper-cased ("Vinte e um euros ...").
QString Capitaliza(const QString& extenso);

} // namespace talvex
