// The cheque form; see Talvex64.h. Places are in twips, drawn at 15 twips
// to the pixel. Every database step goes through ConsultasCheque or
// ManutencaoCheque; the handlers here decide which errors they pass over.
#include "Talvex64.h"

#include "ConsultasCheque.h"
#include "FraseSintetizador.h"
#include "ListaOrdenada.h"
#include "ManutencaoCheque.h"
#include "SaldoUp.h"
#include "Saldos.h"

#include "Base.h"
#include "CamposLimitados.h"
#include "DatasFormulario.h"
#include "Direitos.h"
#include "EstadoAcesso.h"
#include "Mensagens.h"
#include "database/BaseDados.h"
#include "database/ErrosDados.h"
#include "db/FileNames.h"
#include "talvex/printing/AbreImpressao.h"
#include "talvex/printing/CartaPendente.h"
#include "talvex/printing/FormularioCheque.h"
#include "talvex/printing/ImpressaoCheque.h"
#include "talvex/printing/ServicosImpressao.h"
#include "talvex/runtime/AjudasCampo.h"
#include "talvex/runtime/Configuracao.h"
#include "talvex/runtime/Formatos.h"
#include "talvex/runtime/Quantia.h"
#include "talvex/words/Extenso.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPainter>
#include <QSignalBlocker>
#include <QStyle>
#include <QTimer>

namespace talvex::entry {

namespace {

using shellui::msgBox;
using shellui::numeroErro;

// Drives the cheque entry window: it wires the fields, loads their lists and settings, browses
// stored cheques and starts printing. Event filters watch focus and typed keys; leaving a field
// checks, stores or describes its value, and text changes recompute the amount in words or propose
// the account's next number. New, save and delete go to ManutencaoCheque, which writes back
// through the form's accessors and sets the caption that decides what the next button click does.
// RsClientes, RsContas and RsTabela1 are shared with other windows, and ChequeImpressao carries
// the texts to printing.
constexpr int kTwipsPorPixel = 15;
// Integer division: px(9105) is 607 and px(5535) is 369, the form's size in pixels.
constexpr int px(int twips) {
    return twips / kTwipsPorPixel;
}

// The form that instancia hands out. The constructor sets it and the destructor clears it; it does
// not own the form.
Talvex64* aberto = nullptr;
// A static inside the function exists from its first use, so the handler can be set before a form
// is opened and is kept when one closes. While it is empty, pedeImpressao opens the program's own
// dialog.
std::function<void(Talvex64&)>& dialogoImpressao() {
    static std::function<void(Talvex64&)> f;
    return f;
}
std::function<void(QWidget*)>& procuraBeneficiario() {
    static std::function<void(QWidget*)> f;
    return f;
}

bool focoDeOutraJanela(Qt::FocusReason r) {
    return r == Qt::ActiveWindowFocusReason || r == Qt::PopupFocusReason;
}

// Entering and leaving a field. A field is left only when the focus goes
// to another control of the same form; a message box, a popup or another
// window taking the focus neither leaves nor re-enters it.
class VigiaFoco : public QObject {
  public:
    // The field is the parent, so the filter is deleted with it. Either function may be empty, as
    // for the account box, which has no entry step.
    VigiaFoco(QWidget* campo, QWidget* form, std::function<void()> entra, std::function<void()> sai)
        : QObject(campo), campo_(campo), form_(form), entra_(std::move(entra)),
          sai_(std::move(sai)) {}

  protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::FocusIn) {
            // When another window took the focus, dentro_ was left true, so coming back does not
            // run the entry step a second time.
            const bool voltou = dentro_;
            dentro_ = true;
            if (entra_ && !voltou && !focoDeOutraJanela(static_cast<QFocusEvent*>(e)->reason()))
                entra_();
        } else if (e->type() == QEvent::FocusOut) {
            // A field that never got the focus (a handler took it back on
            // the way in) is not left either.
            if (!dentro_ || focoDeOutraJanela(static_cast<QFocusEvent*>(e)->reason())) return false;
            dentro_ = false;
            // Qt has already moved the focus when FocusOut arrives, so this is the control being
            // entered. With none, or one outside the form, the leave step does not run.
            QWidget* novo = QApplication::focusWidget();
            if (sai_ && novo && novo != campo_ && form_->isAncestorOf(novo)) sai_();
        }
        return false;
    }

  private:
    QWidget* campo_;
    QWidget* form_;
    std::function<void()> entra_, sai_;
    bool dentro_ = false;
};

// Typed characters of a text box: at most `limite` of them (text set by
// code is not limited) and, for the amount, the character upper-cased and
// passed through the amount key filter (a blank between thousands let
// through too), a refused one dropped with a beep. The comma stays a comma:
// it is the decimal separator a Portuguese amount is typed with.
class FiltroCampo : public QObject {
  public:
    FiltroCampo(QLineEdit* campo, int limite, bool valor)
        : QObject(campo), campo_(campo), limite_(limite), valor_(valor) {}

  protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() != QEvent::KeyPress) return false;
        const auto* k = static_cast<QKeyEvent*>(e);
        if (k->text().isEmpty() || k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab ||
            k->key() == Qt::Key_Delete)
            return false;
        const QChar original = k->text().at(0);
        QChar c = original;
        if (valor_ && c != u' ') {
            c = c.toUpper();
            bool beep = false;
            FiltraTeclaValor(c.unicode(), &beep);
            if (beep) {
                shellui::bip();
                return true;
            }
        }
        // Backspace and other control characters pass before the length test, so a full box can
        // still be shortened.
        if (c.unicode() == 8 || c.category() == QChar::Other_Control) return false;
        // Selected text is about to be replaced and does not count: 14 characters with 3 selected
        // leave 11, below a limit of 14, and the key is accepted.
        if (campo_->text().size() - campo_->selectedText().size() >= limite_) {
            shellui::AvisaLimiteTexto(campo_, limite_);
            return true;
        }
        // The upper-cased character is inserted by code, replacing a selection as typing would,
        // and the original key is swallowed so that it does not arrive as well.
        if (c != original) {
            campo_->insert(QString(c));
            return true;
        }
        return false;
    }

  private:
    QLineEdit* campo_;
    int limite_;
    bool valor_;
};

// Runs the function on the release of a mouse button, whichever it is, and lets the event go on to
// the widget. The target owns the filter.
class AoClicar : public QObject {
  public:
    AoClicar(QWidget* alvo, std::function<void()> f) : QObject(alvo), f_(std::move(f)) {}

  protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::MouseButtonRelease) f_();
        return false;
    }

  private:
    std::function<void()> f_;
};

void entraCampo(QWidget* campo) {
    FocoEntradaCor(campo);
    FocoEntrada(campo);
}

// The picture of a blank cheque drawn at the form's size.
QImage imagemChequeEmBranco(QSize tamanho) {
    QImage img(tamanho, QImage::Format_RGB32);
    img.fill(QColor(236, 242, 230));
    QPainter p(&img);
    p.setPen(QPen(QColor(150, 170, 150), 1));
    p.drawRect(img.rect().adjusted(2, 2, -3, -3));
    p.setPen(QPen(QColor(180, 195, 180), 1, Qt::DotLine));
    for (int y : {px(1500), px(2100), px(2640), px(3150), px(3780)})
        p.drawLine(px(900), y, tamanho.width() - px(150), y);
    p.fillRect(QRect(0, px(4260), tamanho.width(), tamanho.height() - px(4260)),
               QColor(214, 220, 208));
    return img;
}

} // namespace

// What the printing dialog reads of the form and asks of it.
class FormularioDoCheque final : public printing::FormularioCheque {
  public:
    explicit FormularioDoCheque(Talvex64& f) : f_(f) {}
    QString banco() const override { return f_.banco()->currentText(); }
    QString ncheque() const override { return f_.ncheque()->text(); }
    QString quantia() const override { return f_.quantia()->text(); }
    QDate data() const override { return f_.data()->date(); }
    ~FormularioDoCheque() override { printing::EsqueceCartaCheque(); }
    void marcaImpresso() override { MarcaChequeImpresso(f_); }
    void gravaCheque() override { ManutencaoCheque(f_, OpGravar); }

  private:
    Talvex64& f_;
};

// Spaces the date out for the print request: a text such as "05/03/2024" keeps its digits, with
// five blanks after the day and four after the month. The cuts count on FormataData giving a
// two-digit day and month and the year last.
QString TextoDataImpressao(const QDate& data) {
    const QString t = FormataData(data);
    return t.mid(0, 2) + QString(5, u' ') + t.mid(3, 2) + QString(4, u' ') + t.right(4);
}

bool EhNumero(const QString& texto) {
    return LeQuantia(texto).has_value();
}

Talvex64::Talvex64(QWidget* parent)
    : QWidget(parent), paraImpressao(std::make_unique<FormularioDoCheque>(*this)) {
    ui.setupUi(this);
    shellui::AvisaLimitesTexto(this);
    shellui::RecusaDatasInexistentes(this);
    aberto = this;
    // A cheque posted by the printing dialog refreshes the balance panel.
    printing::servicosImpressao().actualizaSaldos = balances::ActualizaSaldos;
    fundo_ = imagemChequeEmBranco(QSize(px(9105), px(5535)));
    ui.data->setLocale(QLocale(QLocale::Portuguese, QLocale::Portugal));
    // The lists never complete a typed text: every character is the user's.
    ui.Banco->setCompleter(nullptr);
    ui.Ordem->setCompleter(nullptr);
    ui.ProcuraDestino->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    // The icons follow the button numbers used by clicaFichPosic: first, previous, next, last.
    const QStyle::StandardPixmap setas[] = {
        QStyle::SP_MediaSkipBackward, QStyle::SP_MediaSeekBackward, QStyle::SP_MediaSeekForward,
        QStyle::SP_MediaSkipForward};
    for (int i = 1; i <= 4; ++i)
        fichPosic(i)->setIcon(style()->standardIcon(setas[i - 1]));
    // Connected before the load, so a text that carrega sets runs its change handler unless
    // signals are blocked there.
    ligaEventos();
    carrega();
}

