// RowCopy (db/RowCopy.h) and Recordset::copyRest: the rows from the
// current one to the last, each copied where the view reads it (in place
// on a keyed snapshot's walk), the view left after its last row as a walk
// of moveNext would leave it.
#include "RecordsetImpl.h"
#include "db/RowCopy.h"

namespace talvex::db {

using namespace detail;

std::size_t RowCopy::at(std::size_t r, int f) const {
    if (r >= offsets_.size() || f < 0 || f >= fieldCount())
        throw DbError(erro::ItemNotFound, QStringLiteral("Item not found in this collection."));
    std::size_t pos = offsets_[r];
    for (int i = 0; i < f; ++i)
        readRaw(arena_, pos);
    return pos;
}

QVariant RowCopy::value(std::size_t r, int f) const {
    std::size_t pos = at(r, f);
    return rawToVariant(ColumnKind(kinds_[std::size_t(f)]), readRaw(arena_, pos));
}

bool RowCopy::isNull(std::size_t r, int f) const {
    std::size_t pos = at(r, f);
    return readRaw(arena_, pos).tag == TagNull;
}

QString RowCopy::text(std::size_t r, int f) const {
    std::size_t pos = at(r, f);
    const RawValue v = readRaw(arena_, pos);
    if (v.tag == TagText) return QString::fromUtf8(v.data, v.len);
    return v.tag == TagNull ? QString() : value(r, f).toString();
}

Currency RowCopy::currency(std::size_t r, int f) const {
    return currencyOf(value(r, f), QStringLiteral("field %1").arg(f));
}

namespace detail {

void RecordsetImpl::copyRest(const std::vector<int>& fields, RowCopy& into) {
    check();
    into = RowCopy{};
    for (const int f : fields) {
        if (f < 0 || f >= fieldCount())
            throw DbError(erro::ItemNotFound,
                          QStringLiteral("Item not found in this collection."));
        into.kinds_.push_back(int(kinds_[std::size_t(f)]));
    }
    leaveRow();
    if (onDeleted_)
        onDeleted_ = false; // the deleted row's place names the next row
    else if (pos_ < 0)
        pos_ = 0;
    while (hasRow(pos_)) {
        const std::size_t start = into.arena_.size();
        if (walkGivesKeys_ && pos_ == walkRowPos_) {
            for (const int f : fields)
                appendColumn(into.arena_, walk_.get(), f + 1);
        } else {
            requireRow();
            for (const int f : fields)
                appendRaw(into.arena_, row_[std::size_t(f)]);
        }
        into.offsets_.push_back(start);
        leaveRow();
        ++pos_;
    }
}

} // namespace detail
} // namespace talvex::db
