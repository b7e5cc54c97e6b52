// Helpers over the recording printer's log for the printout tests.
#pragma once

#include "print/RecordingPrinter.h"

#include <QString>
#include <vector>

namespace teste {

// Text ops in order, each tagged with the document and the page (both
// 0-based, pages counted across documents) it fell in.
struct TextoImpresso {
    print::PrintOp op;
    int documento;
    int pagina;
};

inline std::vector<TextoImpresso> textosPorDocumento(const print::RecordingPrinter& p) {
    std::vector<TextoImpresso> r;
    int doc = 0, pagina = 0;
    for (const print::PrintOp& op : p.ops) {
        if (op.kind == print::PrintOp::Kind::EndDoc) ++doc, ++pagina;
        if (op.kind == print::PrintOp::Kind::NewPage) ++pagina;
        if (op.kind == print::PrintOp::Kind::Text) r.push_back({op, doc, pagina});
    }
    return r;
}

// Every text op with exactly this text.
inline std::vector<TextoImpresso> procura(const print::RecordingPrinter& p, const QString& texto) {
    std::vector<TextoImpresso> r;
    for (const TextoImpresso& t : textosPorDocumento(p))
        if (t.op.text == texto) r.push_back(t);
    return r;
}

inline int contaOps(const print::RecordingPrinter& p, print::PrintOp::Kind k) {
    int n = 0;
    for (const print::PrintOp& op : p.ops)
        n += op.kind == k;
    return n;
}

} // namespace teste
