// The text processor ProTexto. See ProTexto.h.
#include "ProTexto.h"

#include "CorrespondenciaErro.h"
#include "ImpressaoTexto.h"
#include "ServicosCorrespondencia.h"
#include "Variaveis.h"

#include "database/Mensagens.h"
#include "talvex/runtime/Configuracao.h"
#include "talvex/runtime/Formatos.h"

#include <QClipboard>
#include <QDateTime>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>
#include <QTextBlock>
#include <QTextCursor>

namespace talvex::correspondence {

namespace {

// One pixel is 15 twips at 96 dots per inch (1,440 / 96).
constexpr int kTwipsPorPixel = 15;
const QString kSemNome = QStringLiteral("sem nome");

// Turns the outcome of reading a file into the error number shown in messages; 0 means no error. A
// new outcome needs its own case, or it falls through to 0.
int numeroDoResultado(ResultadoFicheiro r) {
    switch (r) {
    case ResultadoFicheiro::CaminhoInvalido:
        return kErroFicheiroInexistente;
    case ResultadoFicheiro::Ilegivel:
        return kErroAcessoFicheiro;
    case ResultadoFicheiro::Malformado:
        return kErroFormatoFicheiro;
    case ResultadoFicheiro::Ok:
        return 0;
    }
    return 0;
}

struct ItemMenu {
    // Numbers skip the places taken by separators, so they are not indexes into this table.
    int numero;
    const char* legenda; // null: separator
};

// "&Variáveis": item number and caption, in kVariaveis order.
const ItemMenu kItensVariaveis[] = {
    {1, "&Nº Av.Pagamento"}, {2, "&Nome"},   {3, "&Morada"},           {4, "&Localidade"},
    {5, "Código &Postal"},   {7, "&Data"},   {8, "Linhas &Documento"}, {9, "Total &Débito"},
    {10, "Total &Crédito"},  {11, "&Total"}, {13, "&Assunto"},         {14, "Nossa &Referência"},
    {16, "Cheque Nº"},       {17, "Banco"},
};

} // namespace

ProTexto::ProTexto(QWidget* parent) : QMainWindow(parent) {
    ui.setupUi(this);
    constroiMenus();
    constroiBarra();
    // The three status panels must exist before abertura, which writes the name into the first and
    // the start time into the third.
    for (int i = 0; i < 3; ++i) {
        paineis[i] = new QLabel(this);
        paineis[i]->setFrameShape(QFrame::StyledPanel);
        ui.SB->addWidget(paineis[i], i == 0 ? 3 : 1);
    }
    paineis[0]->setObjectName(QStringLiteral("painel1"));
    paineis[1]->setText(QStringLiteral("Vantor 64"));
    paineis[2]->setObjectName(QStringLiteral("painel3"));
    paineis[0]->setText(kSemNome);
    ui.RichTextBox1->document()->setDocumentMargin(4);
    // Loaded before abertura, so the sample letter stays in the editor when the configured text
    // cannot be read.
    ui.RichTextBox1->setHtml(cartaExemplo());
    // The point arrives in viewport coordinates, hence the mapping through the viewport and not
    // the editor.
    connect(ui.RichTextBox1, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        menus[Menu::Variaveis]->exec(ui.RichTextBox1->viewport()->mapToGlobal(p));
    });
    abertura();
}

ProTexto::~ProTexto() = default;

QString ProTexto::nomeTexto() const {
    // The panel's label is where the name is kept; there is no separate field to hold in step with
    // it.
    return paineis[0]->text();
}
void ProTexto::defineNomeTexto(const QString& nome) {
    paineis[0]->setText(nome);
}
QString ProTexto::painel(int i) const {
    // Panels are numbered from 1 here but from 0 in paineis; other numbers give an empty text.
    return i >= 1 && i <= 3 ? paineis[i - 1]->text() : QString();
}

