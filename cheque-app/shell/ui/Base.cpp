// The main window, its load and unload, and the actions of its menus; see
// Base.h.
#include "Base.h"

#include "AcercaDe.h"
#include "ChequesBase.h"
#include "EstadoAcesso.h"
#include "Impressoras.h"
#include "Instalacao.h"
#include "Mensagens.h"
#include "ProgramasExternos.h"
#include "Relogio.h"

#include "database/BaseDados.h"
#include "database/ErrosDados.h"
#include "talvex/runtime/Configuracao.h"
#include "talvex/runtime/DriverImpressora.h"
#include "talvex/runtime/ImagensAssinatura.h"

#include <QCloseEvent>
#include <QDialog>
#include <QGuiApplication>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPainter>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <functional>

namespace talvex::shellui {

namespace {

// Builds the main window, answers its menus and prepares it at start-up. Clicks on the actions
// made from itensMenu reach itemEscolhido, which passes them to one handler per menu, and the
// handlers open windows through abreJanela, which remembers in abertas those left open. carrega
// runs its steps in order and stops at the first error that matters. terminaPrograma and
// closeEvent share fechado, so the closing work is done once. principal points to the window last
// constructed until that window is destroyed.
Base* principal = nullptr;

// An error of the load with the number its message shows, and what failed
// and what to do, in words.
struct ErroCarga {
    // Shown in brackets at the end of the message, after oQue and remedio.
    int numero;
    QString oQue;
    QString remedio;
};
constexpr int ErroFicheiroNaoEncontrado = 53;
constexpr int ErroAcessoFicheiro = 75;
constexpr int ErroFiguraInvalida = 481;

} // namespace

// Each row gives menu, position, caption, whether it is a separator, and the position of the item
// whose submenu holds it, or -1 for the menu itself. The positions are the case labels of the menu
// handlers, so renumbering a row means changing its handler too. Separators and submenu children
// use up positions as well: "Codigos Postais" is position 4 of Tabelas although it sits under
// position 3.
const std::vector<ItemMenu>& itensMenu() {
    static const std::vector<ItemMenu> itens{
        {Menu::Ficheiro, 0, "&Seguranças", false, -1},
        {Menu::Ficheiro, 1, "&Reposições", false, -1},
        {Menu::Ficheiro, 2, nullptr, true, -1},
        {Menu::Ficheiro, 3, "&Compactar", false, -1},
        {Menu::Ficheiro, 4, nullptr, true, -1},
        {Menu::Ficheiro, 5, "&Utilizadores", false, -1},
        {Menu::Ficheiro, 6, nullptr, true, -1},
        {Menu::Ficheiro, 7, "&Configurações", false, -1},
        {Menu::Ficheiro, 8, nullptr, true, -1},
        {Menu::Ficheiro, 9, "S&air", false, -1},

        {Menu::Tabelas, 0, "&Contas", false, -1},
        {Menu::Tabelas, 1, "&Movimentos", false, -1},
        {Menu::Tabelas, 2, nullptr, true, -1},
        {Menu::Tabelas, 3, "&Variaveis", false, -1},
        {Menu::Tabelas, 4, "Codigos Postais", false, 3},
        {Menu::Tabelas, 5, "Tipos de Conta", false, 3},
        {Menu::Tabelas, 6, "Tipos de Depositos", false, 3},
        {Menu::Tabelas, 7, "Utilizadores", false, 3},

        {Menu::Listagens, 0, "&Cheques", false, -1},
        {Menu::Listagens, 1, "C&ontas", false, -1},
        {Menu::Listagens, 2, "&Movimentos", false, -1},
        {Menu::Listagens, 3, nullptr, true, -1},
        {Menu::Listagens, 4, "&Balancete", false, -1},

        {Menu::Corresp, 0, "&Aviso Pagamento", false, -1},
        {Menu::Corresp, 1, nullptr, true, -1},
        {Menu::Corresp, 2, "&Configurar Textos", false, -1},
        {Menu::Corresp, 3, "&Aviso Pagamento", false, 2},
        {Menu::Corresp, 4, "&Carta Cheque", false, 2},
        {Menu::Corresp, 5, nullptr, true, -1},
        {Menu::Corresp, 6, "&Processador de textos", false, -1},
        {Menu::Corresp, 7, "&Impressão de Envelopes", false, -1},

        {Menu::Janelas, 0, "&Cascata", false, -1},
        {Menu::Janelas, 1, "&Horizontal", false, -1},
        {Menu::Janelas, 2, "&Vertical", false, -1},
        {Menu::Janelas, 3, "&Minimizar", false, -1},
        {Menu::Janelas, 4, nullptr, true, -1},
        {Menu::Janelas, 5, "&Saldos", false, -1},
        {Menu::Janelas, 6, "&Pré-datados", false, -1},
        {Menu::Janelas, 7, "&Diários", false, -1},
        {Menu::Janelas, 8, "&Cheques", false, -1},
        {Menu::Janelas, 9, "Con&tas", false, -1},

        {Menu::Ajuda, 0, "&Web Vantor", false, -1},
        {Menu::Ajuda, 1, "&Web Updates", false, -1},
        {Menu::Ajuda, 2, "&Web Mirexa", false, -1},
        {Menu::Ajuda, 3, nullptr, true, -1},
        {Menu::Ajuda, 4, "Ajuda em Video", false, -1},
        {Menu::Ajuda, 5, "----------", true, -1},
        {Menu::Ajuda, 6, "Acerca do ...", false, -1},
    };
    return itens;
}

// Empty until the load finds the printer named in the settings among the installed ones.
QString& impressoraPrograma() {
    static QString nome;
    return nome;
}

// The wanted name is trimmed and must then equal an installed one exactly, including case. An
// empty result means it is not installed.
QString escolheImpressora(const QString& deviceName, const QStringList& instaladas) {
    const QString procurado = deviceName.trimmed();
    for (const QString& i : instaladas)
        if (i == procurado) return i;
    return {};
}

Base* janelaPrincipal() { return principal; }

Base::Base(QWidget* parent) : QMainWindow(parent) {
    ui.setupUi(this);
    principal = this;
    constroiMenus();
    desenhaFiguras();
    // The button goes through close, so closeEvent can still keep the program open.
    connect(ui.Sair, &QPushButton::clicked, this, &QWidget::close);
}

Base::~Base() {
    // If another main window has been constructed since, principal belongs to that one and must
    // not be cleared.
    if (principal == this) principal = nullptr;
}

void Base::constroiMenus() {
    const std::pair<Menu, QToolButton*> botoes[] = {
        {Menu::Ficheiro, ui.Ficheiro}, {Menu::Tabelas, ui.Tabelas}, {Menu::Listagens, ui.Listagens},
        {Menu::Corresp, ui.Corresp},   {Menu::Janelas, ui.Janelas}, {Menu::Ajuda, ui.Ajuda},
    };
    for (auto [m, botao] : botoes) {
        auto* lista = new QMenu(botao);
        botao->setMenu(lista);
        menus[m] = lista;
    }
    std::map<std::pair<Menu, int>, QMenu*> submenus;
    for (const ItemMenu& item : itensMenu()) {
        // A child is placed in the submenu created when its parent's row was handled, so the
        // parent must stand earlier in the table. The lookup of a parent not yet handled would
        // give a null menu.
        QMenu* lista = item.submenuDe < 0 ? menus[item.menu] : submenus[{item.menu, item.submenuDe}];
        QAction* a = nullptr;
        // An item becomes a submenu simply because another row of the same menu names its position
        // as parent; the table has no separate mark for it.
        const bool temSubmenu = std::any_of(itensMenu().begin(), itensMenu().end(), [&](const ItemMenu& i) {
            return i.menu == item.menu && i.submenuDe == item.posicao;
        });
        if (item.separador) {
            a = lista->addSeparator();
            if (item.legenda) a->setText(QString::fromUtf8(item.legenda));
        } else if (temSubmenu) {
            QMenu* sub = lista->addMenu(QString::fromUtf8(item.legenda));
            submenus[{item.menu, item.posicao}] = sub;
            // The submenu's own action is recorded so that accao finds it too. It is not
            // connected, so opening a submenu does not run a handler.
            a = sub->menuAction();
        } else {
            a = lista->addAction(QString::fromUtf8(item.legenda));
            // Menu and position are captured by value, and together they are all a handler learns
            // about the click.
            connect(a, &QAction::triggered, this,
                    [this, m = item.menu, p = item.posicao] { itemEscolhido(m, p); });
        }
        accoes[{item.menu, item.posicao}] = a;
    }
}

// Separators and submenu parents are found as well as plain items; a position that is not in the
// table gives null.
QAction* Base::accao(Menu m, int posicao) const {
    auto it = accoes.find({m, posicao});
    return it == accoes.end() ? nullptr : it->second;
}

QMenu* Base::menu(Menu m) const { return menus.at(m); }

void Base::itemEscolhido(Menu m, int posicao) {
    switch (m) {
    case Menu::Ficheiro: menuFicheiro(posicao); break;
    case Menu::Tabelas: menuTabelas(posicao); break;
    case Menu::Listagens: menuListagens(posicao); break;
    case Menu::Corresp: menuCorresp(posicao); break;
    case Menu::Janelas: menuJanelas(posicao); break;
    case Menu::Ajuda: menuAjuda(posicao); break;
    }
}

// ---- opening windows ------------------------------------------------------

QWidget* Base::janelaAberta(Janela j) const {
    // A missing entry and one whose pointer is empty both give null, and abreJanela then makes the
    // window anew.
    auto it = abertas.find(j);
    return it == abertas.end() ? nullptr : it->second.data();
}

// An open window is handed back as it is: it is not raised, and argumento is not looked at. Null
// covers several outcomes, namely no factory, a factory that made nothing, and a modal dialog that
// has already been closed, so callers test the result before using it. silencioso suppresses only
// the message about a missing factory.
QWidget* Base::abreJanela(Janela j, bool modal, const QString& argumento, bool silencioso) {
    if (QWidget* w = janelaAberta(j)) return w;
    const FabricaJanela* fabrica = fabricaJanela(j);
    if (!fabrica) {
        if (!silencioso) msgBox(textoJanelaIndisponivel(j), Botoes::Ok, Icone::Informacao);
        return nullptr;
    }
    QWidget* w = (*fabrica)(this, argumento);
    if (!w) return nullptr;
    // Dialogs stay windows of their own; anything else is placed in a frame of the MDI area.
    if (auto* dialogo = qobject_cast<QDialog*>(w)) {
        if (modal) {
            // exec returns only when the dialog is closed, so a modal dialog is not entered in
            // abertas and each opening builds a new one.
            dialogo->exec();
            return nullptr;
        }
        abertas[j] = dialogo;
        dialogo->show();
        return dialogo;
    }
    QMdiSubWindow* sub = ui.areaMdi->addSubWindow(w);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    // Frame and content are both destroyed on closing, so nothing of the window's state carries
    // over to its next opening.
    w->setAttribute(Qt::WA_DeleteOnClose);
    abertas[j] = w;
    w->show();
    return w;
}

// ---- arrangements -----------------------------------------------------------

namespace {
// Hidden and minimised windows take no share of the tiling. Creation order makes repeated tiling
// put the windows in the same places.
QList<QMdiSubWindow*> janelasVisiveis(QMdiArea* area) {
    QList<QMdiSubWindow*> r;
    for (QMdiSubWindow* s : area->subWindowList(QMdiArea::CreationOrder))
        if (s->isVisible() && !s->isMinimized()) r.push_back(s);
    return r;
}
} // namespace

void Base::cascata() { ui.areaMdi->cascadeSubWindows(); }

void Base::mosaicoHorizontal() {
    const auto js = janelasVisiveis(ui.areaMdi);
    // With no window to place, the division below would be by zero.
    if (js.isEmpty()) return;
    const QRect area = ui.areaMdi->viewport()->rect();
    // Integer division can leave a few pixels free at the bottom: three windows in a height of 500
    // get 166 each and leave 2.
    const int altura = area.height() / static_cast<int>(js.size());
    for (int i = 0; i < js.size(); ++i) {
        // A maximised window has to return to its normal state before it is given its place.
        js[i]->showNormal();
        js[i]->setGeometry(0, i * altura, area.width(), altura);
    }
}

void Base::mosaicoVertical() {
    const auto js = janelasVisiveis(ui.areaMdi);
    if (js.isEmpty()) return;
    const QRect area = ui.areaMdi->viewport()->rect();
    // The same division by columns: three windows in a width of 1000 are 333 wide and start at 0,
    // 333 and 666.
    const int largura = area.width() / static_cast<int>(js.size());
    for (int i = 0; i < js.size(); ++i) {
        js[i]->showNormal();
        js[i]->setGeometry(i * largura, 0, largura, area.height());
    }
}

// Puts the minimised windows in one row from the left, in creation order. Each starts where the
// previous one ends, and their lower edges rest on the bottom of the area.
void Base::arrumaIcones() {
    const QRect area = ui.areaMdi->viewport()->rect();
    int x = 0;
    for (QMdiSubWindow* s : ui.areaMdi->subWindowList(QMdiArea::CreationOrder)) {
        if (!s->isMinimized()) continue;
        const QSize t = s->size();
        s->move(x, area.height() - t.height());
        x += t.width();
    }
}

// The four windows are opened first if they are not open yet, so that they appear as icons. Other
// open windows are left as they are.
void Base::minimiza() {
    for (Janela j : {Janela::ContasBancos, Janela::Clientes, Janela::SaldoUp, Janela::Diario}) {
        QWidget* w = abreJanela(j, false, {}, true);
        if (!w) continue;
        // A window that is a dialog has no MDI frame, so the cast gives null and it is not
        // minimised.
        if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget()))
            sub->showMinimized();
    }
    // This has to come last, because it places only windows that are already minimised.
    arrumaIcones();
}

