// Password hashing of access codes over libsodium; see CodigoAcesso.h.
#include "CodigoAcesso.h"

#include <sodium.h>

#include <QByteArray>

namespace talvex::shellui {

namespace {
bool sodiumPronto() {
    // sodium_init gives 0 the first time, 1 when already done and -1 on failure. The static keeps
    // the first result for the whole run, so a failure is not retried.
    static const bool pronto = sodium_init() >= 0;
    return pronto;
}
} // namespace

QString cifraCodigo(const QString& codigo) {
    if (!sodiumPronto()) return {};
    const QByteArray claro = codigo.toUtf8();
    char hash[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(hash, claro.constData(), static_cast<unsigned long long>(claro.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        return {};
    // The result is plain ASCII text holding the salt and cost settings beside the hash, so
    // confereCodigo needs nothing else stored.
    return QString::fromLatin1(hash);
}

bool confereCodigo(const QString& guardado, const QString& escrito) {
    const QString g = guardado.trimmed();
    if (g.isEmpty()) return escrito.isEmpty();
    if (!sodiumPronto()) return false;
    const QByteArray hash = g.toLatin1();
    // crypto_pwhash_STRBYTES counts the closing zero, so a genuine hash is always shorter than it.
    if (hash.size() >= crypto_pwhash_STRBYTES || !hash.startsWith("$argon2")) return false;
    const QByteArray claro = escrito.toUtf8();
    return crypto_pwhash_str_verify(hash.constData(), claro.constData(),
                                    static_cast<unsigned long long>(claro.size())) == 0;
}

} // namespace talvex::shellui