QAction* ProTexto::accao(Menu m, int item) const {
    // find is used so that an unknown number gives null and adds no entry to the map, as the index
    // operator would.
    auto it = accoes.find({m, item});
    return it == accoes.end() ? nullptr : it->second;
}
QMenu* ProTexto::menu(Menu m) const {
    return menus.at(m);
}
QAction* ProTexto::botao(const QString& chave) const {
    auto it = botoes.find(chave);
    return it == botoes.end() ? nullptr : it->second;
}

// Prepares the window in a fixed order: size, wrap width, start time, then the configured text. A
// printer error therefore skips the loading too, and the sample letter and the unnamed panel
// remain. Errors end in a message, so the window still opens.
void ProTexto::abertura() {
    try {
        // 9,300 and 8,000 twips give 620 by 533 pixels, the division dropping the remainder.
        resize(9300 / kTwipsPorPixel, 8000 / kTwipsPorPixel);
        ImpressoraTexto& impressora = servicosCorrespondencia().impressora();
        // The wrap width comes from the page measures, which change with the orientation, so this
        // goes first.
        impressora.setOrientation(print::Orientation::Portrait);
        int largura = 0, altura = 0;
        DefineAlvoImpressora(*ui.RichTextBox1, impressora, kMargemAlvo_twips, kMargemAlvo_twips,
                             kMargemAlvo_twips, kMargemAlvo_twips, largura, altura);
        const QDateTime agora = QDateTime::currentDateTime();
        paineis[2]->setText(QStringLiteral("Ligado em: ") + FormataData(agora.date()) +
                            QStringLiteral(" às ") +
                            agora.time().toString(QStringLiteral("HH:mm:ss")) + u' ');
        const QString nome = Aparado(ConfiguracaoPrograma().NomeAvisoPaga);
        QString erro;
        // An empty name is passed on as it is, since joining it to the program folder would give
        // the folder itself. An absolute name comes through the join unchanged.
        const ResultadoFicheiro r = carrega(
            nome.isEmpty() ? nome : servicosCorrespondencia().pastaPrograma.absoluteFilePath(nome),
            &erro);
        // A wrong path only warns, and the name still reaches the panel below. Any other failure
        // is thrown to the handler, which skips that step and leaves the panel as it was.
        if (r == ResultadoFicheiro::CaminhoInvalido)
            MsgBox(QStringLiteral("O caminho ou nome do último texto editado está incorrecto."),
                   Botoes::Ok, Icone::Exclamacao);
        else if (r != ResultadoFicheiro::Ok)
            throw ErroCorrespondencia(numeroDoResultado(r), erro);
        defineNomeTexto(nome);
    } catch (const ErroCorrespondencia& e) {
        MsgBox(QStringLiteral("Erro de iniciação PCT nº ") + QString::number(e.numero()),
               Botoes::Ok, Icone::Critico);
    } catch (const print::PrintError&) {
        MsgBox(QStringLiteral("Erro de iniciação PCT nº ") + QString::number(kErroImpressora),
               Botoes::Ok, Icone::Critico);
    }
}

ResultadoFicheiro ProTexto::carrega(const QString& caminho, QString* erro) {
    // the reader leaves the document untouched unless the whole file was read
    const ResultadoFicheiro r = CarregaFicheiroRtf(caminho, *ui.RichTextBox1->document(), erro);
    // Moved only after a successful read, so a failed one leaves the user's place in the text as
    // well.
    if (r == ResultadoFicheiro::Ok) ui.RichTextBox1->moveCursor(QTextCursor::Start);
    return r;
}

void ProTexto::carregaTexto(const QString& caminho) {
    // The name is shown before the file is read and stays there when reading fails.
    defineNomeTexto(caminho);
    const ResultadoFicheiro r =
        carrega(servicosCorrespondencia().pastaPrograma.absoluteFilePath(caminho));
    if (r != ResultadoFicheiro::Ok)
        MsgBox(QStringLiteral("Erro Menu (correspondência): ") +
               QString::number(numeroDoResultado(r)));
}

// ---- menus and toolbar -----------------------------------------------------------

