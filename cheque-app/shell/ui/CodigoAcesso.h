// Access codes of the supervisor and the users, kept only as salted password
// hashes (libsodium's crypto_pwhash_str). The users form stores what
// cifraCodigo returns in Tabelas.Valor; the log-in and the supervisor setting
// compare through confereCodigo. Invariant: no code is ever stored, logged or
// shown in the clear.
#pragma once

#include <QString>

namespace talvex::shellui {

// Salted hash of a code, ready to store; empty when hashing fails (no memory).
QString cifraCodigo(const QString& codigo);

// Whether the code typed at log-in matches a stored value. The stored value is
// trimmed first; an empty stored value (a null Valor) matches only an empty
// code; anything else must be a hash made by cifraCodigo; a value that is not
// one never matches.
bool confereCodigo(const QString& guardado, const QString& escrito);

} // namespace talvex::shellui
