// Fuzz target of the RTF reader of letters and notices: the input is the
// file's bytes. Beyond "no crash": a refused file leaves the document as it
// was, and an accepted one writes back to RTF that reads again to the same
// text (less raw control characters, which are not written).
#include <QByteArray>
#include <QGuiApplication>
#include <QString>
#include <QTextDocument>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "Rtf.h"

using talvex::correspondence::EscreveRtf;
using talvex::correspondence::LeRtf;

namespace {

// The text as a written file keeps it: control characters other than tab
// and line ends, which a file may hold raw, are not written back.
QString Kept(const QString& text) {
    QString out;
    for (QChar c : text)
        if (c.unicode() >= 0x20 || c == u'\t' || c == u'\n') out += c;
    return out;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication* app = new QGuiApplication(*argc, *argv);
    (void)app;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 64 * 1024) return 0;
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QTextDocument doc;
    const QString before = QStringLiteral("antes");
    doc.setPlainText(before);
    QString erro;
    if (!LeRtf(bytes, doc, &erro)) {
        if (doc.toPlainText() != before || erro.isEmpty()) abort();
        return 0;
    }
    const QByteArray written = EscreveRtf(doc);
    QTextDocument again;
    if (!LeRtf(written, again, &erro)) abort();
    if (Kept(again.toPlainText()) != Kept(doc.toPlainText())) abort();
    return 0;
}