// ---- menus ------------------------------------------------------------------

void Base::terminaPrograma() {
    // Set before anything closes, so that a closeEvent arriving during the shutdown accepts at
    // once and does not repeat the work.
    fechado = true;
    ui.areaMdi->closeAllSubWindows();
    AbreBaseDados(0);
    Servicos().terminaPrograma(0);
}

void Base::menuFicheiro(int posicao) {
    static const QString restauro = QStringLiteral(
        "Atenção! Esta opção repõe os dados introduzidos\r\n"
        "até à data da segurança efectuada para a disque-\r\n"
        "te. Assim todos os dados introduzidos depois da\r\n"
        "segurança, serão eliminados.\r\n"
        "É conveniente fazer várias seguranças antes  de\r\n"
        "repõr as seguranças.\r\n"
        "\r\n"
        "O Vantor irá ser encerrado para poder executar\r\n"
        "a segurança de dados.\r\n"
        "\r\n"
        "Tem a certeza que deseja continuar?");
    try {
        switch (posicao) {
        // The conditions run from left to right: the question, then the start of the external
        // program, then the end of this one. If the answer is no or the start fails, this program
        // stays open.
        case 0:
            if (msgBox(QStringLiteral("O Vantor irá ser encerrado para poder executar a segurança "
                                      "de dados\r\nTem a certeza que deseja continuar?"),
                       Botoes::SimNao, Icone::Questao,
                       QStringLiteral("Mensagem de Alerta")) == Resposta::Sim &&
                iniciaPrograma(ProgramaExterno::Tobrel))
                terminaPrograma();
            break;
        case 1:
            if (msgBox(restauro, Botoes::SimNao, Icone::Questao,
                       QStringLiteral("Mensagem de Alerta")) == Resposta::Sim &&
                iniciaPrograma(ProgramaExterno::Tobrel, {QStringLiteral("-r")}))
                terminaPrograma();
            break;
        case 3: CompactaBaseDados(); break;
        case 5:
            // The right is checked before the window is made, so a user who is not the supervisor
            // does not get to see it.
            if (verificaDireito(Verificacao::SoSupervisor)) abreJanela(Janela::Utilizadores);
            break;
        case 7: abreJanela(Janela::Configura); break;
        case 9: close(); break;
        default: break;
        }
    } catch (const db::DbError& e) {
        msgBox(QStringLiteral("Erro seguranças ") + numeroErro(e.number()));
    }
}

