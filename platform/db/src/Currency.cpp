// Currency: parsing and printing of four-decimal fixed-point amounts.
// Parsing is strict (no grouping, at most four decimals) so that a text
// that is not an amount is refused rather than half read.
#include "db/Currency.h"

#include <cmath>
#include <limits>

namespace talvex::db {

Currency Currency::fromDouble(double v) {
    double scaled = v * kScale;
    scaled = scaled < 0 ? std::ceil(scaled - 0.5) : std::floor(scaled + 0.5);
    return Currency{static_cast<std::int64_t>(scaled)};
}

std::optional<Currency> Currency::parse(const QString& text) {
    const QString t = text.trimmed();
    int i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == u'-' || t[i] == u'+')) {
        negative = t[i] == u'-';
        ++i;
    }
    constexpr std::int64_t limit = std::numeric_limits<std::int64_t>::max() / 10 - 10;
    std::int64_t units = 0;
    int digits = 0;
    while (i < t.size() && t[i].isDigit() && t[i].unicode() < 128) {
        if (units > limit / kScale) return std::nullopt;
        units = units * 10 + (t[i].unicode() - u'0');
        ++i;
        ++digits;
    }
    std::int64_t frac = 0;
    int decimals = 0;
    if (i < t.size() && (t[i] == u'.' || t[i] == u',')) {
        ++i;
        while (i < t.size() && t[i].isDigit() && t[i].unicode() < 128) {
            if (++decimals > 4) return std::nullopt;
            frac = frac * 10 + (t[i].unicode() - u'0');
            ++i;
        }
    }
    if (i != t.size() || digits + decimals == 0) return std::nullopt;
    while (decimals < 4) {
        frac *= 10;
        ++decimals;
    }
    std::int64_t v = units * kScale + frac;
    return Currency{negative ? -v : v};
}

QString Currency::toString() const {
    const bool negative = ten_thousandths < 0;
    // Work in unsigned so the most negative value prints too.
    std::uint64_t mag = negative ? 0 - static_cast<std::uint64_t>(ten_thousandths)
                                 : static_cast<std::uint64_t>(ten_thousandths);
    QString s = QString::number(mag / kScale);
    std::uint64_t frac = mag % kScale;
    if (frac != 0) {
        QString f = QString::number(frac).rightJustified(4, u'0');
        while (f.endsWith(u'0'))
            f.chop(1);
        s += u'.' + f;
    }
    return negative ? u'-' + s : s;
}

} // namespace talvex::db
