// Field and grid helpers: plain rules first, then the thin widget adapters
// that apply them to Qt controls.
//
// Callers are the forms' focus, key and search handlers. Nothing here
// keeps state; a widget of a kind the adapters do not know is only
// painted.
#include "talvex/runtime/AjudasCampo.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTableWidget>
#include <QTextEdit>

#include "platform/text/CodePage.h"

namespace talvex {
namespace {

// Takes a code of the 8-bit character set and refuses the double quote (34), the apostrophe (39),
// 94 to 96 (^, _ and the grave accent), the tilde (126), control codes, and 127 to 159. The euro
// sign, code 128 in Windows-1252, is therefore dropped from search texts.
bool codigoPermitido(int b) {
    return (b >= 32 && b <= 33) || (b >= 35 && b <= 38) || (b >= 40 && b <= 93) ||
           (b >= 97 && b <= 125) || (b >= 160 && b <= 255);
}

// Trims U+0020 only; tabs and other blanks stay. The result is a view into the caller's text, so
// it must not outlive it. A text of spaces alone gives an empty view.
QStringView semEspacos(QStringView t) {
    qsizetype inicio = 0, fim = t.size();
    while (inicio < fim && t[inicio] == u' ')
        ++inicio;
    while (fim > inicio && t[fim - 1] == u' ')
        --fim;
    return t.mid(inicio, fim - inicio);
}

void pinta(QWidget* campo, std::uint32_t bgr) {
    if (!campo) return;
    // Changes a copy of the field's own palette, so its other colours survive; only the Base role,
    // the background of text fields, is replaced.
    QPalette p = campo->palette();
    p.setColor(QPalette::Base, CorBGR(bgr));
    campo->setPalette(p);
}

// Applies the focus colours on the watched field's focus events.
class CoresFoco : public QObject {
  public:
    // The watched field is passed as the parent, so the filter is destroyed along with it.
    CoresFoco(QObject* pai, bool selecciona) : QObject(pai), selecciona_(selecciona) {}

  protected:
    bool eventFilter(QObject* alvo, QEvent* e) override {
        auto* campo = qobject_cast<QWidget*>(alvo);
        if (e->type() == QEvent::FocusIn)
            selecciona_ ? FocoEntrada(campo) : FocoEntradaCor(campo);
        else if (e->type() == QEvent::FocusOut)
            FocoSaida(campo);
        // The event is only observed: returning false lets the field do its own focus handling as
        // well.
        return false;
    }

  private:
    bool selecciona_;
};

// Drops typed characters the field's filter refuses, with a beep.
class FiltroDeTeclas : public QObject {
  public:
    FiltroDeTeclas(QObject* pai, FiltroTeclas filtro) : QObject(pai), filtro_(filtro) {}

  protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() != QEvent::KeyPress) return false;
        const auto* k = static_cast<QKeyEvent*>(e);
        // Arrows and modifier keys carry no text. Tab and Delete do carry a control character,
        // which the digit tests below would refuse, so they are let through by key.
        if (k->text().isEmpty() || k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab ||
            k->key() == Qt::Key_Delete)
            return false;
        bool beep = false;
        const std::uint16_t codigo = k->text().at(0).unicode();
        if (filtro_ == FiltroTeclas::Valor)
            FiltraTeclaValor(codigo, &beep);
        else
            FiltraTeclaNumero(codigo, &beep);
        if (beep) QApplication::beep();
        // True stops the event here, so a refused character never reaches the field. The code the
        // filter functions return is not needed; the beep flag alone decides.
        return beep;
    }

  private:
    FiltroTeclas filtro_;
};

} // namespace

void InstalaCoresFoco(QWidget* campo, bool seleccionaTexto) {
    if (campo) campo->installEventFilter(new CoresFoco(campo, seleccionaTexto));
}

void InstalaFiltroTeclas(QWidget* campo, FiltroTeclas filtro) {
    if (campo) campo->installEventFilter(new FiltroDeTeclas(campo, filtro));
}

QColor CorBGR(std::uint32_t bgr) {
    // The low byte is red and the third byte blue: 0x00C0FF gives red 255, green 192, blue 0. Bits
    // above the 24th are ignored.
    return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF),
                  static_cast<int>((bgr >> 16) & 0xFF));
}

std::uint16_t FiltraTeclaValor(std::uint16_t codigo, bool* beep) {
    // Backspace (8), comma (44), point (46) and the digits (48 to 57) pass; a refused code comes
    // back as 0. The flag is written on both outcomes, so the caller need not clear it.
    const bool aceite =
        codigo == 8 || codigo == 44 || codigo == 46 || (codigo >= 48 && codigo <= 57);
    if (beep) *beep = !aceite;
    return aceite ? codigo : 0;
}