Talvex64::~Talvex64() {
    // The test keeps the end of an older form from clearing the pointer to a newer one.
    if (aberto == this) aberto = nullptr;
}

// Opening goes through the main window, and the new form sets aberto in its constructor. The
// result is null when nothing is open and abre is false, or when there is no main window to ask.
Talvex64* Talvex64::instancia(bool abre) {
    if (aberto || !abre) return aberto;
    if (shellui::Base* base = shellui::janelaPrincipal())
        base->abreJanela(shellui::Janela::Cheques, false, {}, true);
    return aberto;
}

void Talvex64::defineDialogoImpressao(std::function<void(Talvex64&)> abre) {
    dialogoImpressao() = std::move(abre);
}

void Talvex64::defineProcuraBeneficiario(std::function<void(QWidget*)> mostraModal) {
    procuraBeneficiario() = std::move(mostraModal);
}

// Numbered from 1, as in the Datado setting. Other numbers give null, so callers check the range
// first.
QPushButton* Talvex64::preDatado(int i) const {
    QPushButton* const b[] = {ui.PreDatado1, ui.PreDatado2, ui.PreDatado3, ui.PreDatado4,
                              ui.PreDatado5};
    return i >= 1 && i <= 5 ? b[i - 1] : nullptr;
}

QToolButton* Talvex64::fichPosic(int i) const {
    QToolButton* const b[] = {ui.FichPosic1, ui.FichPosic2, ui.FichPosic3, ui.FichPosic4};
    return i >= 1 && i <= 4 ? b[i - 1] : nullptr;
}

void Talvex64::ligaEventos() {
    auto vigia = [this](QWidget* campo, std::function<void()> entra, std::function<void()> sai) {
        campo->installEventFilter(new VigiaFoco(campo, this, std::move(entra), std::move(sai)));
    };
    // Room for "999.999.999,99", the largest amount a cheque takes.
    ui.quantia->installEventFilter(new FiltroCampo(ui.quantia, 14, true));
    ui.emissao->installEventFilter(new FiltroCampo(ui.emissao, 15, false));
    ui.ncheque->installEventFilter(new FiltroCampo(ui.ncheque, 20, false));
    ui.chave->installEventFilter(new FiltroCampo(ui.chave, 20, false));
    shellui::LimitaTexto(ui.Ordem->lineEdit(), printing::kTamanhoOrdem);

    vigia(
        ui.chave, [this] { entraCampo(ui.chave); }, [this] { FocoSaida(ui.chave); });
    vigia(
        ui.emissao, [this] { entraCampo(ui.emissao); }, [this] { saiEmissao(); });
    vigia(
        ui.ncheque, [this] { entraCampo(ui.ncheque); }, [this] { saiNumero(); });
    vigia(
        ui.Ordem, [this] { entraCampo(ui.Ordem); }, [this] { saiOrdem(); });
    vigia(
        ui.quantia, [this] { entraCampo(ui.quantia); }, [this] { saiQuantia(); });
    vigia(ui.Banco, {}, [this] { saiConta(); });
    for (int i = 1; i <= 5; ++i) {
        vigia(preDatado(i), {}, [this, i] { saiPreDatado(i); });
        connect(preDatado(i), &QPushButton::clicked, this, [this, i] { clicaPreDatado(i); });
    }

    // textChanged also fires for text set by code, so filling the amount from a record rewrites
    // the words as well.
    connect(ui.quantia, &QLineEdit::textChanged, this, &Talvex64::mudouQuantia);
    connect(ui.Ordem, &QComboBox::editTextChanged, this,
            [](const QString& t) { ChequeImpressao.Ordem = t; });
    connect(ui.Banco, &QComboBox::editTextChanged, this, [this] {
        // A list choice changes the text first and then reports the choice;
        // the flag lasts until the event that changed the text is done.
        contaMudouAgora = true;
        QTimer::singleShot(0, this, [this] { contaMudouAgora = false; });
        mudouConta();
    });
    // Choosing the account already shown changes no text, and this connection is what proposes its
    // number again. When the choice did change the text, the flag keeps mudouConta from running
    // twice.
    connect(ui.Banco, &QComboBox::activated, this, [this] {
        if (!contaMudouAgora) mudouConta();
    });

    for (int i = 1; i <= 4; ++i)
        connect(fichPosic(i), &QToolButton::clicked, this,
                [this, i](bool premido) { clicaFichPosic(i, premido); });
    ui.Cruza->installEventFilter(new AoClicar(ui.Cruza, [this] { clicaCruza(); }));
    connect(ui.ProcuraDestino, &QPushButton::clicked, this, &Talvex64::clicaProcuraDestino);

    // A handler receives the position of the chosen entry. For Manutencao the order must stay
    // Novo, Gravar, Eliminar, since escolheManutencao passes 0, 1 and 2 on as OpNovo, OpGravar and
    // OpEliminar.
    auto menu = [this](QToolButton* botao, const QStringList& itens,
                       void (Talvex64::*escolhe)(int)) {
        auto* lista = new QMenu(botao);
        for (int i = 0; i < itens.size(); ++i) {
            QAction* a = lista->addAction(itens[i]);
            connect(a, &QAction::triggered, this, [this, escolhe, i] { (this->*escolhe)(i); });
        }
        botao->setMenu(lista);
        return lista;
    };
    QMenu* manutencao =
        menu(ui.Manutencao,
             {QStringLiteral("Novo"), QStringLiteral("Gravar"), QStringLiteral("Eliminar")},
             &Talvex64::escolheManutencao);
    QAction* novo = manutencao->actions().at(0);
    novo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    novo->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    // Adding the action to the form itself lets Ctrl+N work while the focus is on the form or one
    // of its controls.
    addAction(novo);
    menu(ui.Selecciona, {QStringLiteral("Ordem de ..."), QStringLiteral("Por Chave")},
         &Talvex64::escolheSelecciona);
    menu(ui.ImprimirCheques, {QStringLiteral("Um"), QStringLiteral("Selecção")},
         &Talvex64::escolheImprimir);
    connect(ui.Manutencao, &QToolButton::clicked, this, &Talvex64::clicaManutencao);
    connect(ui.ImprimirCheques, &QToolButton::clicked, this, &Talvex64::clicaImprimir);
}

