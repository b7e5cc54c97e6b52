// The date rule of every form; see DatasFormulario.h.
#include "DatasFormulario.h"

#include "Mensagens.h"
#include "talvex/runtime/DataEscrita.h"

#include <QDateEdit>
#include <QWidget>

namespace talvex::shellui {

void RecusaDatasInexistentes(QWidget* formulario) {
    for (QDateEdit* campo : formulario->findChildren<QDateEdit*>())
        RecusaDataInexistente(campo, [](const QString& m) {
            msgBox(m, Botoes::Ok, Icone::Exclamacao, QStringLiteral("Data que não existe"));
        });
}

} // namespace talvex::shellui
