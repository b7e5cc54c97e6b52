// DbError: the numbered error of the recordset layer.
#include "db/DbError.h"

namespace talvex::db {

DbError::DbError(int number, const QString& text)
    : std::runtime_error(text.toStdString()), number_(number) {}

} // namespace talvex::db
