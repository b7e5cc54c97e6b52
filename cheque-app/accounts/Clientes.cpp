// The account records window; see Clientes.h.
#include "Clientes.h"

#include "Base.h"
#include "CamposLimitados.h"
#include "ContasBancos.h"
#include "DatasFormulario.h"
#include "EstadoAcesso.h"
#include "EventosCampo.h"
#include "ImpressaoContas.h"
#include "Instalacao.h"
#include "JanelaMdi.h"
#include "ListaOrdenada.h"
#include "Mensagens.h"
#include "MovimentosConta.h"
#include "ProcCliente.h"
#include "Progresso.h"
#include "SaldoUp.h"
#include "Saldos.h"
#include "Talvex64.h"
#include "database/BaseDados.h"
#include "database/ErrosDados.h"
#include "talvex/runtime/AjudasCampo.h"
#include "talvex/runtime/Formatos.h"
#include "talvex/runtime/ImagensAssinatura.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QMdiSubWindow>
#include <QSignalBlocker>

namespace talvex::accounts {

using shellui::bip;
using shellui::msgBox;
using shellui::numeroErro;

namespace {

// The error number of an unreadable picture.
constexpr int kErroFigura = 481;

// The constructor sets this and the destructor clears it. It owns nothing, and aberta() hands it
// out as it is, so callers must allow for null.
Clientes* aberto = nullptr;

QString pastaPrograma() {
    return QCoreApplication::applicationDirPath();
}

// Kept for errors other than a lock, which gravar sends to mostraBloqueio. The text promises that
// the entries are still in the window, so nothing on the failure path may clear the fields.
void mostraErroGravacao(int numero) {
    msgBox(MensagemErroDados(numero, QStringLiteral("Não foi possível gravar a conta"),
                             QStringLiteral("A conta não foi gravada e continua na janela; o que "
                                            "já estava guardado ficou como estava.")),
           Botoes::Ok, Icone::Exclamacao, QStringLiteral("Mensagem de Erro"));
}

void mostraBloqueio() {
    msgBox(TextoBloqueio(), Botoes::Ok, Icone::Informacao, kTituloBloqueio);
}

// After a failed write RsClientes is put back to what every window expects.
void repoeClientes() {
    // The callers run this inside their own catch blocks, before they report the first error. A
    // second DbError escaping from here would skip that report.
    try {
        reabreClientes();
    } catch (const db::DbError&) {
        // The database itself is gone; the next window to need it says so.
    }
}

// The new item has no owner until the caller passes it to setItem; from then on the table owns it
// and deletes it when the cell is replaced.
QTableWidgetItem* celulaDireita(const QString& texto) {
    auto* i = new QTableWidgetItem(texto);
    i->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return i;
}

} // namespace

std::function<std::optional<QString>(QWidget*)>& Clientes::escolheFoto() {
    // The function object is a static built on the first call. Since a reference to it is
    // returned, a caller can assign another function, which then serves the calls that follow.
    static std::function<std::optional<QString>(QWidget*)> f = [](QWidget* pai) {
        const QString nome = QFileDialog::getOpenFileName(
            pai, QStringLiteral("Carregar a figura"), QDir(pastaPrograma()).filePath("foto.bmp"),
            QStringLiteral("Fotos (*.bmp *.jpg)"));
        // QFileDialog gives an empty name when the user cancels. It becomes nullopt, which
        // carregaFoto takes as a request to clear the picture.
        return nome.isEmpty() ? std::nullopt : std::optional<QString>(nome);
    };
    return f;
}

std::function<void(QWidget*)>& Clientes::mostraProcura() {
    static std::function<void(QWidget*)> f = [](QWidget* pai) {
        ProcCliente dialogo(pai);
        // exec() blocks until the dialog closes. Its return value is dropped: procurar learns the
        // outcome from EncontrouRegisto.
        dialogo.exec();
    };
    return f;
}

Clientes* Clientes::aberta() {
    return aberto;
}

Clientes::Clientes(QWidget* parent) : QWidget(parent) {
    aberto = this;
    ui.setupUi(this);
    shellui::AvisaLimitesTexto(this);
    // Lookup entries never widen the window.
    for (QComboBox* lista : {ui.Cpostal, ui.TipoConta, ui.TipoDeposito}) {
        lista->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        // With the policy set above, the size hint comes from 15 characters and the icon instead
        // of from the longest entry.
        lista->setMinimumContentsLength(15);
    }
    shellui::RecusaDatasInexistentes(this);
    setWindowFlags(windowFlags() & ~Qt::WindowMaximizeButtonHint);
    // These three values last only until an account is shown: mostraDados overwrites them, and
    // novo blanks the first and sets the other two to 0.
    ui.Nmeses->setText(QStringLiteral("3"));
    ui.TxLiquida->setText(QStringLiteral("2.5"));
    ui.Periocidade->setText(QStringLiteral("6"));

    for (QWidget* w : std::initializer_list<QWidget*>{
             ui.Sigla, ui.Nome, ui.NConta, ui.Morada, ui.Localidade, ui.Telefone, ui.Telefax,
             ui.Movel, ui.Contacto, ui.Internet, ui.Email, ui.ChaveConta, ui.Nmeses, ui.TxLiquida,
             ui.Periocidade, ui.Contacreditar, ui.Cpostal, ui.TipoConta})
        InstalaCoresFoco(w, true);
    // Leaving the code field starts the lookup, so moving on from it can replace the whole form
    // with the account found.
    AoSair(ui.Sigla, [this] { saiSigla(); });
    ui.Image2->installEventFilter(this);

    connect(ui.Novo, &QPushButton::clicked, this, &Clientes::novo);
    connect(ui.Gravar, &QPushButton::clicked, this, &Clientes::gravar);
    connect(ui.Apagar, &QPushButton::clicked, this, &Clientes::apagar);
    connect(ui.Procurar, &QPushButton::clicked, this, &Clientes::procurar);
    connect(ui.Imprimir, &QPushButton::clicked, this, &Clientes::imprimir);
    connect(ui.Sair, &QPushButton::clicked, this, &Clientes::sair);
    connect(ui.Calcular, &QPushButton::clicked, this, &Clientes::calcular);
    // The four browse buttons act on pressed, so the record changes as the button goes down,
    // without waiting for its release.
    connect(ui.FichPosic1, &QToolButton::pressed, this, [this] { fichPosic(1); });
    connect(ui.FichPosic2, &QToolButton::pressed, this, [this] { fichPosic(2); });
    connect(ui.FichPosic3, &QToolButton::pressed, this, [this] { fichPosic(3); });
    connect(ui.FichPosic4, &QToolButton::pressed, this, [this] { fichPosic(4); });
    // Runs last because it fills the controls prepared above. If it stops early on an error, the
    // window is still complete, with its handlers connected.
    carrega();
}

Clientes::~Clientes() {
    // The test matters if a second window was created after this one: aberto then points to the
    // newer window and must survive this destructor.
    if (aberto == this) aberto = nullptr;
}

void Clientes::actualizaListaConsulta(int tipo) {
    // Another number gives a null list, and the call ends without reading the database.
    QComboBox* lista = tipo == 15 ? ui.Cpostal : tipo == 31 ? ui.TipoDeposito : nullptr;
    if (!lista) return;
    try {
        // The entries are read before the list is cleared, so a failed read leaves the old ones in
        // place.
        const ListasConsulta l = LeListasConsulta();
        const QString texto = lista->currentText();
        lista->clear();
        preencheLista(lista, tipo == 15 ? l.postais : l.tiposDeposito);
        // Qt makes the first entry added to an empty combo box current and shows its text. Setting
        // -1 undoes that, and the text saved before clear() then goes back as free text. In the
        // other order, -1 would blank it.
        lista->setCurrentIndex(-1);
        lista->setEditText(texto);
    } catch (const db::DbError& e) {
        if (e.number() != db::erro::NoCurrentRecord)
            msgBox(QStringLiteral("Erro Clientes nº ") + numeroErro(e.number()));
    }
}

void Clientes::sair() {
    // Within the MDI area the parent is the frame, and closing the frame takes the window with it.
    // QMdiSubWindow asks its inner widget to close first, so closeEvent below still runs.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->close();
    else
        close();
}

bool Clientes::event(QEvent* e) {
    // ParentChange is the moment the widget receives its frame, which does not exist yet in the
    // constructor. If the placing reports false, colocado_ stays false and the next change of
    // parent tries again; after a success it is not repeated.
    if (e->type() == QEvent::ParentChange && !colocado_) colocado_ = ColocaJanelaFixa(this, false);
    return QWidget::event(e);
}

void Clientes::closeEvent(QCloseEvent* e) {
    // The main window may be null, and if it was disabled while this window was open it becomes
    // usable again here.
    if (shellui::Base* base = shellui::janelaPrincipal()) base->setEnabled(true);
    QWidget::closeEvent(e);
}

bool Clientes::eventFilter(QObject* alvo, QEvent* e) {
    if (alvo == ui.Image2 && e->type() == QEvent::MouseButtonPress) {
        carregaFoto();
        // Returning true uses up the mouse press. Other events, and those of other objects, go on
        // to QWidget.
        return true;
    }
    return QWidget::eventFilter(alvo, e);
}

// ---- load and display ---------------------------------------------------------

void Clientes::preencheLista(QComboBox* lista, const std::vector<EntradaLista>& entradas) {
    // Entries are appended, so a caller that refills a list must clear it first, as
    // actualizaListaConsulta does.
    for (const EntradaLista& e : entradas)
        lista->addItem(e.designacao, e.item);
}

void Clientes::carrega() {
    // Each step that finds no row, no file or a bad value is skipped; any
    // other failure ends the load with the window open.
    auto passo = [](const std::function<void()>& f) {
        // True means carry on, also after a skipped step; false makes carrega return at once. If
        // moveLast raises NoCurrentRecord because there are no accounts, for example, the step
        // counts as true and the lists and the balance grid are still filled.
        try {
            f();
            return true;
        } catch (const db::DbError& e) {
            const int n = e.number();
            if (n == db::erro::NoCurrentRecord || n == db::erro::PathFileAccess || n == 380)
                return true;
            msgBox(QStringLiteral("Erro Clientes iniciação nº ") + numeroErro(n));
            return false;
        }
    };
    // Declared outside the step that reads it, so a skipped read leaves it empty and the three
    // fills below simply add nothing.
    ListasConsulta listas;
    if (!passo([] { reabreClientes(); })) return;
    if (!passo([&] { listas = LeListasConsulta(); })) return;
    // Must follow reabreClientes, since it moves within the rows just opened. The account it stops
    // on is the one ApresentaContas shows at the end.
    if (!passo([] { RsClientes.moveLast(); })) return;
    preencheLista(ui.Cpostal, listas.postais);
    preencheLista(ui.TipoConta, listas.tiposConta);
    preencheLista(ui.TipoDeposito, listas.tiposDeposito);
    // The widths are given in twips, at 15 to a pixel: 1215 / 15 is 81 pixels and 1230 / 15 is 82.
    ui.Apuramentos->setColumnWidth(0, 1215 / 15);
    ui.Apuramentos->setColumnWidth(1, 1230 / 15);
    ui.Apuramentos->setColumnWidth(2, 1230 / 15);
    for (int r = 0; r < 2; ++r) {
        // Zeros stand in both rows until calcular replaces them. The trailing space holds the
        // figure off the right edge of the cell.
        ui.Apuramentos->setItem(r, 0, celulaDireita(QStringLiteral("0 ")));
        ui.Apuramentos->setItem(r, 1, celulaDireita(QStringLiteral("0.00 ")));
        ui.Apuramentos->setItem(r, 2, celulaDireita(QStringLiteral("0.00 ")));
    }
    for (QComboBox* l : {ui.Cpostal, ui.TipoConta, ui.TipoDeposito}) {
        // Filling a list made its first entry current. It is cleared here so that no lookup value
        // appears chosen when there is no account to show.
        l->setCurrentIndex(-1);
        l->setEditText(QString());
    }
    mostraTotal();
    ApresentaContas();
}

void Clientes::mostraTotal() {
    try {
        // The count is asked for anew on each call, which is why gravar and apagar call this after
        // they change the table.
        ui.TotClientes->setText(QString::number(NumeroContas()));
    } catch (const db::DbError&) {
        // The count is only shown; a closed database leaves the last one.
    }
}

// The counterpart of dados(). A field added to DadosConta has to go into both, or saving an
// account just shown would write a value that did not come from its record.
void Clientes::mostraDados(const DadosConta& d) {
    ui.Sigla->setText(d.sigla);
    ui.Nome->setText(d.nome);
    ui.NConta->setText(d.conta);
    ui.Morada->setText(d.morada);
    ui.Localidade->setText(d.localidade);
    // The lookup values are set as free text, not chosen by index, so a value that has since left
    // its lookup table is still shown and is read back unchanged by dados().
    ui.Cpostal->setEditText(d.cpostal);
    ui.Telefone->setText(d.telefone);
    ui.Telefax->setText(d.telefax);
    ui.Movel->setText(d.movel);
    ui.Contacto->setText(d.contacto);
    ui.Internet->setText(d.internet);
    ui.Email->setText(d.email);
    ui.TipoConta->setEditText(d.tipoConta);
    ui.ChaveConta->setText(d.chave);
    ui.TipoDeposito->setEditText(d.tipoDeposito);
    ui.Nmeses->setText(d.nmeses);
    ui.DTinicio->setDate(d.dtInicio);
    ui.DTvencimento->setDate(d.dtFim);
    ui.TxLiquida->setText(d.txLiquida);
    ui.Periocidade->setText(d.periocidade);
    ui.Contacreditar->setText(d.contaCreditar);
}

// Texts are taken as they stand, with no conversion or check. The tests for an empty code and an
// empty name are made by gravar before it calls this.
DadosConta Clientes::dados() const {
    DadosConta d;
    d.sigla = ui.Sigla->text();
    d.nome = ui.Nome->text();
    d.conta = ui.NConta->text();
    d.morada = ui.Morada->text();
    d.localidade = ui.Localidade->text();
    d.cpostal = ui.Cpostal->currentText();
    d.telefone = ui.Telefone->text();
    d.telefax = ui.Telefax->text();
    d.movel = ui.Movel->text();
    d.contacto = ui.Contacto->text();
    d.internet = ui.Internet->text();
    d.email = ui.Email->text();
    d.tipoConta = ui.TipoConta->currentText();
    d.chave = ui.ChaveConta->text();
    d.tipoDeposito = ui.TipoDeposito->currentText();
    d.nmeses = ui.Nmeses->text();
    d.dtInicio = ui.DTinicio->date();
    d.dtFim = ui.DTvencimento->date();
    d.txLiquida = ui.TxLiquida->text();
    d.periocidade = ui.Periocidade->text();
    d.contaCreditar = ui.Contacreditar->text();
    return d;
}

void Clientes::mostraFoto(const QImage& img) {
    // foto_ is what gravar writes, so it must change together with the picture on screen. A null
    // image clears the display and makes gravar leave out the picture step.
    foto_ = img;
    if (img.isNull())
        ui.Image2->clear();
    else
        ui.Image2->setPixmap(QPixmap::fromImage(img));
}

void Clientes::ApresentaContas() {
    try {
        // The order matters: the picture is looked up by the code that mostraDados has just put in
        // Sigla. If LeConta throws, both the fields and the picture stay as they were.
        mostraDados(LeConta(DataTrabalho));
        mostraFoto(LeFotoConta(ui.Sigla->text()));
    } catch (const db::DbError& e) {
        if (e.number() != db::erro::NoCurrentRecord)
            msgBox(QStringLiteral("Erro 'ApresentaContas' Código: ") + numeroErro(e.number()));
    }
}

// ---- navigation and lookup ---------------------------------------------------------

void Clientes::fichPosic(int i) {
    try {
        switch (i) {
        case 1:
            RsClientes.moveFirst();
            break;
        case 2:
            RsClientes.movePrevious();
            // Going back from the first account leaves the cursor before the rows. Stepping onto
            // the first again keeps it on a real row, so the code read below is valid; the next
            // button does the same at the other end.
            if (RsClientes.bof()) RsClientes.moveFirst();
            break;
        case 3:
            RsClientes.moveNext();
            if (RsClientes.eof()) RsClientes.moveLast();
            break;
        default:
            RsClientes.moveLast();
            break;
        }
        const QString sigla = RsClientes.textOr(QStringLiteral("Sigla"));
        // An unchanged code means the move led nowhere. With accounts A and B and the buttons
        // already at B, next runs past the end, returns to B, finds the same code and beeps
        // without reloading the form.
        if (sigla != siglaNavegacao_) {
            siglaNavegacao_ = sigla;
            ApresentaContas();
        } else {
            bip();
        }
    } catch (const db::DbError& e) {
        if (e.number() != db::erro::NoCurrentRecord)
            msgBox(QStringLiteral("Erro Clientes nº ") + numeroErro(e.number()));
    }
    // Outside the try, so the focus goes to the name after a move, a beep or an error alike.
    ui.Nome->setFocus();
}

void Clientes::saiSigla() {
    // Done before the lookup and outside the try, so it happens whatever the search finds.
    FocoSaida(ui.Sigla);
    try {
        // A code that is not found leaves the form untouched, which lets the user type a new code
        // and go on to fill in the rest of the account.
        if (ProcuraSigla(ui.Sigla->text())) ApresentaContas();
    } catch (const db::DbError& e) {
        if (e.number() != db::erro::NoCurrentRecord)
            msgBox(QStringLiteral("Erro Clientes nº ") + numeroErro(e.number()));
    }
}

// ---- buttons ---------------------------------------------------------------------

void Clientes::novo() {
    // Only the form changes here. Nothing reaches the database until gravar, and the RsClientes
    // cursor stays where it was.
    for (QLineEdit* c :
         {ui.Sigla, ui.Nome, ui.NConta, ui.Morada, ui.Localidade, ui.Telefone, ui.Telefax, ui.Movel,
          ui.Contacto, ui.Internet, ui.Email, ui.ChaveConta, ui.Nmeses, ui.Contacreditar})
        c->clear();
    ui.Cpostal->setCurrentIndex(-1);
    ui.Cpostal->setEditText(QString());
    // The first entry is offered as a default; an empty list has none to offer and is left alone.
    if (ui.TipoConta->count() > 0) ui.TipoConta->setCurrentIndex(0);
    if (ui.TipoDeposito->count() > 0) ui.TipoDeposito->setCurrentIndex(0);
    ui.DTinicio->setDate(DataTrabalho);
    ui.DTvencimento->setDate(DataTrabalho);
    ui.TxLiquida->setText(QStringLiteral("0"));
    ui.Periocidade->setText(QStringLiteral("0"));
    // This picture becomes foto_ like one the user picks, so saving the new account stores it too
    // unless it is replaced or cleared first. If the file cannot be read, the null image clears
    // the display.
    mostraFoto(CarregaImagem(QDir(pastaPrograma()).filePath(QStringLiteral("cheque000.bmp"))));
    ui.Sigla->setFocus();
}

void Clientes::gravar() {
    if (ui.Sigla->text().isEmpty()) {
        bip();
        ui.Sigla->setFocus();
        return;
    }
    if (ui.Nome->text().isEmpty()) {
        bip();
        msgBox(QStringLiteral("É necessária a especificação de um Nome para a Conta."), Botoes::Ok,
               Icone::Critico, QStringLiteral("Gravar Conta"));
        ui.Nome->setFocus();
        return;
    }
    // A local copy, handed to GravaConta and then shown again by mostraDados, so the form ends up
    // with the values as GravaConta leaves them.
    DadosConta d = dados();
    try {
        // The question goes in as a callback: GravaConta decides whether it has to be asked, and
        // this window decides how.
        const Gravacao g = GravaConta(d, [] {
            return msgBox(QStringLiteral("Confirme a alteração da Conta"), Botoes::SimNao,
                          Icone::Questao, QStringLiteral("Alterar Conta")) == Resposta::Sim;
        });
        mostraDados(d);
        // A cancelled change ends here, before the picture, the count and the other windows' lists
        // are touched.
        if (g == Gravacao::Cancelada) return;
        ui.Sigla->setFocus();
    } catch (const db::DbError& e) {
        // The record set is put back before a message box appears, because the box runs an event
        // loop in which other windows could use RsClientes.
        repoeClientes();
        if (ErroBloqueio(e.number()))
            mostraBloqueio();
        else if (e.number() != db::erro::NoCurrentRecord)
            mostraErroGravacao(e.number());
        if (e.number() != db::erro::NoCurrentRecord) return;
    }
    // The picture is a second write, made after the account. If it fails, the user is told, but
    // the count and the lists are still refreshed, since the account itself has been stored.
    if (!foto_.isNull()) {
        try {
            GravaFotoConta(d.sigla, foto_);
        } catch (const db::DbError& e) {
            msgBox(MensagemErroDados(e.number(),
                                     QStringLiteral("Não foi possível guardar a fotografia da "
                                                    "conta ") +
                                         d.sigla,
                                     QStringLiteral("A conta foi gravada; a fotografia não.")),
                   Botoes::Ok, Icone::Exclamacao, QStringLiteral("Mensagem de Erro"));
        }
    }
    mostraTotal();
    ActualizaListasContas();
}

void Clientes::apagar() {
    bip();
    const QString pergunta = QStringLiteral("Confirme eliminação da Conta\r") + ui.Nome->text() +
                             QStringLiteral("\rdo ficheiro...");
    if (msgBox(pergunta, Botoes::SimNao, Icone::Questao, QStringLiteral("Eliminar Conta")) ==
        Resposta::Sim) {
        try {
            // The code in the field decides which account goes, not the position of the RsClientes
            // cursor.
            EliminaConta(ui.Sigla->text());
        } catch (const db::DbError& e) {
            repoeClientes();
            if (ErroBloqueio(e.number()))
                mostraBloqueio();
            else if (e.number() != db::erro::NoCurrentRecord)
                msgBox(MensagemErroDados(e.number(),
                                         QStringLiteral("Não foi possível eliminar a conta"),
                                         QStringLiteral("A conta não foi eliminada; está guardada "
                                                        "como estava.")),
                       Botoes::Ok, Icone::Exclamacao, QStringLiteral("Mensagem de Erro"));
            // After a failure the account stays on screen as it was. Only a deletion or a refusal
            // goes on to ApresentaContas.
            return;
        }
        mostraTotal();
    }
    // Shows the account under the cursor again. After a refusal this also puts stored values back
    // over entries that were not saved.
    ApresentaContas();
}

void Clientes::procurar() {
    // Reset before the dialog opens; otherwise a search closed without a choice would be taken for
    // the previous one's hit.
    EncontrouRegisto = 0;
    mostraProcura()(this);
    if (EncontrouRegisto != 1) return;
    ui.Sigla->setFocus();
    ApresentaContas();
}

void Clientes::imprimir() {
    auto& s = servicosImpressaoContas();
    try {
        print::Printer& p = s.impressora();
        shellui::Impressao impressao(p, QStringLiteral("Listagem dos titulares de contas"), 0,
                                     this);
        ImprimeTitulares(p, NomeEmpresa, s.larguraPagina_twips());
        // Reached only when the whole list went through. An exception skips it, and impressao is
        // destroyed before the message in the catch block appears.
        impressao.conclui();
    } catch (const db::DbError& e) {
        msgBox(QStringLiteral("Erro na impressão nº ") + numeroErro(e.number()));
    } catch (const print::PrintError& e) {
        msgBox(QStringLiteral("Erro na impressão: ") + QString::fromUtf8(e.what()));
    }
}

void Clientes::calcular() {
    // Declared outside the try because the calculation can fail halfway. anteriorPronto then tells
    // whether the figures of the first row are complete, and if so they are still shown.
    Apuramento a;
    auto linha = [this](int r, const LinhaApuramento& l) {
        const QString f = QString::fromLatin1(kPadraoValor);
        // Amounts are passed as whole ten-thousandths: 12.50 is held as 125000, and FormataMoeda
        // turns it into text.
        ui.Apuramentos->setItem(r, 0, celulaDireita(FormataMoeda(l.debito.ten_thousandths, f)));
        ui.Apuramentos->setItem(r, 1, celulaDireita(FormataMoeda(l.credito.ten_thousandths, f)));
        ui.Apuramentos->setItem(r, 2, celulaDireita(FormataMoeda(l.saldo.ten_thousandths, f)));
    };
    try {
        CalculaApuramento(ui.Sigla->text(), DataTrabalho, a);
    } catch (const db::DbError& e) {
        if (a.anteriorPronto) linha(0, a.anterior);
        msgBox(QStringLiteral("Erro no calculo dos movimentos da ficha(Contas), Código: ") +
               numeroErro(e.number()));
        return;
    }
    linha(0, a.anterior);
    linha(1, a.mensal);
    ui.Nmov->setText(Formata(a.movimentos, u"###,###"));
}

void Clientes::carregaFoto() {
    const std::optional<QString> ficheiro = escolheFoto()(this);
    if (!ficheiro) {
        // Cancelling the dialog removes the current picture, while a file that cannot be read,
        // further down, leaves it in place.
        mostraFoto({});
        return;
    }
    QString erro;
    const QImage img = CarregaImagem(*ficheiro, &erro);
    if (img.isNull()) {
        msgBox(QStringLiteral("Erro ao carregar a Foto Cod: ") + numeroErro(kErroFigura));
        return;
    }
    mostraFoto(img);
}

// ---- the other windows' lists ------------------------------------------------------------

void Clientes::ActualizaListasContas() {
    entry::Talvex64* cheque = entry::Talvex64::instancia(true);
    balances::SaldoUp* painel = balances::SaldoUp::instancia(true);
    // The argument true opens the movements window if it is not open yet. The result can still be
    // null, so each list is tested before use.
    ContasBancos* movimentos = ContasBancos::instancia(true);
    QComboBox* banco = cheque ? cheque->banco() : nullptr;
    QComboBox* titular = painel ? painel->titular() : nullptr;
    QComboBox* bancoMov = movimentos ? movimentos->banco() : nullptr;
    // The lists are refilled without running their windows' change handlers;
    // only the cheque window's handler runs once, when its account comes
    // back at the end, so its number and picture follow the saved account.
    std::optional<QSignalBlocker> b1, b2, b3;
    // Optional blockers allow for a missing list, and let the first one be lifted by hand below
    // while the other two hold until the method returns.
    if (banco) b1.emplace(banco);
    if (titular) b2.emplace(titular);
    if (bancoMov) b3.emplace(bancoMov);
    // Taken before the lists are cleared, as clear() would lose the account chosen in the cheque
    // window.
    const QString anterior = banco ? banco->currentText() : QString();
    for (QComboBox* l : {banco, titular, bancoMov})
        if (l) l->clear();
    if (titular) titular->setEditText(balances::kTodos);
    if (bancoMov) bancoMov->setEditText(kTodasContas);
    try {
        // One pass over the codes fills whichever of the three lists exist, so they come from the
        // same reading of the table.
        for (const QString& sigla : SiglasContas())
            for (QComboBox* l : {banco, titular, bancoMov})
                if (l) balances::adicionaOrdenado(l, sigla);
    } catch (const db::DbError& e) {
        // Having no accounts is not a failure here: the lists still receive their entry for all
        // accounts below.
        if (e.number() != db::erro::NoCurrentRecord) {
            msgBox(QStringLiteral("Erro Clientes(Sair) nº ") + numeroErro(e.number()));
            return;
        }
    }
    if (titular) {
        balances::adicionaOrdenado(titular, balances::kTodos);
        // Set a second time because the first entry added to an empty combo box can become current
        // and replace the text set before the fill.
        titular->setEditText(balances::kTodos);
    }
    if (bancoMov) {
        balances::adicionaOrdenado(bancoMov, kTodasContas);
        bancoMov->setEditText(kTodasContas);
    }
    if (banco) {
        // The text is emptied while signals are still blocked, so that putting the account back
        // afterwards counts as a change even if the fill had left the same text. If no account was
        // chosen before, the text stays empty and the handler does not run.
        banco->setEditText(QString());
        b1.reset();
        banco->setEditText(anterior); // a change: the account handler runs
    }
}

} // namespace talvex::accounts