void ProTexto::constroiMenus() {
    auto novoMenu = [this](Menu m, const QString& titulo) {
        QMenu* mn = menuBar()->addMenu(titulo);
        menus[m] = mn;
        return mn;
    };
    // Adds an entry and files its action under menu and number, where accao() finds it.
    auto item = [this](Menu m, QMenu* mn, int numero, const QString& legenda, auto funcao) {
        QAction* a = mn->addAction(legenda);
        accoes[{m, numero}] = a;
        // Passing nullptr gives an entry without a slot. The test has to be made at compile time,
        // because connect does not compile with a null pointer as its slot.
        if constexpr (!std::is_same_v<decltype(funcao), std::nullptr_t>)
            connect(a, &QAction::triggered, this, funcao);
        return a;
    };

    QMenu* textos = novoMenu(Menu::Textos, QStringLiteral("&Textos"));
    item(Menu::Textos, textos, 1, QStringLiteral("&Novo"), &ProTexto::novo);
    item(Menu::Textos, textos, 2, QStringLiteral("&Carregar"), &ProTexto::abre);
    item(Menu::Textos, textos, 3, QStringLiteral("&Gravar"), &ProTexto::grava);
    textos->addSeparator();
    // Number 5, not 4: the separator above takes a number of its own.
    item(Menu::Textos, textos, 5, QStringLiteral("&Imprimir"), &ProTexto::imprime);
    textos->addSeparator();
    QMenu* pedido = textos->addMenu(QStringLiteral("&Pedido de Liquidação"));
    // A submenu has no entry made by item(), so its own menu action is filed under the number.
    accoes[{Menu::Textos, 7}] = pedido->menuAction();
    pedido->addAction(QStringLiteral("&Normal"));
    pedido->addAction(QStringLiteral("&Contencioso"));

    QMenu* editar = novoMenu(Menu::Editar, QStringLiteral("&Editar"));
    item(Menu::Editar, editar, 1, QStringLiteral("&Apagar"), &ProTexto::corta);
    item(Menu::Editar, editar, 2, QStringLiteral("&Copiar"), &ProTexto::copia);
    item(Menu::Editar, editar, 3, QStringLiteral("Co&lar"), &ProTexto::cola);
    editar->addSeparator();
    item(Menu::Editar, editar, 5, QStringLiteral("&Seleccionar tudo"), &ProTexto::seleccionaTudo);

    QMenu* variaveis = novoMenu(Menu::Variaveis, QStringLiteral("&Variáveis"));
    int anterior = 0;
    for (int i = 0; i < static_cast<int>(std::size(kItensVariaveis)); ++i) {
        const ItemMenu& it = kItensVariaveis[i];
        // A gap in the numbers becomes a separator: 5 to 7, 11 to 13 and 14 to 16 give three.
        // Starting from 0 keeps one from appearing above item 1.
        if (it.numero != anterior + 1) variaveis->addSeparator();
        anterior = it.numero;
        QAction* a = variaveis->addAction(QString::fromUtf8(it.legenda));
        accoes[{Menu::Variaveis, it.numero}] = a;
        // The table index is passed, not the menu number: "&Data" is number 7 but index 5. The
        // table must therefore keep the order of kVariaveis, or an entry would insert another
        // entry's placeholder.
        connect(a, &QAction::triggered, this, [this, i] { insereVariavel(i); });
    }

    QMenu* fontes = novoMenu(Menu::Fontes, QStringLiteral("&Fontes"));
    item(Menu::Fontes, fontes, 1, QStringLiteral("&Normal"), nullptr);
    item(Menu::Fontes, fontes, 2, QStringLiteral("&Carregado"), &ProTexto::alternaNegrito);
    item(Menu::Fontes, fontes, 3, QStringLiteral("&Itálico"), &ProTexto::alternaItalico);
    item(Menu::Fontes, fontes, 4, QStringLiteral("&Sublinhado"), &ProTexto::alternaSublinhado);
    fontes->addSeparator();
    item(Menu::Fontes, fontes, 6, QStringLiteral("&Tipo de Letra"), &ProTexto::tipoLetra);
    fontes->addSeparator();
    QMenu* paragrafo = fontes->addMenu(QStringLiteral("&Paragrafo"));
    accoes[{Menu::Fontes, 8}] = paragrafo->menuAction();
    for (const char* s : {"&Esquerda", "&Centrado", "&Direira", "&Justificado"})
        paragrafo->addAction(QString::fromUtf8(s));
    item(Menu::Fontes, fontes, 9, QStringLiteral("C&or"), &ProTexto::corDialogo);
}

