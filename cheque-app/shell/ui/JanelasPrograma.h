// The one place where the windows of the program are plugged into the main
// window. Each window the menus open has a row here (its caption, whether it
// is a child of the MDI frame); the form that builds it registers a factory
// with registaJanela, once, before the main window loads (the program's main
// does it in registaJanelasPrograma). A window without a factory is one whose
// work has not been done yet: the main window then tells the user so.
//
// The cheque form and the balance panel also implement the small interfaces
// below, through which the main window's load hands them what they show.
#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace talvex::shellui {

enum class Janela {
    Cheques,          // Talvex64, the cheque form
    Diario,           // the journal
    SaldoUp,          // the balance panel
    ContasBancos,     // current-account movements
    Clientes,         // account records
    ListaCheque,      // cheque lists
    ListaClientes,    // account listings and labels
    CliListExtratos,  // statements of movements
    BalancoCL,        // trial balance
    AvisoPaga,        // payment notice
    ProTexto,         // text processor
    Utilizadores,     // users form
    Configura,        // settings form
    FormTabelas,      // lookup lists
};

// Builds the window. pai is the main window; argumento carries what the menu
// hands over (the list number of FormTabelas, otherwise empty). A QDialog is
// shown as a dialog (modal when the menu says so); any other widget becomes
// a child window of the MDI frame.
using FabricaJanela = std::function<QWidget*(QWidget* pai, const QString& argumento)>;

void registaJanela(Janela j, FabricaJanela f);
// Forgets every factory (tests).
void esqueceJanelas();
const FabricaJanela* fabricaJanela(Janela j);

// The window's caption, for messages about it.
QString tituloJanela(Janela j);
// "A janela "<caption>" ainda não está disponível nesta versão do programa."
QString textoJanelaIndisponivel(Janela j);

// What the main window's load hands the cheque form.
class FormCheque {
public:
    virtual ~FormCheque() = default;
    virtual void defineLocalEmissao(const QString& local) = 0; // 20 characters as stored
    virtual void defineData(const QString& dataDdMmYyyy) = 0;  // "dd/mm/yyyy"
    virtual void defineFirma(const QString& nomeEmpresa) = 0;
    // Shows the last cheque of RsTabela1 (the maintenance with 3).
    virtual void mostraUltimoCheque() = 0;
};

// What the main window's load asks of the balance panel.
class PainelSaldos {
public:
    virtual ~PainelSaldos() = default;
    // The user may not see balances: hide the totals, show the covering panel.
    virtual void escondeTotais() = 0;
    // Show the pre-dated panel and grow to 6150 twips high.
    virtual void mostraPreDatados() = 0;
};

// Text processor: loads a rich-text file into its editor.
class EditorTextos {
public:
    virtual ~EditorTextos() = default;
    virtual void carregaTexto(const QString& caminho) = 0;
};

} // namespace talvex::shellui
