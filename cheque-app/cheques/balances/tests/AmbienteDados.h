// Test fixture for the cheque windows and the balance routines: a fresh
// program folder (the current folder while it lives) holding an empty
// talvex64.mdb opened through AbreBaseDados, the working date and the
// clock on 14-12-2026, the supervisor logged in, all settings zero and a
// scripted message service. Rows are added with the helpers below; call
// refresca() after adding rows so the shared recordsets see them.
#pragma once

#include "Mensagens.h"
#include "Relogio.h"
#include "db/Currency.h"
#include "talvex/testsupport/PastaPrograma.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace teste {

inline const QDate kDataTrabalho(2026, 12, 14);

// A euro amount as a field value ("12.5"); an empty text is Null.
QVariant euros(const char* valor);

class AmbienteDados {
  public:
    AmbienteDados();
    ~AmbienteDados();
    AmbienteDados(const AmbienteDados&) = delete;
    AmbienteDados& operator=(const AmbienteDados&) = delete;

    void conta(const QString& sigla, const QVariant& ultimoch = {});
    void movimento(const QVariant& banco, const QVariant& debito, const QVariant& credito,
                   const QDate& data = kDataTrabalho, const QString& teste = {});
    void cheque(const QString& banco, const QString& ncheque, const QVariant& quantia,
                const QVariant& data, bool impresso, const QString& ordem = {},
                const QString& chave = {});
    void beneficiario(const QString& nome);
    // AbreBaseDados 0 then 2.
    void refresca();
    // A count or a single value straight from the file.
    QVariant valor(const QString& sql, const QVariantList& params = {}) const;

    QString caminho(const QString& nome) const;

    talvex::testsupport::PastaPrograma pasta;
    talvex::shellui::MensagensGuiao mensagens;

  private:
    talvex::shellui::RelogioFixo relogio{kDataTrabalho};
};

} // namespace teste
