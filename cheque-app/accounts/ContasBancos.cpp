// The movements window; see ContasBancos.h.
#include "ContasBancos.h"

#include "Base.h"
#include "CamposLimitados.h"
#include "DatasFormulario.h"
#include "EstadoAcesso.h"
#include "EventosCampo.h"
#include "FicheiroContas.h"
#include "ImpressaoContas.h"
#include "Instalacao.h"
#include "JanelaMdi.h"
#include "ListaOrdenada.h"
#include "Mensagens.h"
#include "Progresso.h"
#include "SaldoUp.h"
#include "database/BaseDados.h"
#include "database/ErrosDados.h"
#include "talvex/runtime/AjudasCampo.h"
#include "talvex/runtime/Formatos.h"

#include <QHeaderView>
#include <QStyle>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QPainter>
#include <QTimer>

namespace talvex::accounts {

using shellui::bip;
using shellui::msgBox;
using shellui::numeroErro;
using shellui::Verificacao;

namespace {

// Set in the constructor, which is how instancia() finds a window that the main window has just
// created.
ContasBancos* aberto = nullptr;

// The captions double as state: clicaLinha compares the button's text with kAlterar to tell a
// change from a new line. Button and comparison must therefore use the same constants.
const QString kInserir = QStringLiteral("&Inserir");
const QString kAlterar = QStringLiteral("&Alterar");
const QString kTodasRegistadas = QStringLiteral("Todas as contas registadas");

struct Coluna {
    int largura_twips;
    Qt::Alignment alinhamento;
};
// Covers columns 0 to 6. Column 7 gets its width separately in carrega, and mostraExtracto tests c
// < 7 before it reads an alignment here.
constexpr Coluna kColunas[7] = {
    {1180, Qt::AlignHCenter | Qt::AlignTop},   {2345, Qt::AlignLeft | Qt::AlignBottom},
    {1230, Qt::AlignHCenter | Qt::AlignTop},   {1185, Qt::AlignRight | Qt::AlignVCenter},
    {1185, Qt::AlignRight | Qt::AlignVCenter}, {1290, Qt::AlignRight | Qt::AlignVCenter},
    {400, Qt::AlignHCenter | Qt::AlignTop},
};

// Whole-number division drops the fraction: 1180 twips give 78 pixels, 1230 give exactly 82.
int px(int twips) {
    return twips / 15;
}

// Stand-ins for the main window's hidden pictures when it is not there.
QPixmap desenhaVisto() {
    QPixmap p(13, 15);
    // A new QPixmap has undefined content, so the background is filled before anything is drawn on
    // it.
    p.fill(Qt::white);
    QPainter g(&p);
    g.setPen(QPen(Qt::black, 2));
    // A short stroke down from (2,8) to (5,12), then a long one up to (11,3). As y grows
    // downwards, this forms a tick.
    g.drawLine(2, 8, 5, 12);
    g.drawLine(5, 12, 11, 3);
    return p;
}
QPixmap desenhaSinal(const QColor& cor) {
    QPixmap p(15, 15);
    p.fill(Qt::white);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setBrush(cor);
    g.setPen(Qt::NoPen);
    // A circle 13 pixels wide that starts at 1 leaves a margin of one pixel on each side of the 15
    // pixel picture.
    g.drawEllipse(1, 1, 13, 13);
    return p;
}

} // namespace

ContasBancos::ExportaGrelha& ContasBancos::exportaGrelha() {
    // Starts as an empty function, so excel() does nothing until a caller assigns an exporter
    // through the returned reference.
    static ExportaGrelha f;
    return f;
}

ContasBancos* ContasBancos::instancia(bool abre) {
    // With abre false this only reports the open window, or null, and opens nothing.
    if (aberto || !abre) return aberto;
    if (shellui::Base* base = shellui::janelaPrincipal())
        base->abreJanela(shellui::Janela::ContasBancos, false, {}, true);
    // Read again after abreJanela, since the constructor of the new window sets it. It is still
    // null when there is no main window to open one.
    return aberto;
}

ContasBancos::ContasBancos(QWidget* parent) : QWidget(parent) {
    aberto = this;
    ui.setupUi(this);
    shellui::AvisaLimitesTexto(this);
    grelha_ = new shellui::GrelhaPorPedido(ui.Listagem);
    setWindowFlags(windowFlags() & ~Qt::WindowMaximizeButtonHint);
    ui.Banco->setEditText(kTodasContas);

    shellui::RecusaDatasInexistentes(this);
    InstalaCoresFoco(ui.Designacao_mov, true);
    InstalaCoresFoco(ui.Debito_mov, true);
    InstalaCoresFoco(ui.Credito_mov, true);
    AoSair(ui.Banco, [this] { saiBanco(); });
    AoSair(ui.Debito_mov, [this] { saiValor(ui.Debito_mov); });
    AoSair(ui.Credito_mov, [this] { saiValor(ui.Credito_mov); });
    // The first letter C, D or E offers its word as a completion, the rest
    // of it selected: typing on along the word keeps it, a figure takes it
    // whole and follows it, anything else replaces it, so what is typed is
    // never mixed into the word ("Depósito teste" stays as typed).
    AoTeclar(ui.Designacao_mov, [this](QKeyEvent* k) {
        // In these key handlers true means the key has been dealt with, and false lets the field
        // treat it as usual.
        QLineEdit* d = ui.Designacao_mov;
        if (k->text().size() != 1) return false;
        const QChar c = k->text().at(0);
        // The offer counts as still open only if the selection starts after the first letter and
        // runs to the end of the text. After D, "Depósito Nº " has 12 characters with 11 selected
        // from position 1, and 1 + 11 = 12.
        const qsizetype inicio = d->selectionStart();
        if (d->hasSelectedText() && inicio > 0 && inicio + d->selectedText().size() == d->text().size() &&
            completando_) {
            // Typing 5 while the rest of the word is selected drops the selection and appends the
            // figure, giving "Depósito Nº 5".
            if (c.isDigit()) {
                d->deselect();
                d->end(false);
                d->insert(QString(c));
                completando_ = false;
                return true;
            }
            // A matching letter only shortens the selection and leaves the text alone, so the word
            // keeps its own spelling. After D, typing e moves the start from 1 to 2 and leaves 10
            // characters selected.
            if (QString(c).compare(QString(d->text().at(inicio)), Qt::CaseInsensitive) == 0) {
                d->setSelection(inicio + 1, d->text().size() - inicio - 1);
                // The last letter of the word leaves nothing selected, which ends the offer.
                if (!d->hasSelectedText()) completando_ = false;
                return true;
            }
            completando_ = false;
            return false; // replaces the offered rest
        }
        completando_ = false;
        // A word is offered only in an empty field, so text already there is not replaced by a
        // completion.
        if (!d->text().isEmpty()) return false;
        QString palavra;
        switch (c.toUpper().unicode()) {
        case u'C':
            palavra = QStringLiteral("Cheque Nº ");
            break;
        case u'D':
            palavra = QStringLiteral("Depósito Nº ");
            break;
        case u'E':
            palavra = QStringLiteral("Estorno ");
            break;
        default:
            return false;
        }
        d->setText(palavra);
        // The first letter stays outside the selection because the user typed it; what follows is
        // the part that the next key can accept or replace.
        d->setSelection(1, palavra.size() - 1);
        completando_ = true;
        return true;
    });
    for (QLineEdit* valor : {ui.Debito_mov, ui.Credito_mov}) {
        AoTeclar(valor, [valor](QKeyEvent* k) {
            if (k->text().size() != 1) return false; // keys that type nothing
            QChar c = k->text().at(0).toUpper();
            // A point is turned into a comma before the filter runs, so either key gives the same
            // decimal separator.
            if (c == u'.') c = u',';
            bool beep = false;
            if (FiltraTeclaValor(c.unicode(), &beep) == 0) {
                if (beep) bip();
                return true;
            }
            // When the character was changed, it has to be inserted here and the key used up;
            // otherwise the field would insert the one actually typed.
            if (c != k->text().at(0)) {
                valor->insert(QString(c));
                return true;
            }
            return false;
        });
    }

    connect(ui.Bot_Linha, &QPushButton::clicked, this, &ContasBancos::clicaLinha);
    connect(ui.Listagem, &QTableWidget::cellClicked, this,
            [this](int r, int c) { clicaGrelha(r + 1, c); });
    connect(ui.Listagem, &QTableWidget::cellDoubleClicked, this,
            [this](int r, int) { duploCliqueGrelha(r + 1); });
    connect(ui.Listagem->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &ContasBancos::clicaCabecalho);
    // clicked comes only from the user. The setChecked call inside clicaOpcao does not run the
    // handler again, as it would with toggled.
    connect(ui.Debitos, &QCheckBox::clicked, this, &ContasBancos::clicaOpcao);
    connect(ui.Creditos, &QCheckBox::clicked, this, &ContasBancos::clicaOpcao);
    connect(ui.Visualizar, &QPushButton::clicked, this, &ContasBancos::visualizar);
    connect(ui.Bot_grava, &QPushButton::clicked, this, &ContasBancos::gravar);
    connect(ui.Imprimir, &QPushButton::clicked, this, &ContasBancos::imprimir);
    connect(ui.Excel, &QPushButton::clicked, this, &ContasBancos::excel);
    connect(ui.Sair, &QPushButton::clicked, this, &ContasBancos::sair);
    carrega();
}

ContasBancos::~ContasBancos() {
    if (aberto == this) aberto = nullptr;
}

bool ContasBancos::event(QEvent* e) {
    // Placement and connection happen once: colocado_ is set only after the placing succeeds and
    // the parent proves to be an MDI frame, so a later change of parent does not connect a second
    // time.
    if (e->type() == QEvent::ParentChange && !colocado_ && ColocaJanelaFixa(this, true)) {
        if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) {
            colocado_ = true;
            connect(sub, &QMdiSubWindow::windowStateChanged, this,
                    [this](Qt::WindowStates antes, Qt::WindowStates agora) {
                        // Only the step from inactive to active counts. Minimising or resizing
                        // also reports a state change, but must not run the rights check again.
                        if (!(antes & Qt::WindowActive) && (agora & Qt::WindowActive)) activada();
                    });
        }
    }
    return QWidget::event(e);
}

