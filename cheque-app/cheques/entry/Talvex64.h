// The cheque form Talvex64 ("Emissão de Cheques"): one cheque filled in over
// the picture of a blank cheque, browsed, selected, saved through
// ManutencaoCheque and sent to the printing dialog.
//
// Events follow the program's rules: a change made by code fires like a
// typed one (the amount writes its words, the account proposes its next
// number and loads its picture); a choice from the account list runs the
// account handler once; a field is "left" only when the focus moves to
// another control of this form, never when a message box, a popup or
// another window takes it. Typing is limited by key filters, so text set
// by code may be longer than what can be typed.
//
// One form lives at a time (instancia()); the main window opens it and
// hands it the place, date and owner's name through shellui::FormCheque.
// The form stores no cheque itself; it keeps the account's last number in
// step with the number typed and fills the print request.
#pragma once

#include "JanelasPrograma.h"
#include "ui_Talvex64.h"

#include "talvex/runtime/Quantia.h"

#include <QImage>
#include <QWidget>
#include <QVariantMap>
#include <functional>
#include <optional>
#include <memory>

class QMenu;

namespace talvex::printing {
class FormularioCheque;
}

namespace talvex::entry {

class Talvex64 : public QWidget, public shellui::FormCheque {
    Q_OBJECT
  public:
    explicit Talvex64(QWidget* parent = nullptr);
    ~Talvex64() override;

    // The open form; with abre, opened through the main window when there is
    // none (null without a main window).
    static Talvex64* instancia(bool abre = true);

    // Who shows the printing dialog (the printing's own dialog unless
    // replaced) and the payee search (until it is installed the form says
    // that window comes later).
    static void defineDialogoImpressao(std::function<void(Talvex64&)> abre);
    static void defineProcuraBeneficiario(std::function<void(QWidget* pai)> mostraModal);

    // The controls other parts of the program read and write.
    QLineEdit* quantia() const { return ui.quantia; }
    QLineEdit* emissao() const { return ui.emissao; }
    QDateEdit* data() const { return ui.data; }
    QComboBox* ordem() const { return ui.Ordem; }
    QLabel* extenso() const { return ui.extenso; }
    QLabel* firma() const { return ui.Firma; }
    QComboBox* banco() const { return ui.Banco; }
    QLineEdit* ncheque() const { return ui.ncheque; }
    QLineEdit* chave() const { return ui.chave; }
    QCheckBox* impresso() const { return ui.impresso; }
    QToolButton* manutencao() const { return ui.Manutencao; }
    QPushButton* preDatado(int i) const; // 1..5
    QToolButton* fichPosic(int i) const; // 1..4
    QLabel* cruza() const { return ui.Cruza; }
    QPushButton* procuraDestino() const { return ui.ProcuraDestino; }
    // The amount in words as QuantiaPorExtenso gave it, lower case.
    QString extensoMinusculas() const { return extensoTag; }

    // The stored cheque the form shows, as it was read (its row's ID and
    // every field); none while a new cheque is filled in. A save checks it
    // against the row as it stands, so a cheque another program changed or
    // deleted meanwhile is reported, never overwritten or added back.
    struct ChequeLido {
        qint64 id = 0;
        QVariantMap campos;
    };
    const std::optional<ChequeLido>& chequeLido() const { return lido_; }
    void defineChequeLido(std::optional<ChequeLido> lido) { lido_ = std::move(lido); }

    // The background: the account's picture, the blank cheque, or nothing.
    const QImage& fundo() const { return fundo_; }
    // Loads "fotosC/<conta>.bmp"; false (background untouched) when the file
    // is missing or unreadable.
    bool carregaFundoConta(const QString& conta);
    void limpaFundo();
    bool linhasCruzamento() const { return cruzado; }

    // The drop-down buttons: a click on the button and the choice of item i.
    void clicaManutencao();
    void escolheManutencao(int item);
    void escolheSelecciona(int item);
    void clicaImprimir();
    void escolheImprimir(int item);
    void clicaFichPosic(int i, bool premido);
    void clicaPreDatado(int i);
    void clicaCruza();
    void clicaProcuraDestino();
    // The form became the active window.
    void activada();
    // A new cheque with an amount typed, or the stored one shown with its
    // amount, payee or key changed, that no save has stored yet.
    bool porGravar() const;

    // shellui::FormCheque
    void defineLocalEmissao(const QString& local) override;
    void defineData(const QString& dataDdMmYyyy) override;
    void defineFirma(const QString& nomeEmpresa) override;
    void mostraUltimoCheque() override;

  signals:
    // The account handler ran for this code.
    void contaTratada(const QString& conta);

  protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    // Closing with a cheque not saved asks first; a failed save keeps it open.
    void closeEvent(QCloseEvent* e) override;

  private:
    void carrega();
    void ligaEventos();
    void mudouConta();
    void mudouQuantia(const QString& texto);
    void saiQuantia();
    void saiEmissao();
    void recusaQuantia(ErroQuantia erro);

  public:
    // Whether the amount box holds an amount a cheque can take; if not, the
    // message is shown and the box takes the focus with its text kept.
    bool quantiaAceite();

  private:
    void saiOrdem();
    void saiNumero();
    void saiConta();
    void saiPreDatado(int i);
    void preencheDoRegisto();
    void pedeImpressao();
    void preencheChequeImpressao();

    Ui::Talvex64 ui;
    std::unique_ptr<printing::FormularioCheque> paraImpressao;
    QImage fundo_;
    QString extensoTag;
    std::optional<ChequeLido> lido_;
    bool cruzado = false;
    bool colocado = false;
    // Set while the account box's own text change runs, so that the list
    // choice that caused it does not run the handler a second time.
    bool contaMudouAgora = false;
};

// The date text of the print request: "dd     mm    yyyy".
QString TextoDataImpressao(const QDate& data);
// Whether a text is an amount as the amount box reads it (LeQuantia).
bool EhNumero(const QString& texto);

} // namespace talvex::entry
