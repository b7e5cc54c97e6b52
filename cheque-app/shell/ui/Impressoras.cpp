// The printers offered and the printer made for a chosen name; see
// Impressoras.h.
#include "Impressoras.h"

#include "print/PainterPrinter.h"

namespace talvex::shellui {

QStringList impressorasDisponiveis() {
    QStringList nomes = print::PainterPrinter::installedPrinters();
    nomes << ImpressoraPdf;
    return nomes;
}

std::unique_ptr<print::Printer> criaImpressora(const QString& nome) {
    if (nome == ImpressoraPdf)
        return print::PainterPrinter::forPdfFiles([] {
            return ficheiroNosDocumentos(QStringLiteral("Impressão"), QStringLiteral("pdf"));
        });
    return print::PainterPrinter::forPrinter(nome);
}

} // namespace talvex::shellui
