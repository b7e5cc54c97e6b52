// Test fixture of the shell's administration forms: a fresh folder (the
// current folder while the fixture lives) with an empty database opened
// through AbreBaseDados, a scripted message service, and helpers that add
// rows to Tabelas and read them back.
#pragma once

#include "Mensagens.h"
#include "talvex/testsupport/PastaPrograma.h"
#include "talvex/testsupport/Valores.h"

#include <QString>
#include <QVariant>
#include <vector>

namespace teste {

struct Linha {
    int item;
    int tipo;
    QString designacao, valor, permissoes;
};

class BaseTeste {
  public:
    BaseTeste();
    ~BaseTeste();
    BaseTeste(const BaseTeste&) = delete;
    BaseTeste& operator=(const BaseTeste&) = delete;

    int tabela(int tipo, const QVariant& designacao, const QVariant& valor = {},
               const QVariant& permissoes = {});
    // Every row of Tabelas in Item order.
    std::vector<Linha> linhas() const;
    std::vector<Linha> linhasDoTipo(int tipo) const;
    QString caminho(const QString& nome) const;

    talvex::testsupport::PastaPrograma pasta;
    talvex::shellui::MensagensGuiao mensagens;
};

} // namespace teste
