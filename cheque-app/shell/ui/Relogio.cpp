// System or fixed clock; see Relogio.h.
#include "Relogio.h"

namespace talvex::shellui {

namespace {
std::optional<QDateTime> relogioFixo;
}

QDate Relogio::hoje() { return agora().date(); }

QDateTime Relogio::agora() { return relogioFixo ? *relogioFixo : QDateTime::currentDateTime(); }

void Relogio::fixo(std::optional<QDateTime> t) { relogioFixo = std::move(t); }

} // namespace talvex::shellui