// ---- load -------------------------------------------------------------------

void Talvex64::carrega() {
    Configuracao& cfg = ConfiguracaoPrograma();
    // The load is a list of steps so that one without data does not stop the rest: NoCurrentRecord
    // skips to the next step, while another database error is shown and ends the load.
    const std::function<void()> passos[] = {
        [&] { setFixedSize(px(9105), px(5535)); },
        [&] {
            QStringList nomes = NomesBeneficiarios();
            // Ignoring case puts "ana" beside "Ana"; the stable sort keeps such equals in the
            // order they were read.
            std::stable_sort(nomes.begin(), nomes.end(), [](const QString& a, const QString& b) {
                return QString::compare(a, b, Qt::CaseInsensitive) < 0;
            });
            ui.Ordem->clear();
            // Qt selects the first item added to an empty list. Blocking the signals keeps that
            // passing choice out of ChequeImpressao.Ordem, and the index and text are cleared
            // below.
            const QSignalBlocker bloqueio(ui.Ordem);
            ui.Ordem->addItems(nomes);
            ui.Ordem->setCurrentIndex(-1);
            ui.Ordem->setEditText(QString());
        },
        [&] {
            // This also leaves RsClientes open on the accounts. The same codes go to the balance
            // panel when it exists, and that list alone gets the kTodos entry.
            const QStringList siglas = AbreTodasContas();
            balances::SaldoUp* painel = balances::SaldoUp::instancia();
            for (const QString& s : siglas) {
                balances::adicionaOrdenado(ui.Banco, s);
                if (painel) balances::adicionaOrdenado(painel->titular(), s);
            }
            if (painel) balances::adicionaOrdenado(painel->titular(), balances::kTodos);
        },
        [&] { ui.data->setDate(DataTrabalho); },
        [&] { ui.emissao->setText(cfg.LocalEmissao); },
        [&] {
            for (int i = 1; i <= 5; ++i)
                preDatado(i)->setText(
                    QString::number(cfg.DatadoTX[static_cast<std::size_t>(i - 1)]));
        },
        [&] {
            // Other values preselect no button, and preDatado would return null for them.
            if (cfg.Datado >= 1 && cfg.Datado <= 5) {
                preDatado(cfg.Datado)->setChecked(true);
                clicaPreDatado(cfg.Datado);
            }
        },
        [&] { ui.data->setDate(DataTrabalho); },
        [&] {
            cruzado = cfg.CruzarCheque != 0;
            update();
        },
    };
    for (const auto& passo : passos) {
        try {
            passo();
        } catch (const db::DbError& e) {
            if (e.number() == db::erro::NoCurrentRecord) continue;
            msgBox(QStringLiteral("Erro de iniciação (Talvex64) nº ") + numeroErro(e.number()));
            return;
        }
    }
}

