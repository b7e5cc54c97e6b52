// Value helpers the cheque program's tests share: texts shown readably in
// GoogleTest's failure messages, and euro amounts written as field values.
#pragma once

#include <QString>
#include <QVariant>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace talvex::testsupport {

// A euro amount as a field value ("12.5"); an empty text is Null.
QVariant euros(const char* valor);

} // namespace talvex::testsupport