std::uint16_t FiltraTeclaNumero(std::uint16_t codigo, bool* beep) {
    const bool aceite = codigo >= 48 && codigo <= 57;
    if (beep) *beep = !aceite;
    return aceite ? codigo : 0;
}

QString LimpaTextoProcura(QStringView texto) {
    // Trimming happens before and after the filtering, because a dropped character can expose
    // blanks. A quoted "  Ana" loses its quotes in the loop, leaving "  Ana" with leading spaces,
    // and the last trim gives "Ana".
    const QStringView t = semEspacos(texto);
    QString kept;
    kept.reserve(t.size());
    for (qsizetype i = 0; i < t.size(); ++i) {
        char32_t c = t[i].unicode();
        qsizetype n = 1;
        // A surrogate pair is joined into one code point and judged once, so both halves are kept
        // or dropped together.
        if (t[i].isHighSurrogate() && i + 1 < t.size() && t[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(t[i], t[i + 1]);
            n = 2;
        }
        // A character the 8-bit set lacks has no code there: it is dropped.
        if (codigoPermitido(platform::text::byteOf(c))) kept += t.mid(i, n);
        // The loop adds one itself; this skips the second half of a pair.
        i += n - 1;
    }
    return semEspacos(kept).toString();
}

QColor CorLinhaGrelha(int linha, const QColor& corJanela) {
    // Rows count from 1 here: the first row keeps the window colour and the second takes the
    // even-row colour.
    return (linha % 2) != 0 ? corJanela : CorBGR(kCorLinhaPar);
}

void FocoEntradaCor(QWidget* campo) {
    pinta(campo, kCorFocoEntrada);
}

void FocoSaida(QWidget* campo) {
    pinta(campo, kCorFocoSaida);
}

void FocoEntrada(QWidget* campo) {
    FocoEntradaCor(campo);
    // The first matching kind wins. A combo box that is not editable has no line edit, matches
    // nothing further down and is only painted.
    if (auto* e = qobject_cast<QLineEdit*>(campo))
        e->selectAll();
    else if (auto* c = qobject_cast<QComboBox*>(campo); c && c->lineEdit())
        c->lineEdit()->selectAll();
    else if (auto* s = qobject_cast<QAbstractSpinBox*>(campo))
        s->selectAll();
    else if (auto* t = qobject_cast<QTextEdit*>(campo))
        t->selectAll();
    else if (auto* p = qobject_cast<QPlainTextEdit*>(campo))
        p->selectAll();
}

QString LimpaTextoProcura(const QWidget* campo) {
    if (auto* e = qobject_cast<const QLineEdit*>(campo)) return LimpaTextoProcura(e->text());
    if (auto* c = qobject_cast<const QComboBox*>(campo)) return LimpaTextoProcura(c->currentText());
    if (auto* t = qobject_cast<const QTextEdit*>(campo)) return LimpaTextoProcura(t->toPlainText());
    if (auto* p = qobject_cast<const QPlainTextEdit*>(campo))
        return LimpaTextoProcura(p->toPlainText());
    // Null or a widget of another kind gives an empty search text.
    return {};
}

void PintaLinhasGrelha(QTableWidget* grelha) {
    if (!grelha) return;
    // Walking the current cell must not scroll the rows out of view: the
    // grid shows what it showed before, the current cell left on the last.
    const int vertical = grelha->verticalScrollBar()->value();
    const int horizontal = grelha->horizontalScrollBar()->value();
    // Read once from the grid's palette, so odd rows follow the grid's own background.
    const QColor janela = grelha->palette().color(QPalette::Base);
    for (int i = 0; i < grelha->rowCount(); ++i) {
        const QColor cor = CorLinhaGrelha(i + 1, janela);
        for (int c = 0; c < grelha->columnCount(); ++c) {
            QTableWidgetItem* item = grelha->item(i, c);
            // The background belongs to the item, so an empty cell needs one before it can be
            // painted; setItem hands its ownership to the grid.
            if (!item) {
                item = new QTableWidgetItem;
                grelha->setItem(i, c, item);
            }
            item->setBackground(cor);
            grelha->setCurrentCell(i, c);
        }
    }
    grelha->verticalScrollBar()->setValue(vertical);
    grelha->horizontalScrollBar()->setValue(horizontal);
}

} // namespace talvex
