// Test fixture of the cheque lists: a fresh folder (the current folder while
// the fixture lives) holding an empty database opened through
// AbreBaseDados, and helpers that add accounts and cheques.
#pragma once

#include "Mensagens.h"
#include "talvex/testsupport/PastaPrograma.h"
#include "talvex/testsupport/Valores.h"

#include <QDate>
#include <QString>
#include <QVariant>

namespace teste {

struct Cheque {
    QVariant banco, ncheque, chave, data, quantia, ordem;
    bool impresso = false;
};

class BaseTeste {
  public:
    BaseTeste();
    ~BaseTeste();
    BaseTeste(const BaseTeste&) = delete;
    BaseTeste& operator=(const BaseTeste&) = delete;

    void conta(const QVariant& sigla);
    void cheque(const Cheque& c);

    talvex::testsupport::PastaPrograma pasta;
    talvex::shellui::MensagensGuiao mensagens;
};

} // namespace teste
