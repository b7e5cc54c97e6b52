// The signature and stamp pictures "chelib1.sys" and "chelib2.sys".
//
// Picked on the settings form from a BMP, JPEG or GIF file, stored as a
// Windows bitmap whatever they came from, loaded by the settings form and
// by the main window for printing. The format is found from the content,
// never from the ".sys" name. No function here deletes a picture file.
#pragma once

#include <QDir>
#include <QImage>
#include <QString>

namespace talvex {

inline constexpr const char* kFicheiroAssinatura = "chelib1.sys";
inline constexpr const char* kFicheiroCarimbo = "chelib2.sys";

enum class Figura { Assinatura, Carimbo };

QString NomeFicheiroFigura(Figura f);

// Loads a picture file of any supported format, found by content.
// Returns a null image and a message in `erro` when it is not a picture or
// cannot be read; `ausente`, when given, is set when the file does not exist.
QImage CarregaImagem(const QString& caminho, QString* erro = nullptr, bool* ausente = nullptr);

// The picture file in `pasta` (any letter case); a missing file gives a
// null image with `ausente` set and no error.
QImage LeFigura(Figura f, const QDir& pasta = QDir(), QString* erro = nullptr,
                bool* ausente = nullptr);

// Writes a non-null image as a Windows bitmap, replacing the file through a
// temporary one so a failed write leaves the old picture. A null image
// writes nothing and succeeds.
bool GravaFigura(Figura f, const QImage& imagem, const QDir& pasta = QDir(),
                 QString* erro = nullptr);

} // namespace talvex