void Base::menuTabelas(int posicao) {
    if (verificaDireito(Verificacao::MenuTabelas)) {
        switch (posicao) {
        case 0: abreJanela(Janela::Clientes); break;
        case 1: abreJanela(Janela::ContasBancos); break;
        // Positions 4, 5 and 6 use the same form and differ only in the argument. They open
        // modally, so a new form is built each time and receives its own argument; an open window
        // handed back by abreJanela would ignore it.
        case 4: abreJanela(Janela::FormTabelas, true, QStringLiteral("15")); break;
        case 5: abreJanela(Janela::FormTabelas, true, QStringLiteral("30")); break;
        case 6: abreJanela(Janela::FormTabelas, true, QStringLiteral("31")); break;
        case 7:
            // This entry needs the supervisor's right in addition to the right to the menu.
            if (verificaDireito(Verificacao::SoSupervisor)) abreJanela(Janela::Utilizadores, true);
            break;
        default: break; // 3 "&Variaveis" only opens its submenu
        }
    }
    // The main window takes the focus back even when the right to the menu was refused.
    activateWindow();
    setFocus();
}

void Base::menuListagens(int posicao) {
    if (!verificaDireito(Verificacao::MenuListagens)) return;
    switch (posicao) {
    case 0: abreJanela(Janela::ListaCheque); break;
    case 1: abreJanela(Janela::ListaClientes); break;
    case 2: abreJanela(Janela::CliListExtratos); break;
    case 4: abreJanela(Janela::BalancoCL); break;
    default: break;
    }
}

