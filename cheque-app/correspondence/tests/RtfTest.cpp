// The RTF reader and writer: a file as the original program wrote it, the
// round trip, escapes, and malformed input that must be refused cleanly.
#include "Rtf.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <gtest/gtest.h>

#include <random>

using namespace talvex::correspondence;

namespace {

// The two literals are joined at compile time, so VANTOR_TEST_DATA has to be defined by the build
// as a quoted string, without a slash at the end.
QString dados(const char* nome) {
    return QStringLiteral(VANTOR_TEST_DATA "/") + nome;
}

// The character format at the first occurrence of `texto`.
QTextCharFormat formatoEm(const QTextDocument& doc, const QString& texto) {
    // find returns a null cursor when the text is absent. EXPECT only records that and lets the
    // function go on, so a missing text shows up as a named failure rather than as an abort.
    const QTextCursor c = doc.find(texto);
    EXPECT_FALSE(c.isNull()) << texto.toStdString();
    QTextCursor a(c);
    // charFormat describes the character before the cursor. One past the start of the match is
    // therefore the match's first character; the start itself would give the format of whatever
    // precedes it.
    a.setPosition(c.selectionStart() + 1);
    return a.charFormat();
}

// The mask drops the vertical flags, so the result can be compared directly with a single
// horizontal alignment.
Qt::Alignment alinhamentoEm(const QTextDocument& doc, const QString& texto) {
    return doc.find(texto).blockFormat().alignment() & Qt::AlignHorizontal_Mask;
}

// One line per fragment: the block's alignment and the fragment's format and text.
QStringList descreve(const QTextDocument& doc) {
    // A list of strings lets two documents be compared with one EXPECT_EQ, and a mismatch prints
    // readable lines. A left-aligned block gives "bloco 1", and a bold Arial 10 fragment "x" with
    // no colour set gives "Arial|10|1|0|0||x".
    QStringList r;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        r << QStringLiteral("bloco %1")
                 .arg(int(b.blockFormat().alignment() & Qt::AlignHorizontal_Mask));
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            // The colour stays empty when no foreground was set, so text with an explicit black
            // ("#000000") differs from text with none. The fragment's text goes in last, so that a
            // percent sign and digit inside it are not taken for a place to fill.
            r << QStringLiteral("%1|%2|%3%4%5|%6|%7")
                     .arg(f.fontFamilies().toStringList().value(0))
                     .arg(f.fontPointSize())
                     .arg(f.fontWeight() >= QFont::DemiBold)
                     .arg(f.fontItalic())
                     .arg(f.fontUnderline())
                     .arg(f.hasProperty(QTextFormat::ForegroundBrush)
                              ? f.foreground().color().name()
                              : QString())
                     .arg(it.fragment().text());
        }
    }
    return r;
}

} // namespace