void ContasBancos::activada() {
    if (shellui::verificaDireito(Verificacao::ContasBancosActiva)) return;
    // Unloaded once the activation that asked has finished.
    QTimer::singleShot(0, this, [this] { fecha(); });
}

// Closes without asking about unsaved lines; that question belongs to sair.
void ContasBancos::fecha() {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->close();
    else
        close();
}

// ---- load ----------------------------------------------------------------------

void ContasBancos::carrega() {
    // The working date sets the first period if it is valid, otherwise today does. With 17 May,
    // the statement runs from 1 May to 17 May.
    const QDate hoje = DataTrabalho.isValid() ? DataTrabalho : QDate::currentDate();
    ui.DataX->setDate(QDate(hoje.year(), hoje.month(), 1));
    ui.DataY->setDate(hoje);
    ui.Data_Mov->setDate(hoje);
    for (int c = 0; c < 7; ++c)
        ui.Listagem->setColumnWidth(c, px(kColunas[c].largura_twips));
    ui.Listagem->setColumnWidth(7, px(600));
    ui.Listagem->verticalHeader()->setDefaultSectionSize(18);
    ui.Listagem->setMinimumHeight(px(1995));
    // The window opens wide enough for every column of its grid.
    int largura = 2 * ui.Listagem->frameWidth() +
                  ui.Listagem->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // The column widths must already be set, since their sum goes on top of the two frame edges
    // and the scroll bar.
    for (int c = 0; c < kColunasExtracto; ++c)
        largura += ui.Listagem->columnWidth(c);
    ui.Listagem->setMinimumWidth(largura);
    try {
        const QStringList siglas = SiglasContas();
        for (const QString& s : siglas) {
            balances::adicionaOrdenado(ui.Banco, s);
            // BancoL gets no entry for all accounts, because it names the one account a new line
            // belongs to.
            ui.BancoL->addItem(s);
        }
        balances::adicionaOrdenado(ui.Banco, kTodasContas);
        // Set again after the fill, which can replace the text given in the constructor.
        ui.Banco->setEditText(kTodasContas);
        if (ui.BancoL->count() > 0) ui.BancoL->setCurrentIndex(0);
    } catch (const db::DbError& e) {
        if (e.number() != db::erro::NoCurrentRecord && e.number() != 380) {
            msgBox(QStringLiteral("Erro de Manutenção de Contas (Load) nº ") +
                   numeroErro(e.number()));
            return;
        }
    }
    // Also reached when there are no accounts, so an empty statement is still built; only another
    // error ends the load before this.
    visualizar();
}

