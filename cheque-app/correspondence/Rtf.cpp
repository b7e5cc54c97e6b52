// The RTF reader and writer behind Rtf.h.
//
// Reading is one pass over the bytes with a stack of group states (character
// and paragraph properties, the destination being read). Paragraphs are
// collected first and put into the document only at the end, so that a
// failure half way leaves the caller's document as it was. Limits keep a
// hostile file bounded: nesting depth, parameter length, file size.
#include "Rtf.h"

#include "platform/text/CodePage.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <map>
#include <optional>
#include <vector>

namespace talvex::correspondence {

namespace {

// Groups that may be open at once. le() tests this before pushing, so the 256th nested group is
// accepted and the 257th ends the reading with an error.
constexpr int kProfundidadeMaxima = 256;
// Both the file size before loading and the byte count before parsing are held to this; exactly 32
// MiB still passes, since the tests use a strict comparison.
constexpr qsizetype kTamanhoMaximo = 32 * 1024 * 1024;
constexpr int kTamanhoPadraoMeiosPontos = 24; // RTF's default: 12 points
const QString kFontePadrao = QStringLiteral("Arial");

// Where incoming characters go. The value is part of Estado, so a nested group starts with its
// parent's destination and the parent's returns at '}'.
enum class Destino { Texto, TabelaFontes, TabelaCores, Ignora };

// Everything a group can change and its '}' must undo. Whatever has to outlive a group, such as
// the font and colour tables or the code page, belongs in Leitor instead.
struct Estado {
    Destino destino = Destino::Texto;
    bool negrito = false, italico = false, sublinhado = false;
    int fonte = -1; // -1: the document's default font
    int tamanhoMeiosPontos = kTamanhoPadraoMeiosPontos;
    int cor = 0; // 0: automatic
    Qt::Alignment alinhamento = Qt::AlignLeft;
    int saltoUnicode = 1; // \ucN
};

// A run of characters sharing one format; caracter() extends the last run while the format stays
// equal.
struct Troco {
    QString texto;
    QTextCharFormat formato;
};

// Alignment belongs to the whole paragraph, not to its runs. formatoFinal is the format in force
// at the paragraph mark, so an empty paragraph keeps its font and size although it has no runs.
struct Paragrafo {
    Qt::Alignment alinhamento = Qt::AlignLeft;
    std::vector<Troco> trocos;
    QTextCharFormat formatoFinal;
};

bool ehLetra(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool ehAlgarismo(char c) {
    return c >= '0' && c <= '9';
}
// Returns -1 for anything but a hex digit, so callers must test the result before combining
// digits.
int valorHex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Destinations whose content is never text of the letter.
bool destinoIgnorado(const QByteArray& p) {
    static const char* const nomes[] = {"stylesheet",
                                        "info",
                                        "pict",
                                        "object",
                                        "header",
                                        "headerl",
                                        "headerr",
                                        "headerf",
                                        "footer",
                                        "footerl",
                                        "footerr",
                                        "footerf",
                                        "footnote",
                                        "filetbl",
                                        "listtable",
                                        "listoverridetable",
                                        "revtbl",
                                        "pntext",
                                        "listtext",
                                        "themedata",
                                        "colorschememapping",
                                        "latentstyles",
                                        "datastore",
                                        "xmlnstbl",
                                        "rsidtbl",
                                        "generator",
                                        "pgdsctbl",
                                        "fldinst",
                                        "bkmkstart",
                                        "bkmkend",
                                        "annotation",
                                        "atnid",
                                        "atnauthor",
                                        "nonshppict",
                                        "shppict",
                                        "template",
                                        "userprops",
                                        "docvar",
                                        "mmathPr",
                                        "wgrffmtfilter",
                                        "pnseclvl",
                                        "comment"};
    for (const char* n : nomes)
        if (p == n) return true;
    return false;
}

// Serves one reading: le() first, then constroi() only if le() reported no error. Nothing resets
// the state between calls, and the bytes are only viewed, so they must stay alive until le()
// returns.
class Leitor {
  public:
    explicit Leitor(QByteArrayView b) : bytes(b) {}

    // The result is the error text, so an empty optional means success. The loop splits the input
    // into group braces, control sequences and plain bytes, and each branch moves pos forward
    // itself.
    std::optional<QString> le() {
        if (bytes.size() > kTamanhoMaximo) return QStringLiteral("o ficheiro é demasiado grande");
        qsizetype i = 0;
        while (i < bytes.size() &&
               (bytes[i] == ' ' || bytes[i] == '\r' || bytes[i] == '\n' || bytes[i] == '\t'))
            ++i;
        if (!bytes.sliced(i).startsWith("{\\rtf"))
            return QStringLiteral("não é um ficheiro em formato Rich Text");
        // Reading starts on the '{' itself, so the document's own group is pushed like any other
        // and the '}' that empties the stack marks the end of the document.
        pos = i;
        // caracter() and paragrafo() work on paragrafos.back(), so one open paragraph must exist
        // before the first byte is handled.
        paragrafos.emplace_back();
        while (pos < bytes.size()) {
            const char c = bytes[pos];
            if (c == '{') {
                ++pos;
                if (static_cast<int>(pilha.size()) >= kProfundidadeMaxima)
                    return erroEm(QStringLiteral("grupos encaixados em demasia"));
                // Only a copy is saved; estado stays as it is, which is how the inner group
                // inherits the outer formatting.
                pilha.push_back(estado);
                pilha.back().saltoUnicode = estado.saltoUnicode;
                // Lets the next control word be recognised as the one naming the group's
                // destination, and \* as its marker.
                primeiroDoGrupo = true;
                aSaltar = 0;
                continue;
            }
            if (c == '}') {
                ++pos;
                if (pilha.empty()) return erroEm(QStringLiteral("chaveta '}' sem abertura"));
                fechaGrupo();
                aSaltar = 0;
                if (pilha.empty()) {
                    fechado = true;
                    break; // whatever follows the document's group is not part of it
                }
                continue;
            }
            if (c == '\\') {
                if (auto e = controlo()) return e;
                continue;
            }
            ++pos;
            // Raw line ends only lay out the file; paragraphs come from control words. Skipping
            // them before the flag is cleared lets a destination word on the line after '{' still
            // count as first, and they use up no fallback skip.
            if (c == '\r' || c == '\n' || c == '\0') continue;
            primeiroDoGrupo = false;
            caracterDoFicheiro(static_cast<unsigned char>(c));
        }
        // Reached when the bytes run out with groups still open, as in a truncated file.
        if (!fechado) return QStringLiteral("o ficheiro termina antes de fechar todos os grupos");
        return std::nullopt;
    }

    void constroi(QTextDocument& doc) const {
        // A cleared document still holds one empty block. The first paragraph therefore formats
        // that block and only later ones insert their own; inserting for each would leave a blank
        // line on top.
        doc.clear();
        QTextCursor cursor(&doc);
        bool primeiro = true;
        for (const Paragrafo& p : paragrafos) {
            QTextBlockFormat fb;
            fb.setAlignment(p.alinhamento);
            if (primeiro) {
                cursor.setBlockFormat(fb);
                cursor.setBlockCharFormat(p.formatoFinal);
                primeiro = false;
            } else {
                cursor.insertBlock(fb, p.formatoFinal);
            }
            for (const Troco& t : p.trocos)
                cursor.insertText(t.texto, t.formato);
        }
    }

  private:
    // pos is where the reader stood when it gave up, counted from the first byte and including any
    // leading white space.
    std::optional<QString> erroEm(const QString& texto) const {
        return texto + QStringLiteral(" (posição %1)").arg(pos);
    }

    void fechaGrupo() {
        // a font entry whose group ends without its ';'
        if (estado.destino == Destino::TabelaFontes && fonteActual >= 0 &&
            !nomeFonte.trimmed().isEmpty()) {
            // A normal entry such as "{\f0 Arial;}" was already stored at its ';', which also
            // cleared nomeFonte, so it does not come through here a second time. The test needs
            // the inner group's destination and must run before estado is restored.
            fontes[fonteActual] = nomeFonte.trimmed();
            nomeFonte.clear();
        }
        // The stack must not be empty here; the caller checks that first.
        estado = pilha.back();
        pilha.pop_back();
    }

    // At '\\': a control word, a control symbol or an escaped character.
    std::optional<QString> controlo() {
        ++pos; // the backslash
        if (pos >= bytes.size()) return erroEm(QStringLiteral("barra no fim do ficheiro"));
        const char c = bytes[pos];
        // A control symbol is a single character: it takes no number, and a space after it is
        // text.
        if (!ehLetra(c)) {
            ++pos;
            // The flag is kept before being cleared because \* has a meaning only as the first
            // thing in a group.
            const bool eraPrimeiro = primeiroDoGrupo;
            primeiroDoGrupo = false;
            switch (c) {
            case '\\':
            case '{':
            case '}':
                caracter(QChar(c));
                break;
            case '~':
                caracter(QChar(0x00A0));
                break;
            case '_':
                caracter(QChar(0x2011));
                break;
            case '-':
                break; // optional hyphen
            // A backslash before a line end counts as \par. With "\r\n" the '\r' makes the
            // paragraph and the main loop skips the '\n', so only one is made.
            case '\r':
            case '\n':
                paragrafo();
                break;
            case '*':
                if (eraPrimeiro) estado.destino = Destino::Ignora;
                break;
            case '\'': {
                // pos is already past the quote, so two more bytes must remain; the pair may be
                // the last in the input.
                if (pos + 2 > bytes.size()) return erroEm(QStringLiteral("código \\' incompleto"));
                const int a = valorHex(bytes[pos]), b = valorHex(bytes[pos + 1]);
                if (a < 0 || b < 0) return erroEm(QStringLiteral("código \\' inválido"));
                pos += 2;
                // For "\'e9" a is 14 and b is 9, giving 233, which then takes the same path as a
                // raw byte 0xE9, code page and fallback skipping included.
                caracterDoFicheiro(static_cast<unsigned char>(a * 16 + b));
                break;
            }
            default:
                break; // other symbols (\| \: ...) carry nothing here
            }
            return std::nullopt;
        }
        const qsizetype inicio = pos;
        // Stops after 32 letters; a 33rd makes the word an error instead of splitting it in two.
        while (pos < bytes.size() && ehLetra(bytes[pos]) && pos - inicio < 32)
            ++pos;
        if (pos < bytes.size() && ehLetra(bytes[pos]))
            return erroEm(QStringLiteral("palavra de controlo demasiado longa"));
        const QByteArray palavra = bytes.sliced(inicio, pos - inicio).toByteArray();
        // Stays empty when no number follows, which differs from an explicit 0: "\b" turns bold on
        // and "\b0" turns it off.
        std::optional<int> parametro;
        if (pos < bytes.size() && (bytes[pos] == '-' || ehAlgarismo(bytes[pos]))) {
            bool negativo = bytes[pos] == '-';
            if (negativo) ++pos;
            const qsizetype ini = pos;
            long long v = 0;
            while (pos < bytes.size() && ehAlgarismo(bytes[pos])) {
                // Ten digits always fit in a long long, so v cannot overflow while it is built. An
                // eleventh digit is an error, and a ten-digit value above 2147483647 is cut to
                // that before the conversion to int.
                if (pos - ini >= 10) return erroEm(QStringLiteral("número demasiado longo"));
                v = v * 10 + (bytes[pos] - '0');
                ++pos;
            }
            if (pos == ini) return erroEm(QStringLiteral("número em falta"));
            if (v > 0x7FFFFFFFLL) v = 0x7FFFFFFFLL;
            parametro = static_cast<int>(negativo ? -v : v);
        }
        // One space ends a control word and is not text. In "\b  x" the first space is swallowed
        // and the second is kept.
        if (pos < bytes.size() && bytes[pos] == ' ') ++pos;
        const bool eraPrimeiro = primeiroDoGrupo;
        primeiroDoGrupo = false;
        palavraControlo(palavra, parametro, eraPrimeiro);
        return std::nullopt;
    }

    void palavraControlo(const QByteArray& p, std::optional<int> n, bool primeiro) {
        // A missing number reads as 1, which makes a bare switch such as "\i" mean on.
        const int v = n.value_or(1);
        // Unicode skipping ends at the next control word, except \u itself.
        if (p != "u") aSaltar = 0;
        // The order of the tests matters: words that change the destination come first, then
        // ignored groups and the two tables return, so that formatting words below act only on
        // text.
        if (primeiro && destinoIgnorado(p)) {
            estado.destino = Destino::Ignora;
            return;
        }
        if (p == "fonttbl") {
            estado.destino = Destino::TabelaFontes;
            return;
        }
        if (p == "colortbl") {
            estado.destino = Destino::TabelaCores;
            // A new table replaces the earlier one, so colour numbers count from its start.
            cores.clear();
            corAberta = QColor();
            return;
        }
        if (estado.destino == Destino::Ignora) return;
        if (estado.destino == Destino::TabelaFontes) {
            // In the font table only \f is used: it opens an entry and drops any leftover name.
            // Family, character set and similar words fall through to the return.
            if (p == "f") {
                fonteActual = v;
                nomeFonte.clear();
            }
            return;
        }
        if (estado.destino == Destino::TabelaCores) {
            // The entry becomes a real colour at its first component, the others starting at 0. An
            // entry that is only ';' stays invalid and so stands for the automatic colour.
            if (!corAberta.isValid()) corAberta = QColor(0, 0, 0);
            const int c = std::clamp(v, 0, 255);
            if (p == "red")
                corAberta.setRed(c);
            else if (p == "green")
                corAberta.setGreen(c);
            else if (p == "blue")
                corAberta.setBlue(c);
            return;
        }
        if (p == "ansicpg") {
            // Affects only the bytes read from here on; a number other than 1250 or 1251 falls
            // back to Windows-1252.
            if (v == 1250)
                pagina = platform::text::CodePage::Windows1250;
            else if (v == 1251)
                pagina = platform::text::CodePage::Windows1251;
            else
                pagina = platform::text::CodePage::Windows1252;
        } else if (p == "deff") {
            fontePadrao = v;
        } else if (p == "par" || p == "page" || p == "sect" || p == "row") {
            paragrafo();
        } else if (p == "line") {
            // A line break inside the paragraph, so no new block is made and the alignment stays
            // shared.
            caracter(QChar(QChar::LineSeparator));
        } else if (p == "tab" || p == "cell") {
            // Tables are flattened: cells are separated by tabs and each \row ends a paragraph.
            caracter(QChar(u'\t'));
        } else if (p == "pard") {
            // Alignment is the one paragraph property kept, so it is all there is to reset;
            // character formatting is left to \plain.
            estado.alinhamento = Qt::AlignLeft;
        } else if (p == "ql") {
            estado.alinhamento = Qt::AlignLeft;
        } else if (p == "qc") {
            estado.alinhamento = Qt::AlignHCenter;
        } else if (p == "qr") {
            estado.alinhamento = Qt::AlignRight;
        } else if (p == "qj") {
            estado.alinhamento = Qt::AlignJustify;
        } else if (p == "plain") {
            estado.negrito = estado.italico = estado.sublinhado = false;
            estado.fonte = -1;
            estado.tamanhoMeiosPontos = kTamanhoPadraoMeiosPontos;
            estado.cor = 0;
        } else if (p == "b") {
            estado.negrito = v != 0;
        } else if (p == "i") {
            estado.italico = v != 0;
        } else if (p == "ul") {
            estado.sublinhado = v != 0;
        } else if (p == "uld" || p == "uldb" || p == "uldash" || p == "ulw" || p == "ulth") {
            estado.sublinhado = v != 0; // other underline styles read as plain underline
        } else if (p == "ulnone") {
            estado.sublinhado = false;
        } else if (p == "f") {
            estado.fonte = v;
        } else if (p == "fs") {
            // Zero or a negative size falls back to 24 half points, and large ones stop at 3276,
            // which is 1638 points.
            estado.tamanhoMeiosPontos = v > 0 ? std::min(v, 3276) : kTamanhoPadraoMeiosPontos;
        } else if (p == "cf") {
            // Stored unchecked; formatoActual() tests the number against the colour table when a
            // character arrives.
            estado.cor = v;
        } else if (p == "uc") {
            estado.saltoUnicode = std::clamp(v, 0, 10);
        } else if (p == "u") {
            if (n) {
                int codigo = *n;
                if (codigo < 0) codigo += 65536;
                if (codigo >= 0 && codigo <= 0xFFFF) caracter(QChar(static_cast<char16_t>(codigo)));
            }
            aSaltar = estado.saltoUnicode;
        } else if (p == "emdash") {
            caracter(QChar(0x2014));
        } else if (p == "endash") {
            caracter(QChar(0x2013));
        } else if (p == "bullet") {
            caracter(QChar(0x2022));
        } else if (p == "lquote") {
            caracter(QChar(0x2018));
        } else if (p == "rquote") {
            caracter(QChar(0x2019));
        } else if (p == "ldblquote") {
            caracter(QChar(0x201C));
        } else if (p == "rdblquote") {
            caracter(QChar(0x201D));
        }
        // any other control word is formatting this program does not keep
    }

    // A byte of text, raw or from "\'hh", in the file's code page.
    void caracterDoFicheiro(unsigned char b) {
        // A raw byte and a "\'hh" code each count as one fallback character.
        if (aSaltar > 0) {
            --aSaltar;
            return;
        }
        // Codes below 0x80 are ASCII in all three code pages, so only the upper half needs the
        // table.
        const char32_t u = b < 0x80 ? char32_t(b) : platform::text::characterOf(b, pagina);
        caracter(QChar(static_cast<char16_t>(u)));
    }

    void caracter(QChar c) {
        switch (estado.destino) {
        case Destino::Ignora:
            return;
        case Destino::TabelaFontes:
            if (c == u';') {
                // A font number defined twice keeps the later name; text before any \f has no
                // number and is discarded.
                if (fonteActual >= 0) fontes[fonteActual] = nomeFonte.trimmed();
                nomeFonte.clear();
            } else {
                nomeFonte += c;
            }
            return;
        case Destino::TabelaCores:
            if (c == u';') {
                // The position in the vector is the number \cf uses, so invalid entries must be
                // stored too or later colours would shift.
                cores.push_back(corAberta);
                corAberta = QColor();
            }
            return;
        case Destino::Texto:
            break;
        }
        // The format is worked out from the tables as they stand now, so fonts and colours must be
        // defined before the text that uses them.
        QTextCharFormat f = formatoActual();
        Paragrafo& p = paragrafos.back();
        // The last character or paragraph mark decides the alignment of the whole paragraph.
        p.alinhamento = estado.alinhamento;
        if (!p.trocos.empty() && p.trocos.back().formato == f)
            p.trocos.back().texto += c;
        else
            p.trocos.push_back({QString(c), f});
    }

    // Closes the current paragraph and opens the next, so n marks give n + 1 paragraphs. Marks
    // inside tables or ignored groups do nothing.
    void paragrafo() {
        if (estado.destino != Destino::Texto) return;
        Paragrafo& p = paragrafos.back();
        p.alinhamento = estado.alinhamento;
        p.formatoFinal = formatoActual();
        paragrafos.emplace_back();
        paragrafos.back().alinhamento = estado.alinhamento;
    }

    QTextCharFormat formatoActual() const {
        QTextCharFormat f;
        // The family falls back in steps: the run's font, then the \deff font, then Arial when the
        // number is unknown or its name is empty.
        const int indice = estado.fonte >= 0 ? estado.fonte : fontePadrao;
        auto it = fontes.find(indice);
        const QString familia =
            it != fontes.end() && !it->second.isEmpty() ? it->second : kFontePadrao;
        f.setFontFamilies(QStringList{familia});
        // Dividing by 2.0 keeps half sizes: \fs25 gives 12.5 points.
        f.setFontPointSize(estado.tamanhoMeiosPontos / 2.0);
        f.setFontWeight(estado.negrito ? QFont::Bold : QFont::Normal);
        f.setFontItalic(estado.italico);
        f.setFontUnderline(estado.sublinhado);
        // Colour 0, a number beyond the table or an invalid entry leaves the foreground unset, and
        // the writer later emits no \cf for such a run.
        if (estado.cor > 0 && estado.cor < static_cast<int>(cores.size()) &&
            cores[static_cast<std::size_t>(estado.cor)].isValid())
            f.setForeground(cores[static_cast<std::size_t>(estado.cor)]);
        return f;
    }

    QByteArrayView bytes;
    qsizetype pos = 0;
    Estado estado;
    std::vector<Estado> pilha;
    bool primeiroDoGrupo = false;
    bool fechado = false;
    int aSaltar = 0;
    platform::text::CodePage pagina = platform::text::CodePage::Windows1252;
    // A map, because font numbers need be neither consecutive nor in order.
    std::map<int, QString> fontes;
    int fontePadrao = 0;
    int fonteActual = -1;
    QString nomeFonte;
    std::vector<QColor> cores;
    QColor corAberta;

  public:
    std::vector<Paragrafo> paragrafos;
};

// ---- writing -----------------------------------------------------------------

void escreveTexto(QByteArray& out, QStringView texto) {
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar c = texto[i];
        const char16_t u = c.unicode();
        if (u == u'\\' || u == u'{' || u == u'}') {
            out += '\\';
            out += char(u);
        } else if (u == u'\t') {
            // The space ends the control word; without it a following letter would be read as part
            // of it. The reader swallows it again.
            out += "\\tab ";
        } else if (u == QChar::LineSeparator || u == u'\n') {
            out += "\\line ";
        } else if (u == 0x00A0) {
            out += "\\~";
        } else if (u == u'\r') {
            // never part of a block's text
        } else if (u >= 0x20 && u < 0x80) {
            out += char(u);
        } else if (const int b = platform::text::byteOf(u); b >= 0x80 && !c.isSurrogate()) {
            // The byte code must belong to the page named in the header, \ansicpg1252, because the
            // reader decodes it with that page.
            out += "\\'";
            out += QByteArray::number(b, 16).rightJustified(2, '0');
        } else if (u >= 0x20) {
            out += "\\u" + QByteArray::number(static_cast<qint16>(u)) + "?";
        }
    }
}

} // namespace

bool LeRtf(QByteArrayView bytes, QTextDocument& doc, QString* erro) {
    Leitor leitor(bytes);
    if (auto e = leitor.le()) {
        if (erro) *erro = QStringLiteral("Texto RTF inválido: ") + *e + u'.';
        return false;
    }
    // The document is first touched here, after the whole input has been accepted.
    leitor.constroi(doc);
    return true;
}

// The body is built first, because the font and colour lists fill up while it is written; the
// header with both tables is then put in front of it.
QByteArray EscreveRtf(const QTextDocument& doc) {
    std::vector<QString> fontes;
    std::vector<QColor> cores;
    auto indiceFonte = [&](const QString& f) {
        for (std::size_t i = 0; i < fontes.size(); ++i)
            if (fontes[i] == f) return static_cast<int>(i);
        fontes.push_back(f);
        return static_cast<int>(fontes.size() - 1);
    };
    // Numbers start at 1, since 0 is the automatic colour: the first colour met is cores[0] and is
    // written as \cf1.
    auto indiceCor = [&](const QColor& c) {
        for (std::size_t i = 0; i < cores.size(); ++i)
            if (cores[i] == c) return static_cast<int>(i + 1);
        cores.push_back(c);
        return static_cast<int>(cores.size());
    };
    // Takes number 0 for Arial, which is what \deff0 in the header refers to.
    indiceFonte(kFontePadrao);

    QByteArray corpo;
    bool primeiro = true;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        // The mark goes between blocks and not after the last, otherwise reading the file back
        // would add an empty paragraph.
        if (!primeiro) corpo += "\\par\r\n";
        primeiro = false;
        corpo += "\\pard";
        // Vertical flags are masked off; a block with no horizontal alignment set is written as
        // left.
        const Qt::Alignment a = b.blockFormat().alignment() & Qt::AlignHorizontal_Mask;
        if (a & Qt::AlignHCenter)
            corpo += "\\qc";
        else if (a & Qt::AlignRight)
            corpo += "\\qr";
        else if (a & Qt::AlignJustify)
            corpo += "\\qj";
        else
            corpo += "\\ql";
        // Each run starts with \plain and states its font and size, so nothing carries over from
        // the run before and only attributes that are on need writing.
        auto formato = [&](const QTextCharFormat& f) {
            // Family and size the run does not set itself are taken from the document's default
            // font.
            const QFont fonte = f.font().resolve(doc.defaultFont());
            const QStringList familias = f.fontFamilies().toStringList();
            const QString familia = familias.isEmpty() ? fonte.family() : familias.first();
            double pontos = f.fontPointSize() > 0 ? f.fontPointSize() : fonte.pointSizeF();
            if (pontos <= 0) pontos = kTamanhoPadraoMeiosPontos / 2.0;
            corpo += "\\plain\\f" + QByteArray::number(indiceFonte(familia)) + "\\fs" +
                     QByteArray::number(qRound(pontos * 2));
            if (f.fontWeight() >= QFont::DemiBold) corpo += "\\b";
            if (f.fontItalic()) corpo += "\\i";
            if (f.fontUnderline()) corpo += "\\ul";
            if (f.hasProperty(QTextFormat::ForegroundBrush))
                corpo += "\\cf" + QByteArray::number(indiceCor(f.foreground().color()));
            // Ends the last control word. Without it a text starting with "5" after "\fs24" would
            // read as \fs245.
            corpo += ' ';
        };
        bool algum = false;
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment fr = it.fragment();
            if (!fr.isValid()) continue;
            formato(fr.charFormat());
            escreveTexto(corpo, fr.text());
            algum = true;
        }
        // An empty block still records its format, which the reader picks up at the next \par, so
        // blank lines keep their height.
        if (!algum) formato(b.charFormat());
    }

    QByteArray out = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl";
    for (std::size_t i = 0; i < fontes.size(); ++i) {
        out += "{\\f" + QByteArray::number(static_cast<int>(i)) + "\\fnil ";
        escreveTexto(out, fontes[i]);
        out += ";}";
    }
    out += "}\r\n";
    if (!cores.empty()) {
        // The lone ';' is entry 0, the automatic colour, which shifts the listed colours to 1 and
        // up.
        out += "{\\colortbl ;";
        for (const QColor& c : cores)
            out += "\\red" + QByteArray::number(c.red()) + "\\green" +
                   QByteArray::number(c.green()) + "\\blue" + QByteArray::number(c.blue()) + ";";
        out += "}\r\n";
    }
    out += "\\uc1";
    out += corpo;
    out += "\r\n}\r\n";
    return out;
}