TEST(Rtf, LeOFicheiroDoProgramaOriginal) {
    QTextDocument doc;
    QString erro;
    // ASSERT stops the test here, because the checks below mean nothing on an empty document.
    ASSERT_EQ(CarregaFicheiroRtf(dados("aviso.rtf"), doc, &erro), ResultadoFicheiro::Ok)
        << erro.toStdString();
    const QString texto = doc.toPlainText();
    // toPlainText puts a newline between blocks, so this also checks that the first two paragraphs
    // were kept apart.
    EXPECT_TRUE(texto.startsWith(QStringLiteral("Aviso de Pagamento Nº (#AvpagaNº#)\n(#Nome#)\n")))
        << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("(#ChequeNúmero#)")));
    EXPECT_TRUE(texto.contains(QStringLiteral("para liquidação dos documentos:")));
    EXPECT_TRUE(texto.contains(
        QStringLiteral("Total em débito: (#TotalDébito#) Total em crédito: (#TotalCrédito#)")));
    // the picture, the generator and the tables leave nothing in the text
    EXPECT_TRUE(texto.contains(QStringLiteral("\nCom os melhores cumprimentos")));
    EXPECT_FALSE(texto.contains(QStringLiteral("Msftedit")));
    EXPECT_FALSE(texto.contains(QStringLiteral("0100090000")));
    EXPECT_FALSE(texto.contains(QStringLiteral("Arial")));

    EXPECT_EQ(alinhamentoEm(doc, QStringLiteral("Aviso de")), Qt::AlignRight);
    EXPECT_EQ(alinhamentoEm(doc, QStringLiteral("(#Nome#)")), Qt::AlignLeft);
    EXPECT_EQ(alinhamentoEm(doc, QStringLiteral("Lisboa")), Qt::AlignHCenter);
    EXPECT_EQ(alinhamentoEm(doc, QStringLiteral("Assunto:")), Qt::AlignJustify);

    const QTextCharFormat nome = formatoEm(doc, QStringLiteral("(#Nome#)"));
    EXPECT_EQ(nome.fontFamilies().toStringList().value(0), QStringLiteral("Arial"));
    EXPECT_EQ(nome.fontPointSize(), 10);
    // Bold is tested as DemiBold or heavier, here and in descreve, so the checks do not depend on
    // one exact weight.
    EXPECT_FALSE(nome.fontWeight() >= QFont::DemiBold);
    EXPECT_TRUE(formatoEm(doc, QStringLiteral("Lisboa")).fontWeight() >= QFont::DemiBold);
    EXPECT_TRUE(formatoEm(doc, QStringLiteral("(#Assunto#)")).fontItalic());
    EXPECT_FALSE(formatoEm(doc, QStringLiteral("- Ref")).fontItalic());
    EXPECT_TRUE(formatoEm(doc, QStringLiteral("(#NossaReferencia#)")).fontUnderline());
    // The colour is compared as a QColor, so all three components have to match: red 128, green
    // and blue 0.
    EXPECT_EQ(formatoEm(doc, QStringLiteral("(#TotalFinal#)")).foreground().color(),
              QColor(128, 0, 0));
    const QTextCharFormat saldo = formatoEm(doc, QStringLiteral("Saldo da conta"));
    EXPECT_EQ(saldo.fontFamilies().toStringList().value(0), QStringLiteral("Times New Roman"));
    EXPECT_EQ(saldo.fontPointSize(), 12);
}

TEST(Rtf, IdaEVoltaGuardaTextoEFormatos) {
    QTextDocument original;
    ASSERT_EQ(CarregaFicheiroRtf(dados("aviso.rtf"), original), ResultadoFicheiro::Ok);
    // The document is written, read into a second one and written again. Comparing text alone
    // would miss a lost font or alignment, so descreve compares the formats, and the second
    // writing must give the same bytes as the first.
    const QByteArray escrito = EscreveRtf(original);
    QTextDocument relido;
    QString erro;
    ASSERT_TRUE(LeRtf(escrito, relido, &erro)) << erro.toStdString();
    EXPECT_EQ(relido.toPlainText(), original.toPlainText());
    EXPECT_EQ(descreve(relido), descreve(original));
    // what we write reads back to the same bytes
    EXPECT_EQ(EscreveRtf(relido), escrito);
}

TEST(Rtf, EscapesECaracteresForaDaPagina) {
    QTextDocument doc;
    QTextCursor c(&doc);
    QTextCharFormat f;
    f.setFontFamilies({QStringLiteral("Courier New")});
    f.setFontPointSize(11);
    // The text mixes what the writer has to treat specially: braces and backslash, a tab, accented
    // letters inside code page 1252, Polish letters outside it, and a line break within a
    // paragraph.
    c.insertText(QStringLiteral("a{b}c\\d\t€ ção Łódź ") + QChar(QChar::LineSeparator) +
                     QStringLiteral("fim"),
                 f);
    const QByteArray rtf = EscreveRtf(doc);
    EXPECT_TRUE(rtf.startsWith("{\\rtf1\\ansi\\ansicpg1252"));
    EXPECT_TRUE(
        rtf.contains("a\\{b\\}c\\\\d\\tab \\'80 \\'e7\\'e3o \\u321?\\'f3d\\u378? \\line fim"))
        << rtf.toStdString();
    QTextDocument relido;
    ASSERT_TRUE(LeRtf(rtf, relido));
    // toPlainText turns the line separator into a newline in both documents, so they can be
    // compared as they are.
    EXPECT_EQ(relido.toPlainText(), doc.toPlainText());
}