// ---- the grid ----------------------------------------------------------------------

QPixmap ContasBancos::visto() const {
    if (shellui::Base* base = shellui::janelaPrincipal()) return base->visto(1);
    // Drawn once, on the first call, and not at program start: a QPixmap needs the application
    // object to exist.
    static const QPixmap p = desenhaVisto();
    return p;
}

void ContasBancos::mostraExtracto() {
    QTableWidget* g = ui.Listagem;
    // linhasGrelha() counts the heading line, which the table shows as its header, hence one row
    // less.
    g->setRowCount(extracto_.linhasGrelha() - 1);
    // Rows are written as they come into view: a statement of every
    // account may hold a year of movements.
    const QPixmap marca = visto();
    // The function is kept and runs later, as rows scroll into view. It therefore holds its own
    // copy of the tick, and reads extracto_ at that moment instead of now.
    grelha_->reinicia(extracto_.linhasGrelha() - 1, [this, g, marca](int linha) {
        if (linha + 1 >= extracto_.linhasGrelha()) return; // changed since; shown again soon
        const LinhaExtracto& l = extracto_.linha(linha + 1);
        for (int c = 0; c < kColunasExtracto; ++c) {
            auto* i =
                new QTableWidgetItem(c == 6 ? QString() : l.celulas[static_cast<std::size_t>(c)]);
            if (c < 7) i->setTextAlignment(kColunas[c].alinhamento);
            // Column 6 shows the tick as a picture and no text, so its cell text is left out
            // above.
            if (c == 6 && l.visto) i->setData(Qt::DecorationRole, marca);
            g->setItem(linha, c, i);
        }
    });
    if (extracto_.proximaLinha > 8) {
        // Brings the end of a long statement into view. With proximaLinha at 20, topo is 14, and
        // the row with index 13 goes to the top of the grid.
        const int topo = extracto_.proximaLinha - 6;
        // Rows are written on demand, so this one has to be written first, or item() would give
        // null and the grid would not scroll.
        grelha_->garante(topo - 1);
        if (QTableWidgetItem* i = g->item(topo - 1, 0))
            g->scrollToItem(i, QAbstractItemView::PositionAtTop);
    }
}