ResultadoFicheiro CarregaFicheiroRtf(const QString& caminho, QTextDocument& doc, QString* erro) {
    const QFileInfo info(caminho);
    if (caminho.trimmed().isEmpty() || !info.exists() || info.isDir()) {
        if (erro) *erro = QStringLiteral("O ficheiro \"%1\" não existe.").arg(caminho.trimmed());
        return ResultadoFicheiro::CaminhoInvalido;
    }
    QFile f(caminho);
    // Checked before readAll() so that an oversized file is never brought into memory.
    if (info.size() > kTamanhoMaximo) {
        if (erro) *erro = QStringLiteral("O ficheiro \"%1\" é demasiado grande.").arg(caminho);
        return ResultadoFicheiro::Ilegivel;
    }
    if (!f.open(QIODevice::ReadOnly)) {
        if (erro) *erro = QStringLiteral("O ficheiro \"%1\" não pode ser lido.").arg(caminho);
        return ResultadoFicheiro::Ilegivel;
    }
    const QByteArray bytes = f.readAll();
    // readAll() returns whatever it managed to read, so a failure half way shows only in error().
    if (f.error() != QFileDevice::NoError) {
        if (erro) *erro = QStringLiteral("O ficheiro \"%1\" não pode ser lido.").arg(caminho);
        return ResultadoFicheiro::Ilegivel;
    }
    if (!LeRtf(bytes, doc, erro)) return ResultadoFicheiro::Malformado;
    return ResultadoFicheiro::Ok;
}

ResultadoFicheiro GravaFicheiroRtf(const QString& caminho, const QTextDocument& doc,
                                   QString* erro) {
    if (caminho.trimmed().isEmpty() || QFileInfo(caminho).isDir()) {
        if (erro) *erro = QStringLiteral("O nome do ficheiro \"%1\" não é válido.").arg(caminho);
        return ResultadoFicheiro::CaminhoInvalido;
    }
    // QSaveFile writes to a temporary file and replaces the target at commit(), so a failed save
    // leaves the previous letter intact.
    QSaveFile f(caminho);
    // The steps run in order and stop at the first failure; a failed write also returns Ilegivel,
    // with its own message.
    if (!f.open(QIODevice::WriteOnly) || f.write(EscreveRtf(doc)) < 0 || !f.commit()) {
        if (erro) *erro = QStringLiteral("O ficheiro \"%1\" não pode ser gravado.").arg(caminho);
        return ResultadoFicheiro::Ilegivel;
    }
    return ResultadoFicheiro::Ok;
}

} // namespace talvex::correspondence