// The name becomes part of the test's name, so it may hold only letters, digits and underscores
// and must be unique in its table. The expected text is UTF-8.
struct CasoTexto {
    const char* nome;
    const char* rtf;
    const char* texto;
};

class RtfTexto : public ::testing::TestWithParam<CasoTexto> {};

TEST_P(RtfTexto, LeComoEsperado) {
    QTextDocument doc;
    QString erro;
    ASSERT_TRUE(LeRtf(QByteArray(GetParam().rtf), doc, &erro)) << erro.toStdString();
    EXPECT_EQ(doc.toPlainText(), QString::fromUtf8(GetParam().texto));
}

INSTANTIATE_TEST_SUITE_P(
    Casos, RtfTexto,
    ::testing::Values(
        CasoTexto{"unicode_salta_substituto", "{\\rtf1 \\u8364?x\\uc2\\u8364\\'80\\'80y}", "€x€y"},
        CasoTexto{"palavras_desconhecidas", "{\\rtf1\\foo123 a\\zzz b}", "ab"},
        CasoTexto{"destino_marcado_ignorado", "{\\rtf1 a{\\*\\qualquer escondido {dentro}}b}",
                  "ab"},
        // toPlainText shows the non-breaking space as a blank
        CasoTexto{"simbolos", "{\\rtf1 \\{\\}\\\\\\~x\\-y}", "{}\\ xy"},
        CasoTexto{"fim_de_linha_cru_ignorado", "{\\rtf1 a\r\nb\\par c}", "ab\nc"},
        CasoTexto{"texto_depois_do_fecho", "{\\rtf1 a}\r\n\0", "a"},
        CasoTexto{"campo_mostra_resultado",
                  "{\\rtf1 {\\field{\\*\\fldinst HYPERLINK x}{\\fldrslt ver}}}", "ver"},
        CasoTexto{"pagina_de_codigo_1250", "{\\rtf1\\ansi\\ansicpg1250 \\'b3}", "ł"},
        CasoTexto{"vazio", "{\\rtf1}", ""}),
    [](const auto& i) { return std::string(i.param.nome); });

// The input is a QByteArray here, not a plain pointer as in CasoTexto, because some cases are
// built by repeating a character.
struct CasoMalformado {
    const char* nome;
    QByteArray rtf;
};

class RtfMalformado : public ::testing::TestWithParam<CasoMalformado> {};

TEST_P(RtfMalformado, RecusadoSemTocarNoDocumento) {
    QTextDocument doc;
    // The earlier text is what reveals a partial read: a reader that cleared or filled the
    // document before knowing that the input was whole would fail the last check.
    doc.setPlainText(QStringLiteral("texto anterior"));
    QString erro;
    EXPECT_FALSE(LeRtf(GetParam().rtf, doc, &erro));
    EXPECT_TRUE(erro.startsWith(QStringLiteral("Texto RTF inválido: "))) << erro.toStdString();
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("texto anterior"));
}

// The 5000 nested groups are correctly closed, so only their depth can be the reason to refuse
// them. In "{\rtf1 {\b a}" the one closing brace ends the inner group and leaves the outer one
// open.
INSTANTIATE_TEST_SUITE_P(
    Casos, RtfMalformado,
    ::testing::Values(CasoMalformado{"texto_simples", "Caro cliente"}, CasoMalformado{"vazio", ""},
                      CasoMalformado{"grupo_por_fechar", "{\\rtf1 {\\b a}"},
                      CasoMalformado{"hex_invalido", "{\\rtf1 \\'zz}"},
                      CasoMalformado{"hex_cortado", "{\\rtf1 \\'a"},
                      CasoMalformado{"barra_no_fim", "{\\rtf1 a\\"},
                      CasoMalformado{"aninhado_demais", "{\\rtf1 " + QByteArray(5000, '{') +
                                                            QByteArray(5000, '}') + "}"},
                      CasoMalformado{"numero_longo", "{\\rtf1 \\fs123456789012 a}"},
                      CasoMalformado{"palavra_longa", "{\\rtf1 \\" + QByteArray(40, 'a') + " x}"}),
    [](const auto& i) { return std::string(i.param.nome); });

