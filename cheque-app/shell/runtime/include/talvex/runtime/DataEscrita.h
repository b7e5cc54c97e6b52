// A date box that refuses a day its month does not have. Typing "31", then
// the month "02", makes a date box move the day to the month's last one
// (28-02) without a word; hooked here, the box goes back to the date it had,
// says why, and keeps the focus for the correction.
#pragma once

#include <QString>
#include <functional>

class QDateEdit;

namespace talvex {

// The message of a day its month does not have ("31", "02", "2026").
QString MensagemDataInexistente(const QString& dia, const QString& mes, const QString& ano);

// Hooks `campo` (any display format with numeric day, month and year):
// `avisa` shows the message.
void RecusaDataInexistente(QDateEdit* campo, std::function<void(const QString&)> avisa);

} // namespace talvex