void Base::menuCorresp(int posicao) {
    try {
        const Configuracao& cfg = ConfiguracaoPrograma();
        // An empty path opens no editor. An editor that is already open is used again and loads
        // the new text.
        auto carregaTexto = [this](const QString& campo) {
            const QString caminho = campo.trimmed();
            if (caminho.isEmpty()) return;
            if (auto* editor = dynamic_cast<EditorTextos*>(abreJanela(Janela::ProTexto)))
                editor->carregaTexto(caminho);
        };
        switch (posicao) {
        case 0:
            // Set before the window is opened, so it is already 0 while the window is being made.
            OrigemCheque = 0;
            abreJanela(Janela::AvisoPaga);
            break;
        case 3: carregaTexto(cfg.NomeAvisoPaga); break;
        case 4: carregaTexto(cfg.NomeCartaCheque); break;
        case 6: abreJanela(Janela::ProTexto); break;
        case 7: iniciaPrograma(ProgramaExterno::Muvela, {instalacao().argumentoEnvelopes}); break;
        default: break; // 2 "&Configurar Textos" only opens its submenu
        }
    } catch (const db::DbError& e) {
        msgBox(QStringLiteral("Erro Menu (correspondência): ") + numeroErro(e.number()));
    }
}

void Base::menuJanelas(int posicao) {
    switch (posicao) {
    case 0: cascata(); break;
    case 1: mosaicoHorizontal(); break;
    case 2: mosaicoVertical(); break;
    case 3: minimiza(); break;
    case 5:
    // Both positions open the same panel.
    case 6: abreJanela(Janela::SaldoUp); break;
    case 7: abreJanela(Janela::Diario); break;
    case 8: abreJanela(Janela::Cheques); break;
    case 9: abreJanela(Janela::ContasBancos); break;
    default: break;
    }
}