void ContasBancos::mostraTotais() {
    ui.TotaisD->setText(FormataSaldo(extracto_.totalDebito));
    ui.TotaisC->setText(FormataSaldo(extracto_.totalCredito));
    ui.Saldo->setText(FormataSaldo(extracto_.saldo));
    // The sign follows the balance as the label shows it.
    const auto valor = LeNumeroRegional(ui.Saldo->text());
    // A text that cannot be read as a number counts as not negative.
    saldoNegativo_ = valor && *valor < 0;
    QPixmap sinal;
    if (shellui::Base* base = shellui::janelaPrincipal())
        sinal = saldoNegativo_ ? base->smafro2() : base->smafro1();
    else
        sinal = desenhaSinal(saldoNegativo_ ? Qt::red : Qt::green);
    ui.smafro->setPixmap(sinal);
}

FiltroMovimentos ContasBancos::filtro() const {
    FiltroMovimentos f;
    f.banco = ui.Banco->currentText();
    f.desde = ui.DataX->date();
    f.ate = ui.DataY->date();
    f.debitos = ui.Debitos->isChecked();
    f.creditos = ui.Creditos->isChecked();
    f.picados = ui.Picado->isChecked();
    return f;
}

void ContasBancos::visualizar() {
    // Kept so that saiBanco can tell whether the filter has changed since the statement was built.
    filtroVisto_ = filtro();
    // Refills extracto_ for the filter. Lines typed but not saved do not survive this, so callers
    // must save first or mean to drop them.
    const ResultadoVista r = Visualizar(extracto_, *filtroVisto_, DataTrabalho);
    // The line that was loaded for a change is no longer in the grid.
    ui.Bot_Linha->setText(kInserir);
    // The number pointed into the old statement; kept, it would make the next change hit an
    // unrelated line.
    linhaAlterada_ = -1;
    mostraExtracto();
    // The grid has been redrawn by now, but the count, the totals and the message are left alone
    // when the view was not completed.
    if (!r.concluida) return;
    ui.Total_mov->setText(Formata(r.linhasExtracto, u"######"));
    mostraTotais();
    ui.Mensagem->setText(r.mensagem);
}