TEST(Rtf, FicheirosInexistentesEInvalidos) {
    QTemporaryDir pasta;
    QTextDocument doc;
    doc.setPlainText(QStringLiteral("fica"));
    // An empty path, a file that does not exist and a folder all have to give the same result,
    // kept apart from a file that opens but does not parse.
    EXPECT_EQ(CarregaFicheiroRtf(QString(), doc), ResultadoFicheiro::CaminhoInvalido);
    EXPECT_EQ(CarregaFicheiroRtf(pasta.filePath(QStringLiteral("nao.rtf")), doc),
              ResultadoFicheiro::CaminhoInvalido);
    EXPECT_EQ(CarregaFicheiroRtf(pasta.path(), doc), ResultadoFicheiro::CaminhoInvalido);
    QFile f(pasta.filePath(QStringLiteral("mau.rtf")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("{\\rtf1 sem fim");
    // Closing flushes the bytes to disk; the loader opens the file by its name and would otherwise
    // not be sure to see them.
    f.close();
    QString erro;
    EXPECT_EQ(CarregaFicheiroRtf(f.fileName(), doc, &erro), ResultadoFicheiro::Malformado);
    EXPECT_FALSE(erro.isEmpty());
    // By now four loads have failed on the same document, and none may have changed it.
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("fica"));

    const QString novo = pasta.filePath(QStringLiteral("novo.rtf"));
    ASSERT_EQ(GravaFicheiroRtf(novo, doc), ResultadoFicheiro::Ok);
    QTextDocument lido;
    ASSERT_EQ(CarregaFicheiroRtf(novo, lido), ResultadoFicheiro::Ok);
    EXPECT_EQ(lido.toPlainText(), QStringLiteral("fica"));
    // The folder "nao" was never created, so the file cannot be opened for writing; that failure
    // is reported as Ilegivel.
    EXPECT_EQ(GravaFicheiroRtf(pasta.filePath(QStringLiteral("nao/existe.rtf")), doc),
              ResultadoFicheiro::Ilegivel);
}

TEST(Rtf, CadaPrefixoDoFicheiroLidoOuRecusado) {
    QFile f(dados("aviso.rtf"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray tudo = f.readAll();
    // The outermost group ends at the last closing brace, and whatever follows it is not needed
    // for a complete document.
    const qsizetype fecho = tudo.lastIndexOf('}');
    for (qsizetype n = 0; n < tudo.size(); ++n) {
        QTextDocument doc;
        const bool lido = LeRtf(tudo.left(n), doc);
        // left(n) holds bytes 0 to n - 1, so it includes the last brace only when n is greater
        // than its position. With the brace at 100, a prefix of 100 bytes must be refused and one
        // of 101 accepted. The prefix of length 0 is tried too.
        EXPECT_EQ(lido, n > fecho) << n;
    }
}

TEST(Rtf, BytesAlteradosNuncaRebentam) {
    QFile f(dados("aviso.rtf"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray tudo = f.readAll();
    // The seed is fixed and the standard defines this generator's sequence, so a failure at some i
    // comes back on the next run.
    std::mt19937 gerador(20070305);
    // These are characters the syntax gives a meaning to, with a zero byte and a byte of all ones.
    // The array has no terminator, so sizeof is the exact number of choices.
    const char trocas[] = {'{', '}', '\\', '\'', '*', 'u', '-', '9', '\0', '\xff'};
    for (int i = 0; i < 500; ++i) {
        QByteArray b = tudo;
        for (int k = 0; k < 4; ++k)
            b[static_cast<qsizetype>(gerador() % b.size())] = trocas[gerador() % sizeof(trocas)];
        QTextDocument doc;
        QString erro;
        // Changed bytes may still form a readable document, so either outcome is accepted. What is
        // required is that the reader returns, and that a refusal comes with a message.
        if (!LeRtf(b, doc, &erro)) {
            EXPECT_FALSE(erro.isEmpty()) << i;
        }
    }
}
