// The settings form Configura ("Configurações Avançadas"): every field of
// the settings record on six tabs, the print layouts and the signature and
// stamp pictures. Opened from the Ficheiro menu as an ordinary window; it
// reads the settings file afresh when it opens. "&Gravar" stores the whole
// record and the pictures, the layout button "Gravar" stores the layout
// alone, "&Sair" closes without storing.
//
// Numeric boxes that hold no number, or one that does not fit its field,
// stop either save before anything is written. The signature password is
// shown only masked.
#pragma once

#include "talvex/runtime/Configuracao.h"
#include "talvex/runtime/DriverImpressora.h"
#include "ui_Configura.h"

#include <QDialog>
#include <QFont>
#include <QImage>
#include <QStringList>
#include <array>
#include <functional>
#include <optional>

class QButtonGroup;
class QLineEdit;
class QListWidgetItem;

namespace talvex::admin {

// The dialogs and the printer list the form uses (tests replace them).
struct ServicosConfigura {
    // The font dialog with both screen and printer fonts; nullopt on cancel.
    std::function<std::optional<QFont>(const QFont& actual)> fonte;
    // A file dialog to open a file: title and a filter "Descrição|*.a;*.b";
    // the full path, or nullopt on cancel.
    std::function<std::optional<QString>(const QString& titulo, const QString& filtro)> ficheiro;
    // Device names of the installed printers, in the system's order.
    std::function<QStringList()> impressoras;
    // Device name of the program's current printer.
    std::function<QString()> impressoraActual;
};
ServicosConfigura& servicosConfigura();
void repoeServicosConfigura();

class Configura : public QDialog {
    Q_OBJECT
  public:
    explicit Configura(QWidget* pai = nullptr);

    void ApresentaConfiguracoes();
    // The buttons and clicks.
    void grava();
    void fontes();
    void abrirTexto(int indice);
    void escolheLayout(const QString& ficheiro);
    void nova();
    void gravaLayout();
    void escolheImpressora(const QString& nome);
    void escolheFigura(int indice); // 1 signature, 2 stamp

    const QImage& assinatura() const { return assinatura_; }
    const QImage& carimbo() const { return carimbo_; }

    Ui::Configura ui;

  private:
    void carrega();
    void mostraLayout(const DriverImpressora& d);
    std::optional<DriverImpressora> leLayout();
    std::optional<Configuracao> leControlos();
    void mostraFigura(QLabel* caixa, const QImage& imagem);
    std::array<QLineEdit*, kPosicoesDriver> caixasPosicao() const;

    QButtonGroup* datado_ = nullptr;
    QImage assinatura_, carimbo_;
};

} // namespace talvex::admin
