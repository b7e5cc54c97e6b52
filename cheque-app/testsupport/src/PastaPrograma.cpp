// The fresh program folder of the tests; see PastaPrograma.h.
#include "talvex/testsupport/PastaPrograma.h"

#include "database/BaseDados.h"
#include "database/Esquema.h"

#include <QDir>
#include <stdexcept>

namespace talvex::testsupport {

PastaPrograma::PastaPrograma() : anterior(QDir::currentPath()) {
    QDir::setCurrent(path());
    CriaBaseDados(filePath(NomeBaseDados));
    // The reset comes before the two settings below, which it would otherwise undo.
    repoeServicos();
    Servicos().pasta = path();
    Servicos().terminaPrograma = [](int) { throw std::runtime_error("the program would end"); };
}

// The database is closed while its folder still exists: the base class QTemporaryDir removes the
// folder only after this body ends.
PastaPrograma::~PastaPrograma() {
    AbreBaseDados(0);
    repoeServicos();
    QDir::setCurrent(anterior);
}

} // namespace talvex::testsupport