// ---- fields -----------------------------------------------------------------------

void ContasBancos::saiBanco() {
    const QString texto = ui.Banco->currentText();
    if (texto != kTodasContas) {
        // With one account chosen, new lines belong to it, so its code is copied to the line's
        // list and the list is locked.
        ui.BancoL->setEditText(texto);
        ui.BancoL->setEnabled(false);
        try {
            // A hit leaves RsClientes on that account, which is why its name can be read from the
            // current row. An unknown code falls back to all accounts.
            if (ProcuraSigla(texto)) {
                ui.NomeConta->setText(RsClientes.textOr(QStringLiteral("Nome")));
            } else {
                ui.NomeConta->setText(kTodasRegistadas);
                ui.Banco->setEditText(kTodasContas);
                // Back on all accounts, new lines choose their account again.
                ui.BancoL->setEnabled(true);
                ui.Banco->setFocus();
            }
        } catch (const db::DbError& e) {
            msgBox(QStringLiteral("Erro de Manutenção de Contas nº ") + numeroErro(e.number()));
            return;
        }
    } else {
        ui.BancoL->setEnabled(true);
    }
    // The statement already shown for this filter stays, with any lines not
    // saved yet: only a new filter rebuilds it.
    if (filtroVisto_ && *filtroVisto_ == filtro()) return;
    visualizar();
}

void ContasBancos::saiValor(QLineEdit* campo) {
    // A text that is not a number becomes 0 before FocoSaida runs, so that call works on the final
    // text.
    if (!LeNumeroRegional(campo->text())) campo->setText(QStringLiteral("0"));
    FocoSaida(campo);
}

void ContasBancos::clicaOpcao() {
    // One of the two kinds must stay ticked. Unticking the last one turns Debitos on, even if
    // Debitos was the box just cleared.
    if (!ui.Debitos->isChecked() && !ui.Creditos->isChecked()) ui.Debitos->setChecked(true);
}

// ---- lines --------------------------------------------------------------------------

void ContasBancos::clicaLinha() {
    if (!shellui::verificaDireito(Verificacao::ContasBancosLinha)) return;
    alterado_ = true;
    if (ui.Designacao_mov->text().isEmpty() || !ui.Data_Mov->date().isValid()) {
        bip();
        return;
    }
    // The boxes are checked here too: a click on the button need not have
    // taken the focus from them.
    for (QLineEdit* v : {ui.Debito_mov, ui.Credito_mov})
        if (!LeNumeroRegional(v->text())) v->setText(QStringLiteral("0"));
    // A number too large for an amount would be written as 0: the line is
    // refused and the box keeps it for correction.
    for (QLineEdit* v : {ui.Debito_mov, ui.Credito_mov})
        if (!LeMoedaRegional(v->text())) {
            msgBox(TextoMontanteInvalido(v->text()), Botoes::Ok, Icone::Exclamacao);
            v->setFocus();
            return;
        }
    // The caption alone is not enough: the stored number must also still lie within the statement.
    // If it does not, the entry is added as a new line.
    const bool altera = ui.Bot_Linha->text() == kAlterar && linhaAlterada_ >= 1 &&
                        linhaAlterada_ < extracto_.linhasGrelha();
    // The identifier goes into the rebuilt line, so the save still knows which stored movement it
    // stands for. A new line has an empty one.
    const QString id = altera ? extracto_.linha(linhaAlterada_).id() : QString();
    LinhaExtracto l =
        LinhaDaEntrada(ui.Data_Mov->date(), ui.Designacao_mov->text(), ui.BancoL->currentText(),
                       ui.Debito_mov->text(), ui.Credito_mov->text(), id);
    if (altera) {
        // The movement as read stays with its line, for the save's check.
        l.lido = extracto_.linha(linhaAlterada_).lido;
        // The old line goes only after its id and lido have been copied. Inserting at the same
        // number keeps the line in its place.
        extracto_.remove(linhaAlterada_);
        extracto_.insere(linhaAlterada_, std::move(l));
    } else {
        // The position is capped at the end of the statement: with 5 grid lines and proximaLinha
        // at 7, the new line goes in at 5.
        extracto_.insere(std::min(extracto_.proximaLinha, extracto_.linhasGrelha()), std::move(l));
    }
    // Must come before mostraTotais, which only displays the sums held in extracto_.
    extracto_.calculaTotais();
    mostraExtracto();
    mostraTotais();
    ui.Bot_Linha->setText(kInserir);
    linhaAlterada_ = -1;
    ui.Data_Mov->setFocus();
}

