// Currency: a fixed-point amount with four decimals, held as a signed
// 64-bit count of ten-thousandths, exactly as the database stores it.
// Used wherever the cheque program adds or compares euros; never a double
// on the way in or out of the database. Travels in a QVariant
// (QVariant::fromValue(c), v.value<Currency>()).
#pragma once

#include <QMetaType>
#include <QString>
#include <compare>
#include <cstdint>
#include <optional>

namespace talvex::db {

struct Currency {
    std::int64_t ten_thousandths = 0;

    static constexpr std::int64_t kScale = 10000;

    static constexpr Currency fromTenThousandths(std::int64_t v) { return Currency{v}; }
    static constexpr Currency fromUnits(std::int64_t euros) { return Currency{euros * kScale}; }
    // Rounds half away from zero to four decimals.
    static Currency fromDouble(double v);
    // "1234.5", "-0,75", "  12" (blanks at both ends allowed; '.' or ',' as
    // the decimal separator; no grouping). Empty result on anything else or
    // on more than four decimals.
    static std::optional<Currency> parse(const QString& text);

    double toDouble() const { return double(ten_thousandths) / kScale; }
    // Plain form with '.' and no trailing zeros: "2500.75", "-3", "0.0001".
    QString toString() const;

    friend constexpr auto operator<=>(Currency, Currency) = default;
    friend constexpr Currency operator+(Currency a, Currency b) {
        return Currency{a.ten_thousandths + b.ten_thousandths};
    }
    friend constexpr Currency operator-(Currency a, Currency b) {
        return Currency{a.ten_thousandths - b.ten_thousandths};
    }
    constexpr Currency operator-() const { return Currency{-ten_thousandths}; }
    constexpr Currency& operator+=(Currency b) {
        ten_thousandths += b.ten_thousandths;
        return *this;
    }
    constexpr Currency& operator-=(Currency b) {
        ten_thousandths -= b.ten_thousandths;
        return *this;
    }
};

} // namespace talvex::db

Q_DECLARE_METATYPE(talvex::db::Currency)
