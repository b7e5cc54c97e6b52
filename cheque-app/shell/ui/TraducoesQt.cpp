// Qt's Portuguese catalogues behind one translator; see TraducoesQt.h.
#include "TraducoesQt.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <cstring>

namespace talvex::shellui {

namespace {

// Contexts Qt 6 asks for and the context the older catalogue holds them in.
struct ContextoAntigo {
    const char* novo;
    const char* antigo;
};
constexpr ContextoAntigo kContextosAntigos[] = {
    {"QPlatformTheme", "QDialogButtonBox"},
    {"QWidgetTextControl", "QTextControl"},
};

} // namespace

bool TradutorQt::carrega(const QString& pasta) {
    const QString p = pasta.isEmpty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath) : pasta;
    // Both loads run before the results are combined; joining the calls directly with || would
    // skip the Brazilian catalogue whenever the European one loads.
    const bool pt = europeu_.load(QStringLiteral("qt_pt_PT"), p);
    const bool br = brasileiro_.load(QStringLiteral("qt_pt_BR"), p);
    return pt || br;
}

QString TradutorQt::translate(const char* context, const char* sourceText,
                              const char* disambiguation, int n) const {
    QString r = europeu_.translate(context, sourceText, disambiguation, n);
    // An empty result means the text was not found. A null context stops here because strcmp below
    // cannot take one.
    if (!r.isEmpty() || !context) return r;
    for (const ContextoAntigo& c : kContextosAntigos)
        if (std::strcmp(context, c.novo) == 0) {
            // A text asked for under QPlatformTheme, for example, is tried again under
            // QDialogButtonBox before the Brazilian catalogue is used.
            r = europeu_.translate(c.antigo, sourceText, disambiguation, n);
            if (!r.isEmpty()) return r;
        }
    return brasileiro_.translate(context, sourceText, disambiguation, n);
}

// The texts are loaded into the two members, so the base class would call itself empty even after
// a good load.
bool TradutorQt::isEmpty() const {
    return europeu_.isEmpty() && brasileiro_.isEmpty();
}

bool InstalaTraducoesQt(QCoreApplication& app) {
    auto* t = new TradutorQt;
    if (!t->carrega()) {
        delete t;
        return false;
    }
    // The application now owns the translator, which keeps it alive as long as Qt may ask it for
    // texts.
    t->setParent(&app);
    return QCoreApplication::installTranslator(t);
}

} // namespace talvex::shellui