void Base::menuAjuda(int posicao) {
    switch (posicao) {
    case 0: abrePaginaWeb(instalacao().webVantor); break;
    case 1: abrePaginaWeb(instalacao().webActualizacoes); break;
    case 2: abrePaginaWeb(instalacao().webMirexa); break;
    case 4: iniciaPrograma(ProgramaExterno::Ajuda); break;
    // No pointer is kept and nothing here deletes the box, because it deletes itself on closing.
    case 6: (new AcercaDe(this))->show(); break;
    default: break;
    }
}

// ---- load and unload ----------------------------------------------------------

void Base::carrega() {
    // A reference, not a copy, so each step sees the settings as they stand when it runs.
    Configuracao& cfg = ConfiguracaoPrograma();
    FormCheque* cheque = nullptr;
    // Opens the cheque form at the first step that needs it and keeps the pointer for the later
    // ones. Steps further down call it whatever Carr_Cheques says, so the form can open with that
    // setting off. If it is not available the result stays null and those steps do nothing.
    auto formCheque = [&]() -> FormCheque* {
        if (!cheque) cheque = dynamic_cast<FormCheque*>(abreJanela(Janela::Cheques, false, {}, true));
        return cheque;
    };
    auto painelSaldos = [&]() {
        return dynamic_cast<PainelSaldos*>(abreJanela(Janela::SaldoUp, false, {}, true));
    };
    // The steps are separate functions so that the loop below can drop the rest of one and still
    // run the next. Their order counts: windows open first, then the printer is settled, then the
    // cheque form is filled in.
    const std::function<void()> passos[] = {
        [&] {
            if (const QScreen* ecra = QGuiApplication::primaryScreen()) {
                const QRect r = ecra->availableGeometry();
                move(r.x() + (r.width() - width()) / 2, r.y() + (r.height() - height()) / 2);
            }
        },
        [&] { if (cfg.Carr_Cheques) formCheque(); },
        [&] { if (cfg.Carr_Diario) abreJanela(Janela::Diario, false, {}, true); },
        [&] { if (cfg.PreDatados) painelSaldos(); },
        [&] { if (cfg.Carr_Contas) abreJanela(Janela::ContasBancos, false, {}, true); },
        // "Saldos" of the start-up windows: the balance panel, as the
        // windows menu's "&Saldos" opens it.
        [&] { if (cfg.Carr_saldos) painelSaldos(); },
        [&] {
            // For the supervisor the panel stays as it opened: no totals are hidden and
            // mostraPreDatados is not called.
            if (NomeUtilizador == NomeSupervisor) return;
            // The missing right comes first: such a user gets the panel with its totals hidden,
            // even if PreDatados is on. The panel is opened for this if it was not open yet.
            if (!temDireito(Verificacao::SaldoUpTotais)) {
                if (PainelSaldos* p = painelSaldos()) p->escondeTotais();
            } else if (cfg.PreDatados) {
                if (PainelSaldos* p = painelSaldos()) p->mostraPreDatados();
            }
        },
        [&] {
            QString erro;
            // Only a failed reading ends the load; any other outcome lets it go on.
            if (LeConfiguracao(&erro) == LeituraConfiguracao::Erro)
                throw ErroCarga{ErroAcessoFicheiro,
                                QStringLiteral("o ficheiro de definições Talvex64.sys não se "
                                               "consegue ler: ") +
                                    erro,
                                QStringLiteral("Verifique as permissões da pasta de trabalho e "
                                               "abra o programa de novo.")};
        },
        [&] {
            // The printer named in the settings counts only when DefImpressora is 2.
            if (cfg.DefImpressora != 2) return;
            const QString nome = escolheImpressora(cfg.DeviceName, impressorasDisponiveis());
            // If the named printer is not installed, impressoraPrograma keeps the value it had.
            if (!nome.isEmpty()) impressoraPrograma() = nome;
        },
        [&] {
            if (Aparado(cfg.impressora).isEmpty()) {
                msgBox(QStringLiteral("Nenhum driver de configuração da impressora instalado"));
                // This leaves only the present step, and the load goes on after the message. The
                // error thrown below ends the load.
                return;
            }
            const auto ficheiro = NomeFicheiroDriver(cfg.impressora);
            // A name that gives no file and a file that cannot be read are reported alike. The
            // order matters, since ficheiro may be dereferenced only when it holds a value.
            if (!ficheiro ||
                LeDriverImpressora(DriverImpressoraPrograma(), *ficheiro) == LeituraDriver::Erro)
                throw ErroCarga{ErroAcessoFicheiro,
                                QStringLiteral("o desenho da impressora \"%1.DRV\" não existe ou "
                                               "não se consegue ler")
                                    .arg(Aparado(cfg.impressora)),
                                QStringLiteral("Escolha ou grave um desenho em Ficheiro, "
                                               "Configurações.")};
        },
        [&] { if (FormCheque* f = formCheque()) f->defineLocalEmissao(cfg.LocalEmissao); },
        [&] {
            // This is today's date from Relogio, not the working date chosen at log-in, and it is
            // passed as text with slashes.
            if (FormCheque* f = formCheque())
                f->defineData(Relogio::hoje().toString(QStringLiteral("dd/MM/yyyy")));
        },
        [&] {
            // The title uses the company name from NomeEmpresaSemBrancos, while the cheque form
            // receives NomeEmpresa unchanged.
            setWindowTitle(QStringLiteral("Vantor 64 - ") + NomeEmpresaSemBrancos());
            if (FormCheque* f = formCheque()) f->defineFirma(NomeEmpresa);
        },
        [&] { AbreChequesNoUltimo(); },
        [&] { if (FormCheque* f = formCheque()) f->mostraUltimoCheque(); },
        [&] {
            // The target is assigned only after a successful reading, so a failure leaves the
            // picture it held before.
            auto le = [](Figura f, QImage& destino) {
                QString erro;
                bool ausente = false;
                QImage i = LeFigura(f, QDir(), &erro, &ausente);
                const QString qual = QStringLiteral("a figura %1 (%2)")
                                         .arg(f == Figura::Assinatura ? QStringLiteral("da assinatura")
                                                                      : QStringLiteral("do carimbo"),
                                              NomeFicheiroFigura(f));
                const QString remedio = QStringLiteral("Carregue-a de novo em Ficheiro, "
                                                       "Configurações, ou desligue a sua impressão.");
                // A missing file also gives a null image, so it has to be told apart first;
                // otherwise it would be reported as not being an image.
                if (ausente) throw ErroCarga{ErroFicheiroNaoEncontrado, qual + QStringLiteral(" não existe"), remedio};
                if (i.isNull())
                    throw ErroCarga{ErroFiguraInvalida, qual + QStringLiteral(" não é uma imagem"), remedio};
                destino = i;
            };
            // Each picture is read only when its printing is on, so a missing file matters only
            // then. An error in the signature ends the load before the stamp is read.
            if (cfg.ImprimirAssina) le(Figura::Assinatura, assinatura_);
            if (cfg.ImprimirCarimbo) le(Figura::Carimbo, carimbo_);
        },
    };
    for (const auto& passo : passos) {
        // The rest of the load is left undone; nothing stored is changed.
        const QString ficou = QStringLiteral("A janela principal abriu sem acabar de se preparar; "
                                             "nada do que está guardado foi mudado.");
        try {
            passo();
        } catch (const db::DbError& e) {
            // Having no current record is not a failure of the load: the rest of that step is
            // dropped and the next step runs.
            if (e.number() == db::erro::NoCurrentRecord) continue;
            msgBox(MensagemErroDados(e.number(), QStringLiteral("Não foi possível ler os dados da "
                                                               "janela principal"),
                                     ficou));
            // Returning here also skips the automatic arrangement at the end, so the windows stay
            // where they opened.
            return;
        } catch (const ErroCarga& e) {
            msgBox(QStringLiteral("Não foi possível preparar a janela principal: ") + e.oQue +
                   QStringLiteral(".\n") + ficou + u'\n' + e.remedio + QStringLiteral(" (erro ") +
                   QString::number(e.numero) + u')');
            return;
        }
    }
    // The automatic arrangement of the settings, once the frame is shown and
    // its area has its size.
    const std::uint8_t disposicao = cfg.Disposicao;
    // A zero delay runs the arrangement once control is back in the event loop. The chosen value
    // is copied because this function has returned by then, and passing this as context cancels
    // the call if the window is destroyed first.
    QTimer::singleShot(0, this, [this, disposicao] { arrumaArranque(disposicao); });
}

