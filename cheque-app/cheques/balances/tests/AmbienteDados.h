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
#include "talvex/testsupport/Valores.h"

#include <QDate>
#include <QString>
#include <QVariant>

namespace teste {

inline const QDate kDataTrabalho(2026, 12, 14);

using talvex::testsupport::euros;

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
