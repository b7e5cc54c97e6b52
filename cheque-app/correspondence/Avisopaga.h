// The payment notice Avisopaga ("Aviso de pagamento"): a letter to a payee
// announcing a payment by cheque, with the documents it settles, printed
// from a rich-text file with its placeholders merged; opened for a cheque
// letter (OrigemCheque 1) its print is the cheque letter.
//
// Opened by the correspondence menu and by the cheque printing dialog (both
// through the main window); it reads the cheque form's payee, number,
// amount and account when it opens. Payees come from Moradas over the
// program's database; the lines and totals from LinhasDocumento. The
// editor, printer, file dialog and cheque form come through
// servicosCorrespondencia(). The form stays open after preview and print.
#pragma once

#include "LinhasDocumento.h"
#include "Variaveis.h"
#include "ui_Avisopaga.h"

#include <QWidget>
#include <optional>

namespace talvex::correspondence {

class Avisopaga : public QWidget {
    Q_OBJECT
  public:
    explicit Avisopaga(QWidget* parent = nullptr);
    ~Avisopaga() override;

    const Ui::Avisopaga& controlos() const { return ui; }
    const LinhasDocumento& linhas() const { return linhas_; }

    // Public operations of the form.
    void calculaExtracto();
    void limpaListagem();

    // What the merge reads of the form.
    DadosAviso dados() const;

    // The form's buttons and events.
    void escolheNome(const QString& nome);
    void procura();
    void gravar();
    void sair();
    void escolheTexto();
    void preVisualiza();
    void imprime();
    void botLinha();
    void clicaLinha(int linha);
    void duploCliqueLinha(int linha);
    void saiDebito();
    void saiCredito();

  protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

  private:
    void abertura();
    void fecha();
    void mostraLinhas();
    void mostraMorada(const QString& nome, const QString& m1, const QString& m2, const QString& cp);
    bool guardaMorada(const QString& modulo);
    // Loads NomeTexto into the text processor and merges it; false after
    // showing why when it could not be opened.
    bool preparaTexto(const QString& modulo);

    Ui::Avisopaga ui;
    LinhasDocumento linhas_;
    std::optional<int> linhaEscolhida_;
    QString textoEscolhido_;
};

} // namespace talvex::correspondence