void Base::arrumaArranque(std::uint8_t disposicao) {
    switch (disposicao) {
    case 1: cascata(); break;
    case 2: mosaicoHorizontal(); break;
    case 3: mosaicoVertical(); break;
    // Minimises the windows that are open and opens none, unlike minimiza, which first opens its
    // four.
    case 4:
        for (QMdiSubWindow* s : ui.areaMdi->subWindowList(QMdiArea::CreationOrder))
            s->showMinimized();
        arrumaIcones();
        break;
    default: break; // none chosen: the windows stay where they opened
    }
}

void Base::closeEvent(QCloseEvent* e) {
    // Already true after terminaPrograma or an earlier accepted close; the event is then accepted
    // without further work.
    if (!fechado) {
        ui.areaMdi->closeAllSubWindows();
        // A window that asked about unsaved work and was told to stay keeps
        // the program open.
        for (QMdiSubWindow* sub : ui.areaMdi->subWindowList())
            if (sub->isVisible()) {
                // fechado is still false here, so a later attempt to close asks the windows again.
                e->ignore();
                return;
            }
        // Set only when no window is left visible, and before AbreBaseDados(0), the call
        // terminaPrograma also makes after closing its windows.
        fechado = true;
        AbreBaseDados(0);
    }
    e->accept();
}

