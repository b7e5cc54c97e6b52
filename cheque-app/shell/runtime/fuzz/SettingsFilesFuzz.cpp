// Fuzz target of the cheque program's settings record ("Talvex64.sys") and
// print layout (".DRV") files. First byte: 0 the settings file, 1 a layout
// file, 2 a layout name typed by a user, 3 a position typed in a box; the
// rest is the file or the text. Beyond "no crash": what is read writes back
// and reads again to the same record, bytes past the record survive the
// write, and a layout name accepted never leaves the program's folder.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "fuzz/FuzzFiles.h"
#include "talvex/runtime/Configuracao.h"
#include "talvex/runtime/DriverImpressora.h"
#include "talvex/runtime/ValidaConfiguracao.h"

using namespace talvex;

namespace {

QByteArray ReadAll(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) abort();
    return f.readAll();
}

void Settings(const uint8_t* data, size_t size, const QDir& dir) {
    const QString path =
        QString::fromStdString(vantor::fuzz::Scratch().write("Talvex64.sys", data, size));
    Configuracao cfg;
    const LeituraConfiguracao r = LeConfiguracao(cfg, dir);
    if (r == LeituraConfiguracao::Erro) return;
    if (r == LeituraConfiguracao::Lida) {
        const auto bytes = CodificaConfiguracao(cfg);
        if (!(DescodificaConfiguracao(bytes) == cfg)) abort();
        // The start-up's check judges any record, and a record read back alike.
        if (ProblemaConfiguracao(cfg) != ProblemaConfiguracao(DescodificaConfiguracao(bytes)))
            abort();
    }
    if (!GravaConfiguracao(cfg, dir)) abort();
    Configuracao again;
    if (LeConfiguracao(again, dir) != LeituraConfiguracao::Lida || !(again == cfg)) abort();
    const QByteArray after = ReadAll(path);
    if (size > kTamanhoConfiguracao &&
        after.mid(kTamanhoConfiguracao) !=
            QByteArray(reinterpret_cast<const char*>(data) + kTamanhoConfiguracao,
                       static_cast<qsizetype>(size - kTamanhoConfiguracao)))
        abort();
}

void Layout(const uint8_t* data, size_t size, const QDir& dir) {
    vantor::fuzz::Scratch().write("CHEQUE.DRV", data, size);
    DriverImpressora d;
    const LeituraDriver r = LeDriverImpressora(d, u"cheque.drv", dir);
    if (r == LeituraDriver::Erro) return;
    if (r == LeituraDriver::Lido && !(DescodificaDriver(CodificaDriver(d)) == d)) abort();
    if (!GravaDriverImpressora(d, u"cheque.drv", dir)) abort();
    DriverImpressora again;
    if (LeDriverImpressora(again, u"CHEQUE.DRV", dir) != LeituraDriver::Lido || !(again == d))
        abort();
}

void Name(const uint8_t* data, size_t size) {
    const QString typed = QString::fromUtf8(reinterpret_cast<const char*>(data),
                                            static_cast<qsizetype>(size));
    if (auto file = NomeFicheiroDriver(typed)) {
        if (file->contains(u'/') || file->contains(u'\\') || !NomeFicheiroSeguro(*file)) abort();
        const QString clean = QDir::cleanPath(QStringLiteral("/pasta/") + *file);
        if (!clean.startsWith(QStringLiteral("/pasta/"))) abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > 4096) return 0;
    static const QDir dir(QString::fromStdString(vantor::fuzz::Scratch().dir()));
    switch (data[0] & 3) {
    case 0:
        Settings(data + 1, size - 1, dir);
        break;
    case 1:
        Layout(data + 1, size - 1, dir);
        break;
    case 2:
        Name(data + 1, size - 1);
        break;
    case 3:
        (void)PosicaoDoTexto(QString::fromUtf8(reinterpret_cast<const char*>(data + 1),
                                               static_cast<qsizetype>(size - 1)));
        break;
    }
    return 0;
}
