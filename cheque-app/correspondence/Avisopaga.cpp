// The payment notice Avisopaga. See Avisopaga.h.
#include "Avisopaga.h"

#include "CartaCheque.h"
#include "CorrespondenciaErro.h"
#include "ImpressaoTexto.h"
#include "Moradas.h"
#include "ProTexto.h"
#include "Rtf.h"
#include "ServicosCorrespondencia.h"

#include "Base.h"
#include "CamposLimitados.h"
#include "DatasFormulario.h"
#include "EstadoAcesso.h"
#include "database/BaseDados.h"
#include "database/ErrosDados.h"
#include "database/Mensagens.h"
#include "talvex/printing/CartaPendente.h"
#include "talvex/runtime/AjudasCampo.h"
#include "talvex/runtime/Configuracao.h"
#include "talvex/runtime/DriverImpressora.h"
#include "talvex/runtime/Formatos.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QTextDocument>

namespace talvex::correspondence {

namespace {

// Lets the user complete, preview and print a payment letter around one cheque. Opening copies the
// cheque into the form and enters it as a line of the documents grid; from then on linhas_ holds
// the lines, and the grid and total boxes are repainted from it after a change. Preview and print
// reload the chosen text file and merge into it what dados() collects from the form. The caption
// of the line button and linhaEscolhida_ together tell whether the next entry adds or replaces a
// line. Both buttons that leave the form store the payee's address first.
constexpr int kTwipsPorPixel = 15;
constexpr int kTamanhoNomeTexto = 150;
// The caption doubles as state: botLinha replaces a line only while the button reads kAlterar, so
// a change of wording must go through these constants.
const QString kInserir = QStringLiteral("&Inserir");
const QString kAlterar = QStringLiteral("&Alterar");

void bip() {
    QApplication::beep();
}

QString mensagemTextoInvalido(const QString& nome) {
    return QStringLiteral("Terá que configurar um nome de texto para o Aviso de Pagamento.") +
           QStringLiteral("\n\r") + QStringLiteral("O nome: ") + nome.trimmed() +
           QStringLiteral(" é inválido.");
}

// There is no default case, so a compiler can point out a new ResultadoFicheiro value that has no
// number yet; the return after the switch covers values outside the enumeration.
int numeroDe(ResultadoFicheiro r) {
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

// The names the program stored or the user picked: used as they stand.
QStringList nomesAceites(const QString& escolhido) {
    const Configuracao& cfg = ConfiguracaoPrograma();
    return {Aparado(cfg.NomeAvisoPaga), Aparado(cfg.NomeCartaCheque), escolhido};
}

} // namespace

Avisopaga::Avisopaga(QWidget* parent) : QWidget(parent) {
    ui.setupUi(this);
    shellui::AvisaLimitesTexto(this);
    shellui::RecusaDatasInexistentes(this);
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    ui.DataAv->setLocale(QLocale(QLocale::Portuguese, QLocale::Portugal));
    // A long payee or text name scrolls in its box instead of widening the notice.
    for (QComboBox* lista : {ui.Nome, ui.NomeTexto}) {
        lista->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        lista->setMinimumContentsLength(10);
    }

    // activated fires only on a choice by the user, so the setEditText and setCurrentIndex calls
    // elsewhere in the form do not run escolheNome again.
    connect(ui.Nome, &QComboBox::activated, this,
            [this](int i) { escolheNome(ui.Nome->itemText(i)); });
    connect(ui.Procura, &QToolButton::clicked, this, &Avisopaga::procura);
    connect(ui.Gravar, &QToolButton::clicked, this, &Avisopaga::gravar);
    connect(ui.Sair, &QPushButton::clicked, this, &Avisopaga::sair);
    connect(ui.ProcuraTexto, &QToolButton::clicked, this, &Avisopaga::escolheTexto);
    connect(ui.PreVisualizar, &QPushButton::clicked, this, &Avisopaga::preVisualiza);
    connect(ui.Imprimir, &QPushButton::clicked, this, &Avisopaga::imprime);
    connect(ui.Bot_Linha, &QPushButton::clicked, this, &Avisopaga::botLinha);
    // A double click delivers cellClicked first, so clicaLinha has already loaded the row when
    // duploCliqueLinha asks about deleting it.
    connect(ui.Listagem, &QTableWidget::cellClicked, this, [this](int r, int) { clicaLinha(r); });
    connect(ui.Listagem, &QTableWidget::cellDoubleClicked, this,
            [this](int r, int) { duploCliqueLinha(r); });

    for (QLineEdit* e : {ui.Designacao_mov, ui.Debito_mov, ui.Credito_mov})
        InstalaCoresFoco(e, true);
    ui.Debito_mov->installEventFilter(this);
    ui.Credito_mov->installEventFilter(this);

    if (auto* base = shellui::janelaPrincipal()) base->setEnabled(true);
    abertura();
}

Avisopaga::~Avisopaga() = default;

void Avisopaga::closeEvent(QCloseEvent* e) {
    if (auto* base = shellui::janelaPrincipal()) base->setEnabled(true);
    QWidget::closeEvent(e);
}

// ---- opening -----------------------------------------------------------------------

void Avisopaga::abertura() {
    try {
        resize(9255 / kTwipsPorPixel, 7215 / kTwipsPorPixel);
        const Moradas moradas(BaseDados);
        for (const Morada& m : moradas.todas())
            ui.Nome->addItem(m.nome);

        const ValoresFormCheque cheque = servicosCorrespondencia().formCheque();
        const std::vector<Morada> encontradas = moradas.comNome(cheque.ordem);
        // The first address stored under the cheque's payee fills the boxes; a payee without one
        // keeps the cheque's name with an empty address.
        if (!encontradas.empty()) {
            const Morada& m = encontradas.front();
            mostraMorada(m.nome, m.morada1, m.morada2, m.cpostal);
        } else {
            mostraMorada(cheque.ordem, {}, {}, {});
        }
        ui.numero->setText(cheque.ncheque);
        ui.DataAv->setDate(DataTrabalho.isValid() ? DataTrabalho : QDate::currentDate());

        // Widths are in twips, 15 to the pixel, and integer division rounds down: 4510 gives 300
        // pixels, 1305 gives 87, 1485 gives 99 and 190 gives 12.
        const int larguras_twips[5] = {4510, 1305, 1305, 1485, 190};
        ui.Listagem->setColumnCount(5);
        ui.Listagem->horizontalHeader()->hide();
        ui.Listagem->verticalHeader()->hide();
        ui.Listagem->setEditTriggers(QAbstractItemView::NoEditTriggers);
        ui.Listagem->setSelectionBehavior(QAbstractItemView::SelectRows);
        ui.Listagem->setSelectionMode(QAbstractItemView::SingleSelection);
        for (int c = 0; c < 5; ++c)
            ui.Listagem->setColumnWidth(c, larguras_twips[c] / kTwipsPorPixel);
        // The headings, totals and entry boxes around the grid sit in the
        // columns of its layout: those columns take the grid's widths, so that
        // each heading stands over its own column.
        ui.layoutLinhas->setHorizontalSpacing(0);
        for (int c = 0; c < 4; ++c) {
            // The grid's cells start inside its frame, so the first layout column alone is widened
            // by the frame's width to keep the headings aligned.
            const int borda = c == 0 ? ui.Listagem->frameWidth() : 0;
            ui.layoutLinhas->setColumnMinimumWidth(c, larguras_twips[c] / kTwipsPorPixel + borda);
            ui.layoutLinhas->setColumnStretch(c, 0);
        }
        // The fifth column takes all the spare width, which keeps the four before it at the widths
        // of the grid.
        ui.layoutLinhas->setColumnMinimumWidth(4, 1);
        ui.layoutLinhas->setColumnStretch(4, 1);
        // The amount boxes take their column's width, not their usual width.
        for (QLineEdit* valor : {ui.Debito_mov, ui.Credito_mov})
            valor->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        linhas_.defineProximaLinha(1);

        // The cheque's line has to be in place before calculaExtracto below, which recalculates
        // the lines and paints the grid and totals.
        linhas_.insereLinhaCheque(cheque.ncheque, cheque.banco, cheque.quantia);
        ui.ChequeN->setText(cheque.ncheque);
        ui.Banco->setText(cheque.banco);

        const Configuracao& cfg = ConfiguracaoPrograma();
        ui.NomeTexto->setEditText(
            Aparado(OrigemCheque == 1 ? cfg.NomeCartaCheque : cfg.NomeAvisoPaga));
        calculaExtracto();
    } catch (const db::DbError& e) {
        // A database error abandons the rest of the opening at the failing step; the grid and
        // totals are still painted from the lines held so far.
        MsgBox(QStringLiteral("Erro Módulo: AvisoPaga(FormLoad) nº ") + TextoComSinal(e.number()),
               Botoes::Ok, Icone::Critico);
        mostraLinhas();
    }
}

void Avisopaga::mostraMorada(const QString& nome, const QString& m1, const QString& m2,
                             const QString& cp) {
    ui.Nome->setEditText(nome);
    ui.morada->setText(m1);
    ui.localidade->setText(m2);
    ui.cp->setText(cp);
}

// ---- lines -----------------------------------------------------------------------------

void Avisopaga::mostraLinhas() {
    const auto& ls = linhas_.linhas();
    // Shrinking the row count drops the rows left over after a deletion, and setItem hands each
    // new item to the table, which deletes the one it replaces.
    ui.Listagem->setRowCount(static_cast<int>(ls.size()));
    for (int r = 0; r < static_cast<int>(ls.size()); ++r)
        for (int c = 0; c < 5; ++c) {
            auto* it =
                new QTableWidgetItem(ls[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]);
            it->setTextAlignment(c == 0   ? Qt::AlignLeft | Qt::AlignVCenter
                                 : c == 4 ? Qt::AlignCenter
                                          : Qt::AlignRight | Qt::AlignVCenter);
            ui.Listagem->setItem(r, c, it);
        }
    // dados() reads the debit and credit totals back from these boxes, so a change to linhas_ has
    // to be followed by this method before a merge.
    ui.Tdebito->setText(linhas_.totalDebito());
    ui.Tcredito->setText(linhas_.totalCredito());
    ui.Tsaldo->setText(linhas_.totalSaldo());
}

void Avisopaga::calculaExtracto() {
    linhas_.calculaExtracto();
    mostraLinhas();
}

void Avisopaga::limpaListagem() {
    linhas_.limpa();
    mostraMorada({}, {}, {}, {});
    mostraLinhas();
}

void Avisopaga::botLinha() {
    if (ui.Designacao_mov->text().isEmpty()) {
        bip();
        return;
    }
    ui.Imprimir->setEnabled(true);
    // Read before the caption is reset below. The remembered row goes along only when replacing;
    // while the caption reads Inserir, linhaEscolhida_ is ignored and nullopt is passed instead.
    const bool alterar = ui.Bot_Linha->text() == kAlterar;
    linhas_.gravaLinha(ui.Designacao_mov->text(), ui.Debito_mov->text(), ui.Credito_mov->text(),
                       alterar ? linhaEscolhida_ : std::nullopt);
    mostraLinhas();
    if (alterar) ui.Bot_Linha->setText(kInserir);
    ui.Designacao_mov->setFocus();
}

// Grid rows and linhas_ share the same zero-based index. Clicking row 2 copies its texts into the
// entry boxes and remembers 2, so the next press of the line button replaces that row.
void Avisopaga::clicaLinha(int linha) {
    if (!linhas_.temLinha(linha)) {
        bip();
        return;
    }
    const LinhaGrelha& l = linhas_.linhas()[static_cast<std::size_t>(linha)];
    ui.Designacao_mov->setText(l[ColDescricao]);
    ui.Debito_mov->setText(l[ColDebito]);
    ui.Credito_mov->setText(l[ColCredito]);
    ui.Bot_Linha->setText(kAlterar);
    linhaEscolhida_ = linha;
}

void Avisopaga::duploCliqueLinha(int linha) {
    if (!linhas_.temLinha(linha)) {
        bip();
        return;
    }
    const Resposta r = MsgBox(QStringLiteral("Deseja eliminar a linha do Documento?"),
                              Botoes::SimNao, Icone::Questao, QStringLiteral("Mensagem de Aviso"));
    ui.Designacao_mov->setFocus();
    if (r != Resposta::Sim) return;
    linhas_.eliminaLinha(linha);
    // Deleting shifts the later rows up, so a remembered index could now name another line: after
    // removing row 1, the old row 2 is row 1. The index and the caption are therefore reset
    // together.
    linhaEscolhida_.reset();
    ui.Bot_Linha->setText(kInserir);
    mostraLinhas();
}

// Keeps a line to one side: leaving the debit box with 25 in it sets the credit to 0.00. An empty
// box becomes 0, and zero does not touch the other box, so tabbing through an unused debit keeps
// the credit already typed.
void Avisopaga::saiDebito() {
    if (ui.Debito_mov->text().trimmed().isEmpty()) ui.Debito_mov->setText(QStringLiteral("0"));
    if (ValorMostrado(ui.Debito_mov->text()) > 0) ui.Credito_mov->setText(QStringLiteral("0.00"));
}

void Avisopaga::saiCredito() {
    if (ui.Credito_mov->text().trimmed().isEmpty()) ui.Credito_mov->setText(QStringLiteral("0"));
    if (ValorMostrado(ui.Credito_mov->text()) > 0) ui.Debito_mov->setText(QStringLiteral("0.00"));
}

// Acts on typing and focus loss in the two amount boxes only. Printable characters are checked and
// inserted here; keys without text, such as the arrows, control characters such as Backspace, and
// combinations with Ctrl go on to the box itself.
bool Avisopaga::eventFilter(QObject* o, QEvent* e) {
    auto* caixa = qobject_cast<QLineEdit*>(o);
    if (caixa && (caixa == ui.Debito_mov || caixa == ui.Credito_mov)) {
        if (e->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(e);
            const QString t = k->text();
            if (!t.isEmpty() && t.at(0).unicode() >= 32 &&
                !(k->modifiers() & Qt::ControlModifier)) {
                // a point is typed as the decimal comma
                std::uint16_t codigo = t.at(0) == u'.' ? u',' : t.at(0).unicode();
                codigo = FiltraTeclaValor(codigo);
                if (codigo == 0)
                    bip();
                else
                    caixa->insert(QString(QChar(codigo)));
                // Consuming the event keeps the box from inserting the raw character as well.
                return true;
            }
        } else if (e->type() == QEvent::FocusOut) {
            if (caixa == ui.Debito_mov)
                saiDebito();
            else
                saiCredito();
        }
    }
    return QWidget::eventFilter(o, e);
}

// ---- payees ---------------------------------------------------------------------------

void Avisopaga::escolheNome(const QString& nome) {
    try {
        const std::vector<Morada> ms = Moradas(BaseDados).comNome(nome);
        // An unknown name leaves the address boxes untouched, so an address already typed for a
        // new payee is not wiped.
        if (ms.empty()) return;
        mostraMorada(ms.front().nome, ms.front().morada1, ms.front().morada2, ms.front().cpostal);
    } catch (const db::DbError& e) {
        MsgBox(QStringLiteral("Erro Módulo: AvisoPaga(Nome) nº ") + TextoComSinal(e.number()));
    }
}

void Avisopaga::procura() {
    try {
        const std::vector<Morada> ms = Moradas(BaseDados).comecadasPor(ui.Nome->currentText());
        if (ms.empty()) return;
        // clear() also empties the edit text, so the search text has to be read before this point.
        ui.Nome->clear();
        for (const Morada& m : ms)
            ui.Nome->addItem(m.nome);
        ui.Nome->setFocus();
        // Setting the index from code does not emit activated, so the address has to be shown
        // explicitly afterwards.
        ui.Nome->setCurrentIndex(0);
        mostraMorada(ms.front().nome, ms.front().morada1, ms.front().morada2, ms.front().cpostal);
    } catch (const db::DbError& e) {
        MsgBox(QStringLiteral("Erro Módulo: AvisoPaga(Procura) nº ") + TextoComSinal(e.number()));
    }
}

// Returns false only after a database error; a blank name stores nothing and still returns true,
// so the form can be closed without a payee.
bool Avisopaga::guardaMorada(const QString& modulo) {
    try {
        const QString nome = ui.Nome->currentText();
        // a payee without a name is never stored
        if (!nome.trimmed().isEmpty())
            Moradas(BaseDados).grava(
                {nome, ui.morada->text(), ui.localidade->text(), ui.cp->text()});
        return true;
    } catch (const db::DbError& e) {
        MsgBox(MensagemErroDados(e.number(),
                                 QStringLiteral("Não foi possível gravar a morada do beneficiário"),
                                 QStringLiteral("A morada não foi gravada e continua na janela.")),
               Botoes::Ok, Icone::Critico);
        return false;
    }
}

// Closing the MDI frame closes this widget in turn, so closeEvent runs on either path.
void Avisopaga::fecha() {
    // inside the main window the frame closes with the form
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->close();
    else
        close();
}

void Avisopaga::gravar() {
    if (guardaMorada(QStringLiteral("Gravar"))) fecha();
}

// Leaving stores the address too, and a failed save keeps the form open with what was typed.
void Avisopaga::sair() {
    if (guardaMorada(QStringLiteral("Sair"))) fecha();
}

// ---- the text ----------------------------------------------------------------------------

void Avisopaga::escolheTexto() {
    const QString f = servicosCorrespondencia().escolheFicheiro(this, false);
    if (f.isEmpty()) return; // cancelled: name, text and settings stay
    textoEscolhido_ = f;
    ProTexto* pt = servicosCorrespondencia().processadorTextos();
    pt->defineNomeTexto(f);
    QString erro;
    // A text that does not load leaves the name box and the saved settings as they were.
    if (pt->carrega(f, &erro) != ResultadoFicheiro::Ok) {
        MsgBox(QStringLiteral("O texto não foi carregado: ") + erro, Botoes::Ok, Icone::Exclamacao);
        return;
    }
    ui.NomeTexto->setEditText(f);
    Configuracao& cfg = ConfiguracaoPrograma();
    // The setting has a fixed width of 150 characters: a path of 30 gets 120 trailing blanks, so
    // code that reads it passes it through Aparado.
    cfg.NomeAvisoPaga = f.left(kTamanhoNomeTexto).leftJustified(kTamanhoNomeTexto);
    QString erroGravacao;
    if (!GravaConfiguracao(cfg, servicosCorrespondencia().pastaPrograma, &erroGravacao))
        MsgBox(erroGravacao, Botoes::Ok, Icone::Critico);
}

bool Avisopaga::preparaTexto(const QString& modulo) {
    const QString nome = ui.NomeTexto->currentText();
    const std::optional<QString> caminho = CaminhoTexto(nome, nomesAceites(textoEscolhido_));
    ProTexto* pt = servicosCorrespondencia().processadorTextos();
    pt->defineNomeTexto(nome);
    QString erro;
    const ResultadoFicheiro r =
        caminho ? pt->carrega(*caminho, &erro) : ResultadoFicheiro::CaminhoInvalido;
    if (r == ResultadoFicheiro::CaminhoInvalido) {
        MsgBox(mensagemTextoInvalido(nome), Botoes::Ok, Icone::Informacao,
               QStringLiteral("Erro na abertura do Texto"));
        return false;
    }
    if (r != ResultadoFicheiro::Ok) {
        MsgBox(QStringLiteral("Erro AvisoPaga(") + modulo + QStringLiteral("): ") +
               QString::number(numeroDe(r)));
        return false;
    }
    // The merge changes the loaded document in place, so each preview or print loads the file
    // afresh; a text already merged has had its placeholders replaced with the earlier values.
    SubstituiVariaveis(*pt->richTextBox1()->document(), dados());
    return true;
}

void Avisopaga::preVisualiza() {
    try {
        // The result is not needed: on failure preparaTexto has already told the user why, and on
        // success the merged text is in the editor.
        preparaTexto(QStringLiteral("Prévisualizar"));
    } catch (const db::DbError& e) {
        MsgBox(QStringLiteral("Erro AvisoPaga(Prévisualizar): ") + QString::number(e.number()));
    }
}

void Avisopaga::imprime() {
    // The two prints differ: the cheque letter adds the cheque's own fields to the merged text and
    // then marks the cheque, while the plain notice further down prints the merged text alone.
    if (OrigemCheque == 1) {
        try {
            const QString nome = ui.NomeTexto->currentText();
            const std::optional<QString> caminho =
                CaminhoTexto(nome, nomesAceites(textoEscolhido_));
            if (!caminho) {
                MsgBox(mensagemTextoInvalido(nome), Botoes::Ok, Icone::Informacao,
                       QStringLiteral("Erro na abertura do Texto"));
                return;
            }
            ProTexto* pt = servicosCorrespondencia().processadorTextos();
            pt->defineNomeTexto(nome);
            const ResultadoFicheiro r = pt->carrega(*caminho);
            // A load failure is thrown so that it ends in the same kind of message as a print
            // failure, with its number taken from numeroDe.
            if (r != ResultadoFicheiro::Ok) throw ErroCorrespondencia(numeroDe(r), QString());
            SubstituiVariaveis(*pt->richTextBox1()->document(), dados());
            ImpressoraTexto& p = servicosCorrespondencia().impressora();
            p.setOrientation(print::Orientation::Portrait);
            int largura = 0, altura = 0;
            DefineAlvoImpressora(*pt->richTextBox1(), p, kMargemAlvo_twips, kMargemAlvo_twips,
                                 kMargemAlvo_twips, kMargemAlvo_twips, largura, altura);
            // ImprimeCartaCheque aborts its print job and rethrows on failure, so an exception
            // here skips the call that marks the cheque.
            ImprimeCartaCheque(*pt->richTextBox1()->document(), p, DriverImpressoraPrograma(),
                               ChequeImpressao);
            // Only a letter that went out marks and posts its cheque.
            printing::CartaChequeImpressa();
        } catch (const ErroCorrespondencia& e) {
            MsgBox(QStringLiteral("Erro IMPcartaCheque, código: ") + QString::number(e.numero()));
        } catch (const print::PrintError&) {
            MsgBox(QStringLiteral("Erro IMPcartaCheque, código: ") +
                   QString::number(kErroImpressora));
        } catch (const db::DbError& e) {
            MsgBox(QStringLiteral("Erro IMPcartaCheque, código: ") + QString::number(e.number()));
        }
        return;
    }
    try {
        if (!preparaTexto(QStringLiteral("Imprimir"))) return;
        ProTexto* pt = servicosCorrespondencia().processadorTextos();
        ImpressoraTexto& p = servicosCorrespondencia().impressora();
        p.setOrientation(print::Orientation::Portrait);
        int largura = 0, altura = 0;
        DefineAlvoImpressora(*pt->richTextBox1(), p, kMargemAlvo_twips, kMargemAlvo_twips,
                             kMargemAlvo_twips, kMargemAlvo_twips, largura, altura);
        ImprimeDocumento(*pt->richTextBox1()->document(), p);
    } catch (const print::PrintError&) {
        MsgBox(QStringLiteral("Erro AvisoPaga(Imprimir): ") + QString::number(kErroImpressora));
    } catch (const db::DbError& e) {
        MsgBox(QStringLiteral("Erro AvisoPaga(Imprimir): ") + QString::number(e.number()));
    }
}

DadosAviso Avisopaga::dados() const {
    DadosAviso d;
    d.numero = ui.numero->text();
    d.nome = ui.Nome->currentText();
    d.morada = ui.morada->text();
    d.localidade = ui.localidade->text();
    d.cp = ui.cp->text();
    d.data = ui.DataAv->date();
    d.linhas = linhas_.linhas();
    d.totalDebito = ui.Tdebito->text();
    d.totalCredito = ui.Tcredito->text();
    // The amount is read from the cheque form at each merge, whereas the cheque number and bank
    // come from this form's own boxes, filled at opening.
    d.quantia = servicosCorrespondencia().formCheque().quantia;
    d.assunto = ui.Nassunto->text();
    d.referencia = ui.Nreferencia->text();
    d.chequeN = ui.ChequeN->text();
    d.banco = ui.Banco->text();
    return d;
}

} // namespace talvex::correspondence
