// The text processor ProTexto ("Processador de Textos"): a small word
// processor in a child window of the main window, where the user writes and
// keeps the rich-text letters and notices with their placeholders.
//
// Its control RichTextBox1 is also the one document into which the payment
// notice and the cheque letter load, merge and print their text, through
// richTextBox1(), carrega() and defineNomeTexto(). The main window's
// correspondence menu loads the configured texts through carregaTexto().
//
// Opening (the constructor): size, portrait, wrap at the paper width less
// half an inch, "Ligado em: " in status panel 3, the text named by
// NomeAvisoPaga loaded (the built-in sample letter stays when it cannot
// be), that name in status panel 1. Every outside effect goes through
// servicosCorrespondencia() and the program's message boxes.
#pragma once

#include "JanelasPrograma.h"
#include "Rtf.h"
#include "ui_ProTexto.h"

#include <QMainWindow>
#include <map>

class QLabel;
class QMenu;

namespace talvex::correspondence {

class ProTexto : public QMainWindow, public shellui::EditorTextos {
    Q_OBJECT
  public:
    enum class Menu { Textos, Editar, Variaveis, Fontes };

    explicit ProTexto(QWidget* parent = nullptr);
    ~ProTexto() override;

    QTextEdit* richTextBox1() const { return ui.RichTextBox1; }
    // Status panel 1: the name of the current text ("sem nome" until one is named).
    QString nomeTexto() const;
    void defineNomeTexto(const QString& nome);
    QString painel(int i) const; // status panels 1 to 3

    // Loads a file as rich text; the text is unchanged unless Ok.
    ResultadoFicheiro carrega(const QString& caminho, QString* erro = nullptr);
    // The menu's "Configurar Textos": panel 1 takes the name, the file is
    // loaded; a failure shows "Erro Menu (correspondência): " and its number.
    void carregaTexto(const QString& caminho) override;

    // The items of a menu by their number in the form (separators counted
    // from 1); null for a separator or a number not in the menu.
    QAction* accao(Menu m, int item) const;
    QMenu* menu(Menu m) const;
    QAction* botao(const QString& chave) const; // toolbar buttons by key

    // Menu and toolbar actions.
    void novo();
    void abre();
    void grava();
    void imprime();
    void corta();
    void copia();
    void cola();
    void seleccionaTudo();
    void insereVariavel(int indice); // 0..13 of kVariaveis
    void alternaNegrito();
    void alternaItalico();
    void alternaSublinhado();
    void tipoLetra();
    void corDialogo();
    void defineCor(const QColor& cor);

    // The built-in sample letter shown before any text is loaded.
    static QString cartaExemplo();

  private:
    void abertura();
    void constroiMenus();
    void constroiBarra();
    enum class Atributo { Negrito, Italico, Sublinhado };
    void alterna(Atributo a);

    Ui::ProTexto ui;
    std::map<std::pair<Menu, int>, QAction*> accoes;
    std::map<Menu, QMenu*> menus;
    std::map<QString, QAction*> botoes;
    QLabel* paineis[3] = {nullptr, nullptr, nullptr};
};

} // namespace talvex::correspondence
