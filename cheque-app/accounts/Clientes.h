// The account records window `clientes` ("Identificação de Contas"): one
// account of table clientes at a time, with its holder, bank data, lookup
// lists, interest fields, the picture of its cheque and the period
// balances of the "Movimentos" tab; add, change, delete, browse, search
// and print the holders list. After every save it refills the account
// lists of the cheque form, the balance panel and the movements window.
//
// The rows come from FicheiroContas; the window keeps only what it shows,
// plus the code last reached with the navigation buttons. RsClientes is a
// read-only snapshot of "Select * from clientes" after each of its saves
// and deletions. Outside effects (the file dialog, the search dialog) go
// through replaceable hooks so tests can drive the window.
#pragma once

#include "FicheiroContas.h"
#include "ui_Clientes.h"

#include <QImage>
#include <QWidget>
#include <functional>
#include <optional>

namespace talvex::accounts {

class Clientes : public QWidget {
    Q_OBJECT
  public:
    explicit Clientes(QWidget* parent = nullptr);
    ~Clientes() override;

    // The file dialog of the picture: the chosen file, or nullopt when
    // cancelled. Default: a QFileDialog in the program's folder.
    static std::function<std::optional<QString>(QWidget*)>& escolheFoto();
    // Shows the account search modally. Default: ProcCliente(pai).exec().
    static std::function<void(QWidget*)>& mostraProcura();

    void ApresentaContas();
    void ActualizaListasContas();
    // The lookup-table window, after the user edited list 15 (postal codes)
    // or 31 (deposit types): the list is refilled from Tabelas and no entry
    // is chosen (the window's lists carry no item number to choose by).
    void actualizaListaConsulta(int tipo);
    // The open window, or null.
    static Clientes* aberta();

    void novo();
    void gravar();
    void apagar();
    void procurar();
    void imprimir();
    void calcular();
    void carregaFoto();
    void fichPosic(int i); // 1 first, 2 previous, 3 next, 4 last
    void saiSigla();
    void sair();

    const Ui::Clientes& controlos() const { return ui; }
    Ui::Clientes& controlos() { return ui; }
    QImage foto() const { return foto_; }
    QString siglaNavegacao() const { return siglaNavegacao_; }

  protected:
    bool event(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* alvo, QEvent* e) override;

  private:
    void carrega();
    void preencheLista(QComboBox* lista, const std::vector<EntradaLista>& entradas);
    void mostraFoto(const QImage& img);
    void mostraTotal();
    DadosConta dados() const;
    void mostraDados(const DadosConta& d);

    Ui::Clientes ui;
    QImage foto_;
    QString siglaNavegacao_;
    bool colocado_ = false;
};

} // namespace talvex::accounts
