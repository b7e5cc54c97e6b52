// Fuzz target of the recordset layer's LIKE matcher and text order. Input:
// pattern, a NUL byte, text (both UTF-8, possibly malformed). Beyond "no
// crash": the text matches its own fully escaped pattern, and the order is
// reflexive and antisymmetric.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "db/JetText.h"

using talvex::db::jetCompare;
using talvex::db::jetLike;

namespace {

int sign(int v) { return (v > 0) - (v < 0); }

// Every wildcard of `text` in brackets, so the pattern names the text itself.
QString escaped(const QString& text) {
    QString out;
    for (QChar c : text) {
        if (c == u'*' || c == u'?' || c == u'#' || c == u'[') {
            out += u'[';
            out += c;
            out += u']';
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view all(reinterpret_cast<const char*>(data), size);
    const size_t cut = all.find('\0');
    const std::string_view pattern = all.substr(0, cut);
    const std::string_view text = cut == std::string_view::npos ? std::string_view{} : all.substr(cut + 1);
    const QString p = QString::fromUtf8(pattern.data(), static_cast<qsizetype>(pattern.size()));
    const QString t = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));

    (void)jetLike(p, t);
    if (!jetLike(escaped(t), t)) abort();
    if (jetCompare(pattern, pattern) != 0 || jetCompare(p, p) != 0) abort();
    if (sign(jetCompare(pattern, text)) != -sign(jetCompare(text, pattern))) abort();
    if (sign(jetCompare(p, t)) != -sign(jetCompare(t, p))) abort();
    return 0;
}
