// The old desktop engine's text rules, as plain functions: folding for
// comparison (letter case and accents ignored) and the LIKE pattern
// matcher. Database registers them on every connection (collation JET,
// function like); they are public so other code can compare texts the
// way the database does.
#pragma once

#include <QString>
#include <string_view>

namespace talvex::db {

// Collation order of two UTF-8 texts: <0, 0, >0. "É" == "é" == "e".
int jetCompare(std::string_view a, std::string_view b);
int jetCompare(const QString& a, const QString& b);

// True when `text` matches `pattern`: "*" any run (also empty), "?" one
// character, "#" one digit 0-9, "[abc]" one of, "[a-z]" a range,
// "[!abc]" none of; "[*]", "[?]", "[#]" match the character itself. Case
// and accents ignored. A malformed pattern (unclosed "[") never matches.
bool jetLike(const QString& pattern, const QString& text);

// The folded form used by both: lower case, accents removed.
QString jetFold(const QString& s);

} // namespace talvex::db
