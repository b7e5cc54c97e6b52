// Error numbers in the printing's messages.
#include "talvex/printing/Erros.h"

#include "talvex/runtime/Formatos.h"

namespace talvex::printing {

QString ComNumero(const QString& texto, int numero) {
    return texto + TextoComSinal(numero);
}

} // namespace talvex::printing
