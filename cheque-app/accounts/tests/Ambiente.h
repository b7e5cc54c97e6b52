// Fixture of the accounts tests: a fresh program folder (the current
// folder while it lives) with an empty talvex64.mdb opened through
// AbreBaseDados, the working date 14-12-2026, the supervisor logged in and
// a scripted message service. Rows go in straight through SQL; refresca()
// reopens the shared recordsets so they see them.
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

class Ambiente {
  public:
    Ambiente();
    ~Ambiente();
    Ambiente(const Ambiente&) = delete;
    Ambiente& operator=(const Ambiente&) = delete;

    void conta(const QString& sigla, const QString& nome, const QVariant& numero = {},
               const QVariant& telefone = {});
    // Returns the movement's ID.
    int movimento(const QString& banco, const QDate& data, const QVariant& debito,
                  const QVariant& credito, const QString& descricao = QStringLiteral("Mov"),
                  bool pica = false);
    void cheque(const QString& banco, const QVariant& quantia, const QDate& data, bool impresso);
    void beneficiario(const QVariant& nome);
    void tabela(int tipo, const QString& designacao);
    void refresca();
    QVariant valor(const QString& sql, const QVariantList& params = {}) const;
    QString caminho(const QString& nome) const;

    talvex::testsupport::PastaPrograma pasta;
    talvex::shellui::MensagensGuiao mensagens;

  private:
    talvex::shellui::RelogioFixo relogio{kDataTrabalho};
};

} // namespace teste
