// Fuzz target of the cheque amount readings: any text typed, pasted or
// found in a cheque row. Beyond "no crash": an amount the box accepts has at
// most two decimals and reads back the same from the box's form and the
// stored form; a refused one has its reason; the stored reading of the
// form the box shows is the same amount.
#include <QString>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "talvex/runtime/Quantia.h"

using namespace talvex;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString texto =
        QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const LeituraQuantia l = LeQuantiaTexto(texto);
    if (l.valor) {
        if (l.erro != ErroQuantia::Nenhum || *l.valor < 0 || *l.valor % 100 != 0) abort();
        if (LeQuantia(TextoQuantia(*l.valor)) != l.valor) abort();
        if (LeQuantia(QuantiaGuardada(*l.valor)) != l.valor) abort();
        if (LeQuantiaGuardada(QuantiaGuardada(*l.valor)) != l.valor) abort();
    } else if (l.erro == ErroQuantia::Nenhum) {
        abort();
    }
    if (const auto g = LeQuantiaGuardada(texto)) {
        const QString mostrada = MostraQuantia(texto);
        if (*g >= 0 && LeQuantiaGuardada(mostrada) != g) abort();
    }
    (void)MensagemQuantia(l.erro, texto);
    return 0;
}
