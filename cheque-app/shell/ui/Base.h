// The main window `base`: the MDI frame of the cheque program. Its command
// bar holds six drop-down buttons (Ficheiro, Tabelas, Listagens,
// Correspondência, Janelas, Ajuda) and the button Sair; each drop-down item
// is known by its position in its list, counting from 0, separators and
// submenu items included, and every choice goes through itemEscolhido, which
// checks the item's right, then opens its window (JanelasPrograma.h), starts
// its outside program or arranges the child windows.
//
// Life: Main creates it after the log-in, calls carrega() (the load: windows
// chosen in the settings, printer, print layout, caption, last cheque,
// pictures) and shows it maximised. Closing it (Sair, S&air, the title bar)
// closes the child windows, every file and the database, and ends the run.
#pragma once

#include "JanelasPrograma.h"
#include "ui_Base.h"

#include <QImage>
#include <QMainWindow>
#include <QPixmap>
#include <QPointer>
#include <array>
#include <map>

class QMenu;
class QAction;

namespace talvex::shellui {

enum class Menu { Ficheiro, Tabelas, Listagens, Corresp, Janelas, Ajuda };

struct ItemMenu {
    Menu menu;
    int posicao;
    const char* legenda; // UTF-8; null for a plain separator
    bool separador;
    int submenuDe;       // position of the item whose submenu holds it; -1: top level
};

// Every item of the six menus, in order.
const std::vector<ItemMenu>& itensMenu();

// The program's printer by its device name; empty: the system's default.
QString& impressoraPrograma();

// The small black-on-white pictures of the hidden `visto` array: 0 a cross
// (14 x 15 pixels, a movement not ticked), 1 a tick (13 x 15, a ticked
// one), 2 a plus sign (15 x 15).
QImage FiguraVisto(int i);
// The first of the installed printers (in the system's order) whose name is
// deviceName without blanks at both ends; empty when none is.
QString escolheImpressora(const QString& deviceName, const QStringList& instaladas);

class Base : public QMainWindow {
    Q_OBJECT
public:
    explicit Base(QWidget* parent = nullptr);
    ~Base() override;

    // The load, in its fixed order; an error ends it with its message.
    void carrega();

    // The item at a position of a menu (separators included).
    QAction* accao(Menu m, int posicao) const;
    QMenu* menu(Menu m) const;
    // What the drop-down button reports when an item is chosen.
    void itemEscolhido(Menu m, int posicao);

    QMdiArea* areaMdi() const { return ui.areaMdi; }

    // Opens a window (a window already open is left as it is). Unregistered:
    // tells the user the window comes later, unless silencioso. Returns the
    // window, or null when there is none (or a modal one has closed).
    QWidget* abreJanela(Janela j, bool modal = false, const QString& argumento = {},
                        bool silencioso = false);
    QWidget* janelaAberta(Janela j) const;

    // Arrangements of the child windows (menu Janelas).
    void cascata();
    void mosaicoHorizontal(); // one above the other, each the full width
    void mosaicoVertical();   // side by side, each the full height
    void arrumaIcones();      // minimised windows in a row along the bottom
    // The start-up arrangement of the setting Disposição (1 cascade, 2
    // horizontal, 3 vertical, 4 minimised; anything else: none).
    void arrumaArranque(std::uint8_t disposicao);

    // Pictures other windows borrow.
    const QImage& assinatura() const { return assinatura_; }
    const QImage& carimbo() const { return carimbo_; }
    QPixmap visto(int i) const { return visto_.at(static_cast<std::size_t>(i)); }
    QPixmap smafro1() const { return smafro1_; }
    QPixmap smafro2() const { return smafro2_; }

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void constroiMenus();
    void menuFicheiro(int posicao);
    void menuTabelas(int posicao);
    void menuListagens(int posicao);
    void menuCorresp(int posicao);
    void menuJanelas(int posicao);
    void menuAjuda(int posicao);
    void minimiza();
    void desenhaFiguras();
    void terminaPrograma();

    Ui::Base ui;
    std::map<Menu, QMenu*> menus;
    std::map<std::pair<Menu, int>, QAction*> accoes;
    std::map<Janela, QPointer<QWidget>> abertas;
    QImage assinatura_, carimbo_;
    std::array<QPixmap, 3> visto_;
    QPixmap smafro1_, smafro2_;
    bool fechado = false;
};

// The main window of the run (null before Main creates it).
Base* janelaPrincipal();

} // namespace talvex::shellui