bool Talvex64::event(QEvent* e) {
    // colocado lets this run once, for the first parent that is an MDI subwindow. The flags give
    // it a title, a system menu, and minimise and close buttons but no maximise, as the form has a
    // fixed size.
    if (e->type() == QEvent::ParentChange && !colocado) {
        if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) {
            colocado = true;
            sub->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                                Qt::WindowCloseButtonHint);
            connect(sub, &QMdiSubWindow::windowStateChanged, this,
                    [this](Qt::WindowStates antes, Qt::WindowStates agora) {
                        // The balances are refreshed on the change from inactive to active, not on
                        // other state changes of the window.
                        if (!(antes & Qt::WindowActive) && (agora & Qt::WindowActive)) activada();
                    });
        }
    }
    return QWidget::event(e);
}

bool Talvex64::porGravar() const {
    // A cheque without a stored row counts as unsaved only in the "Gravar" state and with an
    // amount typed, so an empty new form closes without a question.
    if (!lido_)
        return ui.Manutencao->text() == QStringLiteral("Gravar") &&
               !ui.quantia->text().trimmed().isEmpty();
    const QVariantMap& c = lido_->campos;
    // The stored "21.50" is the typed "21,5".
    const QString guardada = MostraQuantia(c.value(QStringLiteral("quantia")).toString());
    // Readable amounts are compared by value. Text that is no amount is compared as text, so a
    // half-typed entry still counts as a change.
    const auto valor = LeQuantia(ui.quantia->text());
    const bool mesmaQuantia =
        valor ? valor == LeQuantia(guardada) : ui.quantia->text().trimmed() == guardada.trimmed();
    return !mesmaQuantia ||
           ui.Ordem->currentText() != c.value(QStringLiteral("Ordem")).toString() ||
           ui.chave->text() != c.value(QStringLiteral("Chave")).toString();
}

void Talvex64::closeEvent(QCloseEvent* e) {
    if (porGravar()) {
        const Resposta r =
            msgBox(QStringLiteral("O cheque da conta ") + ui.Banco->currentText() +
                       QStringLiteral(" no valor de ") + ui.quantia->text() +
                       QStringLiteral(" ainda não foi gravado.\nDeseja gravá-lo antes de sair?"),
                   Botoes::SimNaoCancelar, Icone::Questao, QStringLiteral("Emissão de Cheques"));
        if (r == Resposta::Cancelar) {
            e->ignore();
            return;
        }
        if (r == Resposta::Sim) {
            if (ui.Ordem->currentText().trimmed().isEmpty())
                ui.Ordem->setEditText(QStringLiteral("Ao portador"));
            // ManutencaoCheque shows its failures to the user but returns nothing, so the outcome
            // is learned by asking porGravar again.
            ManutencaoCheque(*this, OpGravar);
            if (porGravar()) { // the save said why it failed; the cheque stays
                e->ignore();
                return;
            }
        }
    }
    QWidget::closeEvent(e);
}

void Talvex64::activada() {
    balances::ActualizaSaldos();
}

void Talvex64::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The picture is stretched to the form's size. The crossing is two slanting strokes over the
    // top left corner, from (0, 94) to (114, 0) and from (0, 110) to (130, 2) in pixels.
    if (!fundo_.isNull()) p.drawImage(rect(), fundo_);
    if (cruzado) {
        p.setPen(QPen(Qt::black, 3));
        p.drawLine(px(0), px(1410), px(1710), px(0));
        p.drawLine(px(0), px(1650), px(1950), px(30));
    }
}

// For account "ABC" the file is ABC.bmp in fotosC. It is loaded into a local image first, so a
// missing or unreadable file returns false with the old background still in place; the caller
// decides whether to clear it.
bool Talvex64::carregaFundoConta(const QString& conta) {
    // The code names a file inside fotosC, never a path elsewhere.
    if (conta.contains(u'/') || conta.contains(u'\\') || conta.startsWith(u'.')) return false;
    const QString pasta = db::resolveFileName({}, QStringLiteral("fotosC"));
    const QString caminho = db::resolveFileName(pasta, conta + QStringLiteral(".bmp"));
    QImage img;
    if (!QFileInfo(caminho).isFile() || !img.load(caminho)) return false;
    fundo_ = img;
    update();
    return true;
}

void Talvex64::limpaFundo() {
    fundo_ = QImage();
    update();
}

// ---- fields -----------------------------------------------------------------

void Talvex64::mudouConta() {
    const QString conta = ui.Banco->currentText();
    QString proposto = NumeroProposto(nullptr);
    try {
        // Half-typed codes reach this point as the text changes. For them AbreConta raises
        // NoCurrentRecord, which is passed over, and the form shows " 1". An account with last
        // number 124 and highest stored cheque 120 gets " 125".
        AbreConta(conta);
        // The null test comes before the read, and the null pointer passed on tells NumeroSeguinte
        // to go by the stored cheques.
        const bool semUltimo = RsClientes.isNull(QStringLiteral("ultimoch"));
        const QString ultimo = semUltimo ? QString() : RsClientes.text(QStringLiteral("ultimoch"));
        proposto = NumeroSeguinte(conta, semUltimo ? nullptr : &ultimo).value_or(proposto);
    } catch (const db::DbError& e) {
        const int n = e.number();
        // Other errors end the handler with the number box and the picture untouched, and
        // contaTratada is not emitted.
        if (n != db::erro::InvalidUseOfNull && n != db::erro::ObjectClosed &&
            n != db::erro::NoCurrentRecord) {
            msgBox(QStringLiteral("Erro: Banco(change): ") + numeroErro(n));
            return;
        }
    }
    ui.ncheque->setText(proposto);
    if (!carregaFundoConta(conta)) limpaFundo();
    emit contaTratada(conta);
}

