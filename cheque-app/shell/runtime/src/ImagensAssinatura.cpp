// Loading and saving the signature and stamp pictures.
//
// Formats are recognised from the bytes (QImageReader decides by content),
// so "chelib1.sys" reads whatever picture it holds; saving always writes a
// Windows bitmap through a temporary file.
#include "talvex/runtime/ImagensAssinatura.h"

#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QSaveFile>

#include "FicheiroLocal.h"

namespace talvex {

QString NomeFicheiroFigura(Figura f) {
    return QString::fromLatin1(f == Figura::Assinatura ? kFicheiroAssinatura : kFicheiroCarimbo);
}

// A null image means failure; ausente, when given, is set on every path and tells a missing file
// from one that cannot be read.
QImage CarregaImagem(const QString& caminho, QString* erro, bool* ausente) {
    const bool existe = QFileInfo::exists(caminho);
    if (ausente) *ausente = !existe;
    if (!existe) {
        if (erro)
            *erro = QStringLiteral("O ficheiro %1 não existe.").arg(QFileInfo(caminho).fileName());
        return {};
    }
    QImageReader leitor(caminho);
    leitor.setDecideFormatFromContent(true);
    QImage imagem = leitor.read();
    // Adds the reader's numeric error code in brackets after its text.
    if (imagem.isNull() && erro)
        *erro = QStringLiteral("%1 (%2)")
                    .arg(leitor.errorString())
                    .arg(static_cast<int>(leitor.error()));
    return imagem;
}

// Treats a missing picture as a normal state: ausente reports it and erro is left untouched, so
// only a file that exists but cannot be read produces a message.
QImage LeFigura(Figura f, const QDir& pasta, QString* erro, bool* ausente) {
    bool falta = false;
    QString msg;
    QImage imagem =
        CarregaImagem(detail::CaminhoNaPasta(pasta, NomeFicheiroFigura(f)), &msg, &falta);
    if (ausente) *ausente = falta;
    if (imagem.isNull() && !falta && erro) *erro = msg;
    return imagem;
}

bool GravaFigura(Figura f, const QImage& imagem, const QDir& pasta, QString* erro) {
    // No picture counts as success, and a file already in the folder stays as it is.
    if (imagem.isNull()) return true;
    QSaveFile ficheiro(detail::CaminhoNaPasta(pasta, NomeFicheiroFigura(f)));
    if (!ficheiro.open(QIODevice::WriteOnly)) {
        if (erro) *erro = ficheiro.errorString();
        return false;
    }
    QImageWriter escritor(&ficheiro, "BMP");
    if (!escritor.write(imagem)) {
        if (erro) *erro = escritor.errorString();
        // Gives up the temporary file, so the picture saved before survives a failed write.
        ficheiro.cancelWriting();
        return false;
    }
    // Only here does the new file take the place of the old one, so success cannot be reported
    // earlier.
    if (!ficheiro.commit()) {
        if (erro) *erro = ficheiro.errorString();
        return false;
    }
    return true;
}

} // namespace talvex
