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
        return print::PainterPrinter::forPdfFiles([](const QString& titulo) {
            return ficheiroNosDocumentos(titulo.trimmed().isEmpty() ? QStringLiteral("Impressão")
                                                                    : titulo,
                                         QStringLiteral("pdf"));
        });
    return print::PainterPrinter::forPrinter(nome);
}

} // namespace talvex::shellui