void ProTexto::constroiBarra() {
    struct Botao {
        const char* chave;
        const char* dica;
        QStyle::StandardPixmap figura;
        void (ProTexto::*accao)();
    };
    // Stands for "no picture"; such a button shows its text.
    const QStyle::StandardPixmap nenhuma = QStyle::SP_CustomBase;
    const Botao lista[] = {
        {"New", "Criar um novo texto", QStyle::SP_FileIcon, &ProTexto::novo},
        {"Open", "Abrir um texto existente", QStyle::SP_DialogOpenButton, &ProTexto::abre},
        {"Save", "Guardar o texto", QStyle::SP_DialogSaveButton, &ProTexto::grava},
        {"Print", "Imprimir o Texto", nenhuma, &ProTexto::imprime},
        {"Cut", "Curtar", nenhuma, &ProTexto::corta},
        {"Copy", "Copiar", nenhuma, &ProTexto::copia},
        {"Paste", "Colar", nenhuma, &ProTexto::cola},
        {"Bold", "Carregado", nenhuma, &ProTexto::alternaNegrito},
        {"Italic", "Inclinado", nenhuma, &ProTexto::alternaItalico},
        {"Underline", "Sublinhado", nenhuma, &ProTexto::alternaSublinhado},
        {"Esquerda", "Alinhado á esquerda", nenhuma, nullptr},
        {"Centrado", "Centrado", nenhuma, nullptr},
        {"Direita", "Alinhado á direita", nenhuma, nullptr},
        {"Justificado", "Justificado", nenhuma, nullptr},
    };
    for (const Botao& b : lista) {
        QAction* a = ui.TB->addAction(QString::fromUtf8(b.chave));
        if (b.figura != nenhuma) a->setIcon(style()->standardIcon(b.figura));
        a->setToolTip(QString::fromUtf8(b.dica));
        // Entries with a null method get a button but no connection.
        if (b.accao) connect(a, &QAction::triggered, this, b.accao);
        // The caption doubles as the key that botao() looks up, so changing one changes the other.
        botoes[QString::fromUtf8(b.chave)] = a;
    }
    struct BotaoCor {
        const char* chave;
        const char* dica;
        QColor cor;
    };
    const BotaoCor cores[] = {
        {"Vermelho", "Cor vermelha", QColor(128, 0, 0)},
        {"Verde", "Cor verde", QColor(0, 128, 0)},
        {"Azul", "Cor azul", QColor(0, 0, 128)},
        {"Branco", "Cor Branca", QColor(255, 255, 255)},
        {"Preto", "Cor preta", QColor(0, 0, 0)},
    };
    for (const BotaoCor& b : cores) {
        QPixmap amostra(12, 12);
        amostra.fill(b.cor);
        QAction* a = ui.TB->addAction(QIcon(amostra), QString::fromUtf8(b.chave));
        a->setToolTip(QString::fromUtf8(b.dica));
        // The lambda needs a colour of its own, because the table is local and gone by the time
        // the button is pressed.
        const QColor cor = b.cor;
        connect(a, &QAction::triggered, this, [this, cor] { defineCor(cor); });
        botoes[QString::fromUtf8(b.chave)] = a;
    }
}

// ---- actions -------------------------------------------------------------------------

void ProTexto::novo() {
    // Clears the undo history along with the text, so this cannot be undone.
    ui.RichTextBox1->clear();
}

void ProTexto::abre() {
    const QString f = servicosCorrespondencia().escolheFicheiro(this, false);
    if (f.isEmpty()) return; // cancelled: nothing changes
    defineNomeTexto(f);
    QString erro;
    // The chosen path is used directly, without the program folder that carregaTexto puts before a
    // relative name. On failure the previous text stays, though the panel already shows the new
    // name.
    if (carrega(f, &erro) != ResultadoFicheiro::Ok)
        MsgBox(QStringLiteral("O texto não foi carregado: ") + erro, Botoes::Ok, Icone::Exclamacao);
}

