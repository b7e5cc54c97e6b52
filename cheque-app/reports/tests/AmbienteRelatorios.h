// Test fixture for the report windows: a fresh program folder holding an
// empty talvex64.mdb opened through AbreBaseDados, the working date
// 15-03-2026, the supervisor logged in, a scripted message service and a
// recording printer in place of the program's printer. Rows go in with the
// helpers; refresca() reopens the shared recordsets.
#pragma once

#include "Mensagens.h"
#include "ServicosRelatorios.h"
#include "print/RecordingPrinter.h"
#include "talvex/testsupport/PastaPrograma.h"
#include "talvex/testsupport/Valores.h"

#include <QDate>
#include <QString>
#include <QVariant>

namespace teste {

inline const QDate kDataTrabalho(2026, 3, 15);
inline constexpr double kLarguraPagina = 11906; // A4 in twips

using talvex::testsupport::euros;

struct Conta {
    QString sigla, nome;
    QVariant cpostal, chave, telefone, email, tipoConta, morada, localidade, tipoDeposito;
};

class AmbienteRelatorios {
  public:
    AmbienteRelatorios();
    ~AmbienteRelatorios();
    AmbienteRelatorios(const AmbienteRelatorios&) = delete;
    AmbienteRelatorios& operator=(const AmbienteRelatorios&) = delete;

    void conta(const Conta& c);
    void conta(const QString& sigla, const QString& nome = {});
    void movimento(const QString& banco, const QDate& data, const char* debito, const char* credito,
                   const QString& descricao = {}, const QVariant& pica = {});
    void refresca();

    talvex::testsupport::PastaPrograma pasta;
    talvex::shellui::MensagensGuiao mensagens;
    print::RecordingPrinter impressora;
};

} // namespace teste
