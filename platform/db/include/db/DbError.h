// Errors of the recordset layer. Every failure that reaches a caller is a
// DbError carrying the number the cheque program's handlers test (the
// numbers of the old desktop database engine) and a short text. Callers
// catch DbError and switch on number(); nothing else is thrown for a
// database condition.
#pragma once

#include <QString>
#include <stdexcept>

namespace talvex::db {

// The numbers the program reacts to. Keep them stable: handlers compare
// against these values and messages show them.
namespace erro {
inline constexpr int InvalidUseOfNull = 94; // a Null read as a text, number or date
inline constexpr int ObjectNotSet = 91;     // recordset or database never opened
inline constexpr int TypeMismatch = 13;
inline constexpr int FileNotFound = 53; // file operations of the shell
inline constexpr int FileAlreadyExists = 58;
inline constexpr int PermissionDenied = 70;
inline constexpr int PathFileAccess = 75;
inline constexpr int UpdateWithoutEdit = 3020; // Update or a field write without AddNew/Edit
inline constexpr int NoCurrentRecord = 3021;   // EOF/BOF, empty view
inline constexpr int DuplicateKey = 3022;      // unique index refused the row
inline constexpr int DatabaseNotFound = 3024;  // the database file does not exist
inline constexpr int DiskFull = 3026;
inline constexpr int ReadOnly = 3027; // write through a read-only view
inline constexpr int DiskIo = 3043;
inline constexpr int Damaged = 3049;          // not a database, or a damaged one
inline constexpr int CannotOpen = 3051;       // no permission to open the file
inline constexpr int TooFewParameters = 3061; // unknown column, missing parameter
inline constexpr int SyntaxError = 3075;
inline constexpr int TableNotFound = 3078;
inline constexpr int BadBookmark = 3159;
inline constexpr int FieldNotUpdatable = 3164; // a counter field written
inline constexpr int RecordDeleted = 3167;
inline constexpr int ChangedByOther = 3197; // optimistic check failed at Update
inline constexpr int DatabaseExists = 3204;
inline constexpr int InTransaction = 3246;
inline constexpr int Locked = 3260;          // locked by another user
inline constexpr int ItemNotFound = 3265;    // no field of that name
inline constexpr int Exclusive = 3356;       // another program holds it exclusively
inline constexpr int ObjectClosed = 3420;    // used after Close
inline constexpr int ConversionError = 3421; // value does not fit the field's kind
} // namespace erro

class DbError : public std::runtime_error {
  public:
    DbError(int number, const QString& text);
    int number() const noexcept { return number_; }
    QString text() const { return QString::fromUtf8(what()); }

  private:
    int number_;
};

// The number of the DbError that f raises, 0 when it raises none: how
// callers and tests ask "which error did this step give".
template <class F> int errorOf(F&& f) {
    try {
        f();
    } catch (const DbError& e) {
        return e.number();
    }
    return 0;
}

} // namespace talvex::db
