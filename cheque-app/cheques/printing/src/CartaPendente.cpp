// What a cheque letter waits for; see CartaPendente.h.
#include "talvex/printing/CartaPendente.h"

#include <utility>

namespace talvex::printing {

namespace {
std::function<void()>& pendente() {
    static std::function<void()> f;
    return f;
}
} // namespace

void AguardaCartaCheque(std::function<void()> depoisDeImpressa) {
    pendente() = std::move(depoisDeImpressa);
}

void CartaChequeImpressa() {
    // Taken first: a second print of the same letter posts nothing again.
    std::function<void()> f = std::exchange(pendente(), {});
    if (f) f();
}

void EsqueceCartaCheque() {
    pendente() = {};
}

} // namespace talvex::printing