// Asks for a path each time, with true as the second argument where abre passes false. An empty
// answer means cancelled and leaves panel and file alone.
void ProTexto::grava() {
    const QString f = servicosCorrespondencia().escolheFicheiro(this, true);
    if (f.isEmpty()) return;
    defineNomeTexto(f);
    QString erro;
    if (GravaFicheiroRtf(f, *ui.RichTextBox1->document(), &erro) != ResultadoFicheiro::Ok)
        MsgBox(QStringLiteral("O texto não foi gravado: ") + erro, Botoes::Ok, Icone::Exclamacao);
}

void ProTexto::imprime() {
    try {
        ImpressoraTexto& p = servicosCorrespondencia().impressora();
        p.setOrientation(print::Orientation::Portrait);
        int largura = 0, altura = 0;
        // Wraps the editor again, as the printer may differ from the one at opening. This affects
        // the screen alone: ImprimeDocumento lays out a copy with margins of 1,440 instead of 360,
        // so printed lines can break elsewhere.
        DefineAlvoImpressora(*ui.RichTextBox1, p, kMargemAlvo_twips, kMargemAlvo_twips,
                             kMargemAlvo_twips, kMargemAlvo_twips, largura, altura);
        ImprimeDocumento(*ui.RichTextBox1->document(), p);
    } catch (const print::PrintError&) {
        MsgBox(QStringLiteral("Erro na impressão do texto nº ") + QString::number(kErroImpressora),
               Botoes::Ok, Icone::Critico);
    }
}

namespace {
QString textoSimples(const QTextCursor& c) {
    QString t = c.selectedText();
    // QTextCursor marks paragraph and line breaks with the Unicode separators U+2029 and U+2028;
    // other programs expect a newline on the clipboard.
    t.replace(QChar::ParagraphSeparator, u'\n');
    t.replace(QChar::LineSeparator, u'\n');
    return t;
}
} // namespace

void ProTexto::corta() {
    QClipboard* cb = QGuiApplication::clipboard();
    cb->clear();
    QTextCursor c = ui.RichTextBox1->textCursor();
    // The text is taken before it is removed. It goes out as plain text, so its formatting is
    // lost, and without a selection the clipboard ends up with an empty text.
    cb->setText(textoSimples(c));
    c.removeSelectedText();
    // textCursor() returns a copy, so the changed cursor has to be handed back to the editor.
    ui.RichTextBox1->setTextCursor(c);
}

void ProTexto::copia() {
    QClipboard* cb = QGuiApplication::clipboard();
    cb->clear();
    cb->setText(textoSimples(ui.RichTextBox1->textCursor()));
}

void ProTexto::cola() {
    // Pasted text takes the format in force at the cursor, whatever it had where it was copied.
    ui.RichTextBox1->insertPlainText(QGuiApplication::clipboard()->text());
}

void ProTexto::seleccionaTudo() {
    ui.RichTextBox1->selectAll();
}

void ProTexto::insereVariavel(int indice) {
    if (indice < 0 || indice >= static_cast<int>(kVariaveis.size())) return;
    // The blank keeps what is typed next apart from the placeholder.
    ui.RichTextBox1->insertPlainText(kVariaveis[static_cast<std::size_t>(indice)] + u' ');
}