void Talvex64::saiConta() {
    DescreveCampo(FraseConta(ui.Banco->currentText()));
}

// Leaving the number can raise the account's last number before the cheque itself is saved. The
// order serves the shared recordsets: GravaUltimoCheque leaves RsClientes closed, so
// AbreTodasContas fills it again, and ChequeJaLancado narrows RsContas to one key, so
// AbreTodosMovimentos widens it at the end.
void Talvex64::saiNumero() {
    const QString conta = ui.Banco->currentText();
    const QString numero = ui.ncheque->text();
    try {
        GravaUltimoCheque(conta, numero);
        AbreTodasContas();
        // The key joins account and number as shown, sign blank included: "ABC" and " 125" give
        // "ABC 125".
        if (ChequeJaLancado(conta + numero)) {
            msgBox(QStringLiteral("O Cheque Nº ") + numero + QStringLiteral(" da conta ") + conta +
                   QStringLiteral("\n\r") + QStringLiteral(" já foi registado em conta corrente"));
            ui.Banco->setFocus(Qt::OtherFocusReason);
        }
        AbreTodosMovimentos();
        FocoSaida(ui.ncheque);
    } catch (const db::DbError& e) {
        if (e.number() == db::erro::NoCurrentRecord) {
            msgBox(QStringLiteral("A conta ") + conta +
                       QStringLiteral(" não existe: o número não foi guardado como último cheque.\n"
                                      "Escolha uma conta da lista."),
                   Botoes::Ok, Icone::Exclamacao, QStringLiteral("Emissão de Cheques"));
            return;
        }
        msgBox(MensagemErroDados(e.number(),
                                 QStringLiteral("Não foi possível guardar o número ") + numero +
                                     QStringLiteral(" como último cheque da conta ") + conta,
                                 QStringLiteral("O último número da conta ficou como estava; o "
                                                "cheque do formulário não foi gravado.")),
               Botoes::Ok, Icone::Exclamacao, QStringLiteral("Emissão de Cheques"));
    }
}

void Talvex64::mudouQuantia(const QString& texto) {
    // The tag keeps the words as they were built, while the box shows them capitalised.
    extensoTag = QuantiaPorExtenso(texto);
    ui.extenso->setText(Capitaliza(extensoTag));
}

// An amount above kMaiorQuantia is cleared, and the closing steps run with an empty box.
// Unreadable text stays, gets the focus back and ends the handler early. A good amount is
// rewritten by TextoQuantia, and an empty box passes without a message.
void Talvex64::saiQuantia() {
    const LeituraQuantia lida = LeQuantiaTexto(ui.quantia->text());
    if (lida.valor && *lida.valor > kMaiorQuantia) {
        msgBox(QStringLiteral("A quantia que digitou contém digitos a mais.") +
               QStringLiteral("\n\r") +
               QStringLiteral("Não são permitidos valores superiores a 999.999.999."));
        ui.quantia->clear();
        ui.quantia->setFocus(Qt::OtherFocusReason);
    } else if (!lida.valor && lida.erro != ErroQuantia::Vazia) {
        // The text stays for correction; it is never taken as another amount.
        ChequeImpressao.Quantia = ui.quantia->text();
        recusaQuantia(lida.erro);
        return;
    } else if (lida.valor) {
        // If this changes the text, mudouQuantia runs at once, so the words described below match
        // the rewritten amount.
        ui.quantia->setText(TextoQuantia(*lida.valor));
    }
    ChequeImpressao.Quantia = ui.quantia->text();
    FocoSaida(ui.quantia);
    DescreveCampo(ui.extenso->text());
}

void Talvex64::recusaQuantia(ErroQuantia erro) {
    msgBox(MensagemQuantia(erro, ui.quantia->text()), Botoes::Ok, Icone::Critico,
           QStringLiteral("Quantia do cheque"));
    ui.quantia->setFocus(Qt::OtherFocusReason);
    ui.quantia->selectAll();
}

// Checks again at save time, because a save can start while the amount box still has the focus and
// saiQuantia has not run. Unlike saiQuantia it changes neither the text nor ChequeImpressao.
bool Talvex64::quantiaAceite() {
    const LeituraQuantia lida = LeQuantiaTexto(ui.quantia->text());
    if (lida.valor && *lida.valor <= kMaiorQuantia) return true;
    if (lida.valor) {
        msgBox(QStringLiteral("Não são permitidos valores superiores a 999.999.999."));
        ui.quantia->setFocus(Qt::OtherFocusReason);
    } else {
        recusaQuantia(lida.erro);
    }
    return false;
}

