// The log-in's reads and its one write on table Tabelas, kept out of the
// form: the user rows it lists, the rights of the user who logged in, and
// the replacement of a code stored in the clear by its hash.
//
// What each leaves in the shared RsTabelas: LeUtilizadoresAcesso and
// PermissoesGuardadas leave it on all of Tabelas ordered by Item, as the
// log-in always did. Every routine throws db::DbError.
#pragma once

#include <QString>
#include <optional>
#include <vector>

namespace talvex::shellui {

struct UtilizadorListado {
    QString nome;
    QString codigo; // Valor as stored (a hash, or numerals in the clear); empty when null
};

// The rows of Tipo 1 whose Designação is not null, in Item order.
std::vector<UtilizadorListado> LeUtilizadoresAcesso();

// permissões of the first user row of that name (letter case ignored);
// nullopt when there is none.
std::optional<QString> PermissoesGuardadas(const QString& nome);

// Whether a stored code is one kept in the clear, numerals only, as older
// databases hold them.
bool CodigoEmClaro(const QString& guardado);

// Stores `hash` in place of the clear code `emClaro` of the user rows of
// that name that still hold it; the number of rows changed.
int CifraCodigoGuardado(const QString& nome, const QString& emClaro, const QString& hash);

} // namespace talvex::shellui