void ContasBancos::clicaCabecalho() {
    if (!shellui::verificaDireito(Verificacao::GrelhaMovimentos)) return;
    // Clicking a heading does not sort the lines; a user with the right hears only the beep.
    bip();
}

void ContasBancos::clicaGrelha(int r, int c) {
    if (!shellui::verificaDireito(Verificacao::GrelhaMovimentos)) return;
    if (r < 1 || r >= extracto_.linhasGrelha()) return;
    LinhaExtracto& l = extracto_.linha(r);
    if (c == 6 && r != 1) {
        l.visto = !l.visto;
        alterado_ = true; // the tick is stored by Gravar
        mostraExtracto();
        return;
    }
    // A line without a date cannot be loaded for a change.
    if (l.celulas[0].trimmed().isEmpty()) {
        bip();
        return;
    }
    if (const auto d = LeData(l.celulas[0].trimmed())) ui.Data_Mov->setDate(*d);
    ui.Designacao_mov->setText(l.celulas[1]);
    ui.BancoL->setEditText(l.celulas[2]);
    ui.Debito_mov->setText(l.celulas[3]);
    ui.Credito_mov->setText(l.celulas[4]);
    // From here the button means change. The line itself stays as it is until clicaLinha replaces
    // it, and the stored number tells it which one.
    ui.Bot_Linha->setText(kAlterar);
    linhaAlterada_ = r;
}

void ContasBancos::duploCliqueGrelha(int r) {
    if (!shellui::verificaDireito(Verificacao::EliminarMovimento)) return;
    if (r < 1 || r >= extracto_.linhasGrelha()) return;
    if (extracto_.linha(r).celulas[0].trimmed().isEmpty()) {
        bip();
        return;
    }
    const Resposta resposta =
        msgBox(QStringLiteral("Deseja eliminar a linha do Extracto?"), Botoes::SimNao,
               Icone::Nenhum, QStringLiteral("Mensagem de Aviso"));
    ui.Data_Mov->setFocus();
    if (resposta != Resposta::Sim) return;
    // An empty identifier marks a line that has not been stored, so it is only taken out of the
    // grid. A stored movement is deleted from the database at once, without waiting for Gravar.
    const QString id = extracto_.linha(r).id().trimmed();
    if (!id.isEmpty()) {
        try {
            EliminaMovimento(id);
        } catch (const db::DbError& e) {
            if (ErroBloqueio(e.number()))
                msgBox(TextoBloqueio(), Botoes::Ok, Icone::Informacao, kTituloBloqueio);
            else
                msgBox(MensagemErroDados(e.number(),
                                         QStringLiteral("Não foi possível eliminar o movimento"),
                                         QStringLiteral("O movimento não foi eliminado; está "
                                                        "guardado como estava.")),
                       Botoes::Ok, Icone::Exclamacao, QStringLiteral("Mensagem de Erro"));
            // The database goes first, so after a failure the line is still in the grid, matching
            // what is stored.
            return;
        }
    }
    extracto_.remove(r);
    // With one line less, the next free position moves up by one.
    --extracto_.proximaLinha;
    ui.Bot_Linha->setText(kInserir);
    // The first click of the double click had already loaded this line for a change. Its number
    // now belongs to another line or to none, so the entry goes back to inserting.
    linhaAlterada_ = -1;
    extracto_.calculaTotais();
    mostraExtracto();
    mostraTotais();
}