void Talvex64::saiEmissao() {
    FocoSaida(ui.emissao);
    // Kept at exactly 20 characters: "Lisboa" gets 14 blanks and a longer place is cut. The next
    // new cheque takes its place of issue from this copy.
    ConfiguracaoPrograma().LocalEmissao = ui.emissao->text().leftJustified(20, u' ', true);
    DescreveCampo(FraseEmissao(ui.emissao->text()));
}

void Talvex64::saiOrdem() {
    FocoSaida(ui.Ordem);
    DescreveCampo(FraseOrdem(ui.Ordem->currentText()));
}

void Talvex64::clicaPreDatado(int i) {
    // The days count from DataTrabalho, not from the date shown, so repeated clicks do not add up:
    // with DataTrabalho at 1 March, "30" gives 31 March.
    ui.data->setDate(DataTrabalho.addDays(static_cast<qint64>(ValorInicial(preDatado(i)->text()))));
}

void Talvex64::saiPreDatado(int i) {
    const QString dias = preDatado(i)->text();
    if (ValorInicial(dias) > 0) DescreveCampo(FrasePreDatado(dias));
}

void Talvex64::clicaCruza() {
    cruzado = !cruzado;
    update();
}

void Talvex64::clicaProcuraDestino() {
    // Cleared first so that a hit from an earlier search is not taken for this one. The search
    // window has to be modal, since the flag and the row of RsMoradas are read as soon as it
    // returns.
    EncontrouRegisto = 0;
    if (procuraBeneficiario())
        procuraBeneficiario()(this);
    else
        msgBox(QStringLiteral("A janela \"Beneficiário: Procura no Ficheiro\" ainda não está "
                              "disponível nesta versão do programa."),
               Botoes::Ok, Icone::Informacao);
    if (EncontrouRegisto != 1) return;
    try {
        ui.Ordem->setEditText(RsMoradas.textOr(QStringLiteral("Nome")));
    } catch (const db::DbError&) {
        // No payee row to read: the payee stays as it was.
    }
}

// ---- browsing and selections --------------------------------------------------

void Talvex64::clicaFichPosic(int i, bool premido) {
    if (!premido) return;
    try {
        switch (i) {
        case 1:
            RsTabela1.moveFirst();
            break;
        case 2:
            RsTabela1.movePrevious();
            // Stepping off the front returns to the first row, as case 3 returns to the last, so
            // the form stays on a cheque.
            if (RsTabela1.bof()) RsTabela1.moveFirst();
            break;
        case 3:
            RsTabela1.moveNext();
            if (RsTabela1.eof()) RsTabela1.moveLast();
            break;
        case 4:
            RsTabela1.moveLast();
            break;
        default:
            break;
        }
        if (!RsTabela1.noMatch()) preencheDoRegisto();
    } catch (const db::DbError& e) {
        // An empty selection has no current record; the click then leaves the form as it is,
        // without a message.
        if (e.number() != db::erro::NoCurrentRecord)
            msgBox(QStringLiteral("Erro (ManutCheques)- FichPosic / código: ") +
                   numeroErro(e.number()));
    }
    // The button springs back once the click is handled. setChecked emits no clicked signal, so
    // the handler is not called again.
    if (QToolButton* b = fichPosic(i)) b->setChecked(false);
}

void Talvex64::preencheDoRegisto() {
    const db::Recordset& rs = RsTabela1;
    // The account comes first because setting it runs mudouConta, which writes a proposed number;
    // the stored number set further down replaces it. In the same way the stored words follow the
    // amount. mudouConta works on RsClientes and a local recordset, so RsTabela1 keeps its row
    // meanwhile.
    ui.Banco->setEditText(rs.textOr(QStringLiteral("Banco")));
    ui.quantia->setText(MostraQuantia(rs.textOr(QStringLiteral("quantia"))));
    ui.emissao->setText(rs.textOr(QStringLiteral("emissão")));
    ui.data->setDate(rs.isNull(QStringLiteral("Date")) ? DataTrabalho
                                                       : rs.date(QStringLiteral("Date")));
    ui.Ordem->setEditText(rs.textOr(QStringLiteral("Ordem")));
    ui.extenso->setText(rs.textOr(QStringLiteral("extenso")));
    ui.ncheque->setText(rs.textOr(QStringLiteral("ncheque")));
    ui.chave->setText(rs.textOr(QStringLiteral("Chave")));
    ui.impresso->setChecked(rs.yesNo(QStringLiteral("impresso")));
    lido_ = LeChequeLido(rs);
}

