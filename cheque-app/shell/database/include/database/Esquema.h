// The cheque program's tables (clientes, contas, Tabela1, moradas,
// Tabelas) as SQL, and the function that makes an empty database from
// them. The program itself never creates or alters a table: the set-up
// tool calls CriaBaseDados when it prepares a fresh working folder.
//
// Column kinds: TEXT COLLATE JET (case and accents ignored), DATE (ISO
// text), CURRENCY (64-bit count of ten-thousandths), YESNO (0/1),
// INTEGER; the counters are INTEGER PRIMARY KEY. Cheque amounts
// (Tabela1.quantia) are text.
#pragma once

#include <QString>

namespace talvex {

extern const char* const EsquemaBaseDados;

// Creates the database file `caminho` with every table, empty.
// DbError 3204 when the file exists already.
void CriaBaseDados(const QString& caminho);

} // namespace talvex
