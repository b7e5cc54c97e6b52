// Rich-text (RTF) files of letters and notices, to and from a QTextDocument.
//
// The text processor, the payment notice and the cheque letter load and save
// their texts through here. What is kept: paragraphs with their alignment
// (left, centre, right, justified), line breaks and tabs, and per run the
// font name and size, bold, italic, underline and colour. Everything else a
// file may hold (style sheets, pictures, fields' instructions, document
// information, destinations marked "\*") is skipped safely.
//
// Invariants: reading never changes the document unless the whole file was
// understood; a malformed file (not RTF, unbalanced groups, a bad "\'" escape,
// too deep nesting, an overlong number) is a returned error with a
// Portuguese message, never a crash. Written files are RTF 1 in code page
// 1252 with "\uN" for characters that page lacks, so the original program
// reads them back.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

class QTextDocument;

namespace talvex::correspondence {

// Parses RTF bytes into `doc`, replacing its content. false with a message
// in `erro` when the bytes are not well-formed RTF; `doc` is then untouched.
bool LeRtf(QByteArrayView bytes, QTextDocument& doc, QString* erro = nullptr);

// The document as RTF bytes.
QByteArray EscreveRtf(const QTextDocument& doc);

enum class ResultadoFicheiro {
    Ok,
    CaminhoInvalido, // empty name, a folder, or no such file
    Ilegivel,        // could not be read or written
    Malformado,      // read, but not well-formed RTF
};

// Loads a file; the document is untouched unless Ok.
ResultadoFicheiro CarregaFicheiroRtf(const QString& caminho, QTextDocument& doc,
                                     QString* erro = nullptr);
// Saves the document, replacing the file whole (written beside it, then
// renamed), so a failed write leaves the old file as it was.
ResultadoFicheiro GravaFicheiroRtf(const QString& caminho, const QTextDocument& doc,
                                   QString* erro = nullptr);

} // namespace talvex::correspondence
