// The program's clock: today's date and the current time for every form that
// proposes a date. Reads the system clock unless a test has set it; a set
// clock stands still until it is set again or released.
#pragma once

#include <QDate>
#include <QDateTime>
#include <optional>

namespace talvex::shellui {

class Relogio {
public:
    static QDate hoje();
    static QDateTime agora();
    // Fixes the clock at t (tests); fixo(std::nullopt) goes back to the system clock.
    static void fixo(std::optional<QDateTime> t);
};

// Sets the clock for the life of the object, then gives back the system clock.
class RelogioFixo {
public:
    explicit RelogioFixo(QDateTime t) { Relogio::fixo(t); }
    explicit RelogioFixo(QDate d) { Relogio::fixo(QDateTime(d, QTime(12, 0))); }
    ~RelogioFixo() { Relogio::fixo(std::nullopt); }
    RelogioFixo(const RelogioFixo&) = delete;
    RelogioFixo& operator=(const RelogioFixo&) = delete;
};

} // namespace talvex::shellui