void Talvex64::escolheSelecciona(int item) {
    const QString wildcards = QStringLiteral("Permitidos WildCards (olivei*; *matos*; jo??? *)");
    CampoSeleccao campo;
    QString padrao;
    if (item == 0) {
        const auto r = shellui::inputBox(QStringLiteral("Pesquisar os cheques à ordem de...") +
                                             QStringLiteral("\r\n") + wildcards,
                                         QStringLiteral("Seleccionar o nome"));
        // Cancel or an empty answer gives up the payee search; in the key search below both are
        // taken as "*".
        if (!r || r->isEmpty()) return;
        campo = CampoSeleccao::Ordem;
        padrao = *r;
    } else if (item == 1) {
        const auto r = shellui::inputBox(
            QStringLiteral("Digite a chave para seleccionar os registos pretendidos") +
                QStringLiteral("\n\r") +
                QStringLiteral("ou digite '*' para seleccionar todos os cheques.") +
                QStringLiteral("\r\n") + wildcards,
            QStringLiteral("Seleccionar campos"));
        campo = CampoSeleccao::Chave;
        padrao = !r || r->isEmpty() ? QStringLiteral("*") : *r;
    } else {
        return;
    }
    try {
        SeleccionaCheques(campo, padrao);
    } catch (const db::DbError&) {
        // The selection could not be made: the browsing keeps the old one.
    }
}

// ---- print request ------------------------------------------------------------

void Talvex64::preencheChequeImpressao() {
    // The field handlers keep just the amount and payee up to date in ChequeImpressao, so place,
    // date and words are gathered here at the moment of printing.
    ChequeImpressao.Quantia = ui.quantia->text();
    ChequeImpressao.Emissao = ui.emissao->text();
    ChequeImpressao.DataTexto = TextoDataImpressao(ui.data->date());
    ChequeImpressao.Extenso = ui.extenso->text();
    ChequeImpressao.Ordem = ui.Ordem->currentText();
}

// A handler set through defineDialogoImpressao goes first. Otherwise the dialog gets a plain
// pointer to the adapter, which the form still owns.
void Talvex64::pedeImpressao() {
    if (dialogoImpressao())
        dialogoImpressao()(*this);
    else
        printing::AbreImpressao(paraImpressao.get(), shellui::janelaPrincipal());
}

void Talvex64::clicaImprimir() {
    try {
        preencheChequeImpressao();
        ModoImpressao = QStringLiteral("um");
        pedeImpressao();
    } catch (const db::DbError& e) {
        msgBox(QStringLiteral("Erro na impressão nº ") + numeroErro(e.number()));
    }
}

void Talvex64::escolheImprimir(int item) {
    const QString conta = ui.Banco->currentText();
    if (conta.isEmpty() || conta == balances::kTodos) {
        msgBox(QStringLiteral("Terá que seleccionar uma Conta") + QStringLiteral("\n\r") +
                   QStringLiteral("antes de imprimir"),
               Botoes::Ok, Icone::Critico, QStringLiteral("Erro de operação"));
        return;
    }
    if (item == 0) {
        preencheChequeImpressao();
        ModoImpressao = QStringLiteral("um");
    } else if (item == 1) {
        // For a selection the form's own texts are not copied into ChequeImpressao.
        ModoImpressao = QStringLiteral("selecção");
    } else {
        return;
    }
    pedeImpressao();
}

// ---- record operations --------------------------------------------------------

void Talvex64::clicaManutencao() {
    // The caption is the state of the form: novo turns it to "Gravar", a completed save turns it
    // back to "Novo", and a refused save leaves it, so the next click tries again.
    const QString legenda = ui.Manutencao->text();
    if (legenda == QStringLiteral("Novo")) {
        ManutencaoCheque(*this, OpNovo);
    } else if (legenda == QStringLiteral("Gravar")) {
        if (ui.Ordem->currentText().trimmed().isEmpty())
            ui.Ordem->setEditText(QStringLiteral("Ao portador"));
        // An amount that is no amount is refused with its message; the form
        // stays in "Gravar" with the text for correction.
        ManutencaoCheque(*this, OpGravar);
    }
}

void Talvex64::escolheManutencao(int item) {
    // The right to delete is tested before the operation starts, so a user without it does not see
    // the question. The other entries need no right here.
    if (item == OpEliminar && !shellui::verificaDireito(shellui::Verificacao::EliminarCheque))
        return;
    ManutencaoCheque(*this, static_cast<std::uint8_t>(item));
}

// ---- what the main window hands over --------------------------------------------

void Talvex64::defineLocalEmissao(const QString& local) {
    ui.emissao->setText(local);
}

void Talvex64::defineData(const QString& dataDdMmYyyy) {
    if (const auto d = LeData(dataDdMmYyyy)) ui.data->setDate(*d);
}

void Talvex64::defineFirma(const QString& nomeEmpresa) {
    ui.Firma->setText(nomeEmpresa);
}

void Talvex64::mostraUltimoCheque() {
    // Shows the row RsTabela1 stands on, so the recordset must be placed before the call.
    ManutencaoCheque(*this, OpMostra);
}

} // namespace talvex::entry
