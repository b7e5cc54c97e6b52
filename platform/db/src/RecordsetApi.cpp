// Recordset: the public handle; each call checks that the recordset was
// opened (91) and forwards to its state in RecordsetImpl.
#include "RecordsetImpl.h"

namespace talvex::db {

using detail::RecordsetImpl;

// The special members are defaulted here because destroying a RecordsetImpl through
// std::unique_ptr needs its complete type, which RecordsetImpl.h supplies.
Recordset::Recordset() = default;
Recordset::~Recordset() = default;
Recordset::Recordset(Recordset&&) noexcept = default;
Recordset& Recordset::operator=(Recordset&&) noexcept = default;
Recordset::Recordset(std::unique_ptr<RecordsetImpl> impl) : impl_(std::move(impl)) {}

// A default-constructed or moved-from handle has no state and gives 91; check() then gives 3420
// for a closed recordset or database. The reference is non-const although the method is const, so
// const readers can still load rows and keys.
RecordsetImpl& Recordset::impl() const {
    if (!impl_) throw DbError(erro::ObjectNotSet, QStringLiteral("Object variable not set."));
    impl_->check();
    return *impl_;
}

// Turns the error from check() into false. Testing `closed` first spares a throw for a recordset
// that was closed itself, leaving the catch for a closed database.
bool Recordset::isOpen() const {
    return impl_ && !impl_->closed && [this] {
        try {
            impl_->check();
            return true;
        } catch (const DbError&) {
            return false;
        }
    }();
}

Recordset::Kind Recordset::kind() const {
    return impl().kind;
}

// Goes round impl(), whose throw would end the program from a noexcept function; an empty handle
// is left alone.
void Recordset::close() noexcept {
    if (impl_) impl_->close();
}

void Recordset::requery() {
    impl().requery();
}

// On an empty recordset both eof() and bof() are true, as row 0 does not exist. Before the first
// of three rows, bof() is true and eof() false.
bool Recordset::eof() const {
    return impl().eof();
}
bool Recordset::bof() const {
    return impl().bof();
}
void Recordset::moveFirst() {
    impl().moveFirst();
}
void Recordset::moveLast() {
    impl().moveLast();
}
void Recordset::moveNext() {
    impl().moveNext();
}
void Recordset::movePrevious() {
    impl().movePrevious();
}
// Needs every row's key first, so on a large keyed snapshot it costs far more than eof(), which
// asks for one row.
int Recordset::recordCount() const {
    return impl().count();
}
int Recordset::absolutePosition() const {
    return impl().absolutePosition();
}
Bookmark Recordset::bookmark() const {
    return impl().bookmark();
}
void Recordset::setBookmark(Bookmark b) {
    impl().setBookmark(b);
}
Bookmark Recordset::lastModified() const {
    return impl().lastModified();
}

void Recordset::findFirst(const QString& c, const QVariantList& p) {
    impl().find(RecordsetImpl::Direction::First, c, p);
}
void Recordset::findNext(const QString& c, const QVariantList& p) {
    impl().find(RecordsetImpl::Direction::Next, c, p);
}
void Recordset::findPrevious(const QString& c, const QVariantList& p) {
    impl().find(RecordsetImpl::Direction::Previous, c, p);
}
void Recordset::findLast(const QString& c, const QVariantList& p) {
    impl().find(RecordsetImpl::Direction::Last, c, p);
}
bool Recordset::noMatch() const {
    return impl().noMatch;
}

int Recordset::fieldCount() const {
    return impl().fieldCount();
}
int Recordset::fieldIndex(const QString& name) const {
    return impl().fieldIndex(name);
}
QStringList Recordset::fieldNames() const {
    return impl().fieldNames();
}
bool Recordset::hasField(const QString& name) const {
    return impl().fieldIndex(name, false) >= 0;
}

QVariant Recordset::value(const QString& name) const {
    RecordsetImpl& r = impl();
    return r.value(r.fieldIndex(name));
}
QVariant Recordset::value(int index) const {
    return impl().value(index);
}
// Null is an invalid QVariant; an empty string is a valid value and so not Null.
bool Recordset::isNull(const QString& name) const {
    return !value(name).isValid();
}

namespace {
[[noreturn]] void invalidNull(const QString& name) {
    throw DbError(erro::InvalidUseOfNull, QStringLiteral("Invalid use of Null: ") + name);
}
[[noreturn]] void mismatch(const QString& name) {
    throw DbError(erro::TypeMismatch, QStringLiteral("Type mismatch: ") + name);
}
} // namespace

QString Recordset::text(const QString& name) const {
    const QVariant v = value(name);
    if (!v.isValid()) invalidNull(name);
    // QVariant::toString() has no built-in conversion for Currency, so the amount formats itself.
    if (v.metaType() == QMetaType::fromType<Currency>()) return v.value<Currency>().toString();
    return v.toString();
}

// Only Null gives `orElse`; an empty string is returned as it is.
QString Recordset::textOr(const QString& name, const QString& orElse) const {
    const QVariant v = value(name);
    return v.isValid() ? text(name) : orElse;
}

Currency Recordset::currency(const QString& name) const {
    return detail::currencyOf(value(name), name);
}

namespace detail {

// Whole numbers go in as units without passing through double. Text that does not parse, and other
// types such as dates, end in 13.
Currency currencyOf(const QVariant& v, const QString& name) {
    if (!v.isValid()) invalidNull(name);
    if (v.metaType() == QMetaType::fromType<Currency>()) return v.value<Currency>();
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
        return Currency::fromUnits(v.toLongLong());
    case QMetaType::Double:
        return Currency::fromDouble(v.toDouble());
    case QMetaType::QString:
        if (auto c = Currency::parse(v.toString())) return *c;
        break;
    default:
        break;
    }
    mismatch(name);
}

} // namespace detail

QDate Recordset::date(const QString& name) const {
    const QVariant v = value(name);
    if (!v.isValid()) invalidNull(name);
    if (v.metaType().id() == QMetaType::QDate) return v.toDate();
    // Keeps the date part of a longer text: "2024-03-05 14:30:00" is cut to "2024-03-05". Text not
    // in that form, such as "5.3.2024", gives 13.
    const QDate d = QDate::fromString(v.toString().left(10), Qt::ISODate);
    if (!d.isValid()) mismatch(name);
    return d;
}

// Null reads as false here, where text(), currency() and date() throw 94.
bool Recordset::yesNo(const QString& name) const {
    const QVariant v = value(name);
    if (!v.isValid()) return false;
    // Text is refused because toBool() takes any string but "", "0" and "false" as true, so "No"
    // would read as yes.
    if (v.metaType().id() == QMetaType::QString) mismatch(name);
    return v.toBool();
}

void Recordset::addNew() {
    impl().addNew();
}
void Recordset::edit() {
    impl().edit();
}
void Recordset::setValue(const QString& name, const QVariant& v) {
    RecordsetImpl& r = impl();
    r.setValue(r.fieldIndex(name), v);
}
void Recordset::update() {
    impl().update();
}
void Recordset::cancelUpdate() {
    impl().cancelUpdate();
}
void Recordset::remove() {
    impl().remove();
}
// True for a pending addNew() as well as a pending edit().
bool Recordset::editing() const {
    return impl().editing();
}

void Recordset::copyRest(const std::vector<int>& fields, RowCopy& into) {
    impl().copyRest(fields, into);
}

} // namespace talvex::db
