// RowCopy: chosen fields of many rows of a Recordset, copied in one pass
// into one compact buffer (Recordset::copyRest) and read back by row and
// field, each value as Recordset::value gives it. A long listing reads its
// rows once this way and makes text only of the rows it shows.
#pragma once

#include "db/Currency.h"

#include <QString>
#include <QVariant>
#include <cstddef>
#include <string>
#include <vector>

namespace talvex::db {

namespace detail {
class RecordsetImpl;
}

class RowCopy {
  public:
    std::size_t size() const { return offsets_.size(); }
    bool empty() const { return offsets_.empty(); }
    int fieldCount() const { return int(kinds_.size()); }
    // Field `f` (its place in the list given to copyRest) of row `r`; Null
    // is an invalid QVariant.
    QVariant value(std::size_t r, int f) const;
    bool isNull(std::size_t r, int f) const;
    // A text field's text (Null: empty), without making a QVariant.
    QString text(std::size_t r, int f) const;
    // An amount, as Recordset::currency reads one (94 when Null).
    Currency currency(std::size_t r, int f) const;

  private:
    friend class detail::RecordsetImpl;
    std::size_t at(std::size_t r, int f) const; // where the value starts
    std::string arena_;
    std::vector<std::size_t> offsets_;
    std::vector<int> kinds_; // detail::ColumnKind of each field
};

} // namespace talvex::db
