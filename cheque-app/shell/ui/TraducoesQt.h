// Qt's own texts in European Portuguese, as the rest of the program: the
// file dialogs, the standard buttons of message boxes, the context menus
// of the text boxes. Called by main right after the application object is
// made, whatever the user's locale (the program speaks only Portuguese).
//
// Qt's European Portuguese catalogue (Debian qt6-translations-l10n) was
// made for older releases: texts that Qt now asks for under a newer
// context (the standard buttons under QPlatformTheme, the rich text boxes'
// menu under QWidgetTextControl) are looked up under the context that held
// them before, and what it lacks altogether comes from the Brazilian
// catalogue.
#pragma once

#include <QString>
#include <QTranslator>

class QCoreApplication;

namespace talvex::shellui {

class TradutorQt final : public QTranslator {
  public:
    // Loads the two catalogues from `pasta` (Qt's translations folder when
    // empty); false when neither could be read.
    bool carrega(const QString& pasta = {});

    QString translate(const char* context, const char* sourceText,
                      const char* disambiguation = nullptr, int n = -1) const override;
    bool isEmpty() const override;

  private:
    QTranslator europeu_, brasileiro_;
};

// Installs one TradutorQt on `app` for the rest of the run; false (and
// nothing installed) when Qt's Portuguese catalogues are not installed.
bool InstalaTraducoesQt(QCoreApplication& app);

} // namespace talvex::shellui
