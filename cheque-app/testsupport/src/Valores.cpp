// The tests' value helpers; see Valores.h.
#include "talvex/testsupport/Valores.h"

#include "db/Currency.h"

namespace talvex::testsupport {

QVariant euros(const char* valor) {
    const auto c = db::Currency::parse(QString::fromLatin1(valor));
    return c ? QVariant::fromValue(*c) : QVariant();
}

} // namespace talvex::testsupport