// ---- buttons ------------------------------------------------------------------------

void ContasBancos::gravar() {
    try {
        GravaMovimentos(extracto_, ui.Banco->currentText());
    } catch (const db::DbError& e) {
        // The conflict is tested first because its own text explains what happened; the general
        // messages would hide it.
        if (ConflitoMovimento(e))
            msgBox(e.text(), Botoes::Ok, Icone::Exclamacao,
                   QStringLiteral("Movimento mudado noutro programa"));
        else if (ErroBloqueio(e.number()))
            msgBox(TextoBloqueio(), Botoes::Ok, Icone::Informacao, kTituloBloqueio);
        else
            msgBox(MensagemErroDados(e.number(),
                                     QStringLiteral("Não foi possível gravar os movimentos"),
                                     QStringLiteral("As linhas antes da que falhou ficaram "
                                                    "gravadas; as outras não foram gravadas e "
                                                    "continuam na grelha para gravar de novo.")),
                   Botoes::Ok, Icone::Exclamacao, QStringLiteral("Mensagem de Erro"));
        return; // still unsaved: Sair asks
    }
    // Cleared only after the whole save has succeeded, and before the statement is read again from
    // the database.
    alterado_ = false;
    visualizar();
    balances::ActualizaSaldos();
    AbreBaseDados(0);
    AbreBaseDados(2);
}

void ContasBancos::imprimir() {
    ConteudoExtracto c;
    // Only a pointer to the statement is passed, so extracto_ must not change until printing has
    // finished.
    c.extracto = &extracto_;
    c.banco = ui.Banco->currentText();
    c.legenda = windowTitle();
    c.desde = FormataData(ui.DataX->date());
    c.ate = FormataData(ui.DataY->date());
    // The totals are taken as the labels show them, so the paper carries the same figures as the
    // screen.
    c.totalDebito = ui.TotaisD->text();
    c.totalCredito = ui.TotaisC->text();
    c.saldo = ui.Saldo->text();
    c.nomeEmpresa = NomeEmpresa;
    c.visto = visto().toImage();
    auto& s = servicosImpressaoContas();
    try {
        print::Printer& p = s.impressora();
        shellui::Impressao impressao(p, QStringLiteral("Extrato da conta corrente"),
                                     extracto_.proximaLinha, this);
        // The callback passes each line number to the progress display and hands its answer back
        // to the printing. conclui() is called only when ImprimeExtracto reports true.
        if (ImprimeExtracto(p, c, s.larguraPagina_twips(),
                            [&](int r) { return impressao.avanca(r); }))
            impressao.conclui();
    } catch (const print::PrintError& e) {
        msgBox(QStringLiteral("Erro na impressão: ") + QString::fromUtf8(e.what()));
    }
}

shellui::ConteudoGrelha ContasBancos::conteudoGrelha() const {
    shellui::ConteudoGrelha c;
    c.titulo = windowTitle();
    for (int col = 0; col < ui.Listagem->columnCount(); ++col) {
        // Qt returns null for a column that was given no header item; it is exported as an empty
        // heading to keep the columns aligned.
        const QTableWidgetItem* i = ui.Listagem->horizontalHeaderItem(col);
        c.cabecalhos << (i ? i->text() : QString());
    }
    c.linhas = extracto_.linhasGrelha() - 1;
    // The tick is a picture in the grid: no text of its own.
    c.linha = [this](int r) {
        const LinhaExtracto& l = extracto_.linha(r + 1);
        QStringList celulas;
        for (int col = 0; col < kColunasExtracto; ++col)
            celulas << (col == 6 ? QString() : l.celulas[static_cast<std::size_t>(col)]);
        return celulas;
    };
    return c;
}

void ContasBancos::excel() {
    if (exportaGrelha()) exportaGrelha()(conteudoGrelha(), this);
}

void ContasBancos::sair() {
    // The question appears only if something is unsaved, and an answer other than yes keeps the
    // window open.
    if (alterado_ && msgBox(QStringLiteral("Deseja abandonar as Contas sem gravar"), Botoes::SimNao,
                            Icone::Nenhum, QStringLiteral("Mensagem de alerta")) != Resposta::Sim)
        return;
    fecha();
}

} // namespace talvex::accounts