// ---- pictures -------------------------------------------------------------------

QImage FiguraVisto(int i) {
    // The index is not checked and must be 0, 1 or 2: 0 gives the cross, 1 the tick and 2 a plus
    // sign, each with its own width and all 15 high.
    static constexpr int larguras[] = {14, 13, 15};
    QImage img(larguras[i], 15, QImage::Format_RGB32);
    // A new QImage has undefined content, so the background must be filled before drawing.
    img.fill(Qt::white);
    QPainter g(&img);
    g.setPen(QPen(Qt::black, 2));
    if (i == 0) {
        g.drawLine(2, 3, 11, 12);
        g.drawLine(11, 3, 2, 12);
    } else if (i == 1) {
        g.drawLine(2, 8, 5, 12);
        g.drawLine(5, 12, 11, 2);
    } else {
        g.drawLine(7, 2, 7, 12);
        g.drawLine(2, 7, 12, 7);
    }
    return img;
}

void Base::desenhaFiguras() {
    // A cross for a movement not ticked, a tick for a ticked one: the
    // statements tell them apart by these pictures.
    for (std::size_t i = 0; i < visto_.size(); ++i)
        visto_[i] = QPixmap::fromImage(FiguraVisto(static_cast<int>(i)));
    // Both lights share one drawing and differ only in colour: a disc of 20 pixels in a square of
    // 24, which leaves a margin of 2 for the black outline.
    auto semaforo = [](QColor c) {
        QPixmap p(24, 24);
        // Without this the corners around the disc would hold undefined pixels instead of letting
        // the background through.
        p.fill(Qt::transparent);
        QPainter g(&p);
        g.setRenderHint(QPainter::Antialiasing);
        g.setBrush(c);
        g.setPen(Qt::black);
        g.drawEllipse(2, 2, 20, 20);
        return p;
    };
    smafro1_ = semaforo(QColor(0, 176, 0));
    smafro2_ = semaforo(QColor(224, 0, 0));
}

} // namespace talvex::shellui