// Shared by the three toggles: finds out whether the attribute is set anywhere in the selection,
// then applies the opposite. A partly bold selection thus becomes normal first, and bold
// throughout on the next call.
void ProTexto::alterna(Atributo a) {
    QTextCursor c = ui.RichTextBox1->textCursor();
    auto ligado = [a](const QTextCharFormat& f) {
        switch (a) {
        case Atributo::Negrito:
            // Semi-bold and heavier weights count as bold.
            return f.fontWeight() >= QFont::DemiBold;
        case Atributo::Italico:
            return f.fontItalic();
        case Atributo::Sublinhado:
            return f.fontUnderline();
        }
        return false;
    };
    // on only when it is off over the whole selection (mixed counts as on)
    bool algumLigado = false;
    if (c.hasSelection()) {
        QTextCursor p(c.document());
        // charFormat() describes the character before the cursor, so the scan starts one past the
        // selection's start. A selection from 3 to 6 tests positions 4, 5 and 6, which are its
        // three characters. It stops at the first one found set.
        for (int i = c.selectionStart() + 1; i <= c.selectionEnd() && !algumLigado; ++i) {
            p.setPosition(i);
            algumLigado = ligado(p.charFormat());
        }
    } else {
        algumLigado = ligado(c.charFormat());
    }
    // Holds a single property, so the merge leaves font, size, colour and the other attributes as
    // they are.
    QTextCharFormat f;
    switch (a) {
    case Atributo::Negrito:
        f.setFontWeight(algumLigado ? QFont::Normal : QFont::Bold);
        break;
    case Atributo::Italico:
        f.setFontItalic(!algumLigado);
        break;
    case Atributo::Sublinhado:
        f.setFontUnderline(!algumLigado);
        break;
    }
    // Without a selection this sets the format of the text typed next.
    ui.RichTextBox1->mergeCurrentCharFormat(f);
}

void ProTexto::alternaNegrito() {
    alterna(Atributo::Negrito);
}
void ProTexto::alternaItalico() {
    alterna(Atributo::Italico);
}
void ProTexto::alternaSublinhado() {
    alterna(Atributo::Sublinhado);
}

void ProTexto::tipoLetra() {
    const QTextCursor c = ui.RichTextBox1->textCursor();
    QFont actual = c.charFormat().font();
    const std::optional<QFont> f = servicosCorrespondencia().escolheFonte(this, actual);
    // A cancelled dialog changes nothing, and neither does a chosen font when no text is selected.
    if (!f || !ui.RichTextBox1->textCursor().hasSelection()) return;
    QTextCharFormat fmt;
    fmt.setFontFamilies(QStringList{f->family()});
    // A font sized in pixels reports -1 points; the selection then keeps its sizes.
    if (f->pointSizeF() > 0) fmt.setFontPointSize(f->pointSizeF());
    fmt.setFontWeight(f->bold() ? QFont::Bold : QFont::Normal);
    fmt.setFontItalic(f->italic());
    fmt.setFontUnderline(f->underline());
    ui.RichTextBox1->mergeCurrentCharFormat(fmt);
}

void ProTexto::corDialogo() {
    const QColor c = servicosCorrespondencia().escolheCor(this, ui.RichTextBox1->textColor());
    // An invalid colour is what a cancelled choice returns.
    if (c.isValid()) defineCor(c);
}

void ProTexto::defineCor(const QColor& cor) {
    // Colours the selection, or the text typed next when there is none.
    ui.RichTextBox1->setTextColor(cor);
}

QString ProTexto::cartaExemplo() {
    // The names between (# and #) are placeholders kept as literal text; nothing in this window
    // fills them in. Their spelling must survive any rewording of the letter.
    return QStringLiteral(
        "<html><body style=\"font-family:'Arial'; font-size:10pt;\">"
        "<p align=\"right\">(#DataActual#)</p>"
        "<p><b>Registada com aviso de recepção</b></p>"
        "<p>Exmo(a). Senhor(a)<br>(#Nome#)<br>(#Morada#)<br>(#Cpostal#)</p>"
        "<p><b>Assunto: Regularização do saldo da conta corrente</b></p>"
        "<p>Exmo(a). Senhor(a),</p>"
        "<p align=\"justify\">Verificámos que a sua conta corrente apresenta, nesta data, um saldo "
        "vencido de (#SaldoCCorrente#), cujo pagamento ainda não recebemos.</p>"
        "<p align=\"justify\">Solicitamos que proceda à sua liquidação no prazo de 8 dias a contar "
        "da recepção desta carta. Caso o pagamento já tenha sido efectuado, queira considerar sem "
        "efeito o presente pedido.</p>"
        "<p>Com os melhores cumprimentos,</p>"
        "</body></html>");
}

} // namespace talvex::correspondence
