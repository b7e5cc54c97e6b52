// The settings form; see Configura.h.
#include "Configura.h"

#include "Base.h"
#include "Impressoras.h"
#include "Mensagens.h"
#include "database/BaseDados.h"
#include "db/DbError.h"
#include "talvex/runtime/AjudasCampo.h"
#include "talvex/runtime/Formatos.h"
#include "talvex/runtime/ImagensAssinatura.h"
#include "talvex/runtime/Instalacao.h"

#include <QButtonGroup>
#include <QDir>
#include <QFileDialog>
#include <QFontDialog>
#include <QPrinterInfo>
#include <functional>
#include <vector>

namespace talvex::admin {

namespace {

// Codes shown after the form's error messages.
constexpr int kErroElementoInexistente = 340; // a choice that names no option
constexpr int kErroFicheiro = 75;             // a settings or layout file that cannot be used
constexpr int kErroImagem = 481;              // not a picture

// Thrown while the record is being shown and caught at the end of ApresentaConfiguracoes, which
// prints the number.
struct ErroCampo {
    int codigo;
};

// "Descrição|*.a;*.b" as a file dialog's filter.
QString filtroQt(const QString& filtro) {
    // For example "Formato Rich Text ficheiros|*.rtf" becomes "Formato Rich Text ficheiros
    // (*.rtf)". A text without a bar is handed back unchanged.
    const qsizetype barra = filtro.indexOf(u'|');
    if (barra < 0) return filtro;
    QString padroes = filtro.mid(barra + 1);
    // Qt parts the patterns inside the parentheses by blanks, so "*.a;*.b" has to become "*.a
    // *.b".
    padroes.replace(u';', u' ');
    return filtro.left(barra) + QStringLiteral(" (") + padroes + u')';
}

// The form reaches its dialogs and the printer list through these functions, so a caller can put
// others in their place. In both dialogs a cancelled choice comes back as nullopt, which each
// caller treats in its own way.
ServicosConfigura padrao() {
    ServicosConfigura s;
    s.fonte = [](const QFont& actual) -> std::optional<QFont> {
        bool ok = false;
        const QFont f = QFontDialog::getFont(&ok, actual, QApplication::activeWindow());
        if (!ok) return std::nullopt;
        return f;
    };
    s.ficheiro = [](const QString& titulo, const QString& filtro) -> std::optional<QString> {
        const QString f =
            QFileDialog::getOpenFileName(QApplication::activeWindow(), titulo, QString(),
                                         filtroQt(filtro), nullptr, QFileDialog::ReadOnly);
        if (f.isEmpty()) return std::nullopt;
        return f;
    };
    s.impressoras = [] { return shellui::impressorasDisponiveis(); };
    // The printer chosen for the program comes first; the system's default stands in while none
    // has been chosen.
    s.impressoraActual = [] {
        const QString nome = shellui::impressoraPrograma();
        return nome.isEmpty() ? QPrinterInfo::defaultPrinterName() : nome;
    };
    return s;
}

// A stored text without the fill at its end (blanks, and the zero bytes a
// short file leaves).
QString semEnchimento(const QString& s) {
    // Walks back from the end, so blanks at the start or in the middle stay. A text made up of
    // fill alone comes out empty.
    qsizetype n = s.size();
    while (n > 0 && (s[n - 1] == u' ' || s[n - 1] == QChar(0)))
        --n;
    return s.left(n);
}

// Any value but zero ticks the button, while flag() gives back only 0 or 1: a stored 255 is shown
// ticked and becomes 1 at the next save.
void marca(QAbstractButton* b, std::uint8_t v) {
    b->setChecked(v != 0);
}
std::uint8_t flag(const QAbstractButton* b) {
    return b->isChecked() ? 1 : 0;
}

// Selects option `n` (1-based) of a group; a number outside it fails.
void escolheOpcao(std::initializer_list<QAbstractButton*> opcoes, int n) {
    // Checked before any button is touched, so a bad number leaves the earlier choice standing.
    // Zero is refused as well, since options count from 1.
    if (n < 1 || n > static_cast<int>(opcoes.size())) throw ErroCampo{kErroElementoInexistente};
    (*(opcoes.begin() + (n - 1)))->setChecked(true);
}

// The reverse of escolheOpcao: the 1-based place of the first checked button, or 0 when none is
// checked. The order of the list is what gives each button its stored number, so both calls for a
// group must name the buttons in the same order.
std::uint8_t opcaoEscolhida(std::initializer_list<const QAbstractButton*> opcoes) {
    std::uint8_t n = 1;
    for (const QAbstractButton* b : opcoes) {
        if (b->isChecked()) return n;
        ++n;
    }
    return 0;
}

} // namespace

// One set for the whole program, built at the first call. It is returned by reference, so a
// replaced function stays in force for every later use until repoeServicosConfigura() is called.
ServicosConfigura& servicosConfigura() {
    static ServicosConfigura s = padrao();
    return s;
}

void repoeServicosConfigura() {
    servicosConfigura() = padrao();
}

// Sets up the widgets, then the defaults and the connections, and loads the data last. carrega()
// overwrites some of the defaults set here, so it has to stay at the end.
Configura::Configura(QWidget* pai) : QDialog(pai) {
    ui.setupUi(this);
    // An entry of the account-type list never widens the form.
    ui.TipoConta->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    ui.TipoConta->setMinimumContentsLength(20);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMinimizeButtonHint);
    datado_ = new QButtonGroup(this);
    // The ids run from 1 to 5 because they are the values kept in Datado; the group's default ids
    // would not match the record.
    int n = 1;
    for (QPushButton* b : {ui.Datado_1, ui.Datado_2, ui.Datado_3, ui.Datado_4, ui.Datado_5})
        datado_->addButton(b, n++);
    datado_->setExclusive(true);

    // The default signature password of the installation, until the record says otherwise.
    if (const auto inst = LeInstalacao()) {
        // Must come before carrega(), which puts the record's own password in ui.PasswordAssina.
        // With no installation data the boxes keep what the form gave them.
        ui.PasswordAssina->setText(QString::number(inst->PasswordAssinaPadrao));
        ui.CPasswordAssina->setText(QString::number(inst->PasswordAssinaPadrao));
    }
    for (QLineEdit* campo : {ui.PasswordAssina, ui.CPasswordAssina})
        InstalaFiltroTeclas(campo, FiltroTeclas::Valor);
    // Position 12 is SaltoCheque, which is left out of the focus colours here just as nova()
    // leaves it out of the clearing.
    const auto caixas = caixasPosicao();
    for (std::size_t i = 0; i < caixas.size(); ++i)
        if (i != 12) InstalaCoresFoco(caixas[i], true);

    connect(ui.Bot_grava, &QPushButton::clicked, this, &Configura::grava);
    connect(ui.Bot_sair, &QPushButton::clicked, this, &QDialog::close);
    connect(ui.Fontes, &QPushButton::clicked, this, &Configura::fontes);
    connect(ui.AbrirTexto_0, &QPushButton::clicked, this, [this] { abrirTexto(0); });
    connect(ui.AbrirTexto_1, &QPushButton::clicked, this, [this] { abrirTexto(1); });
    connect(ui.File1, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* i) { escolheLayout(i->text()); });
    connect(ui.Nova, &QPushButton::clicked, this, &Configura::nova);
    connect(ui.Gravar, &QPushButton::clicked, this, &Configura::gravaLayout);
    connect(ui.Imp_especifica, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* i) { escolheImpressora(i->text()); });
    // FrameX follows Liga_2 as the user switches between the two options; ApresentaConfiguracoes
    // sets the same state when the record is shown.
    connect(ui.Liga_2, &QRadioButton::toggled, ui.FrameX, &QWidget::setEnabled);
    connect(ui.BotFigura1, &QPushButton::clicked, this, [this] { escolheFigura(1); });
    connect(ui.BotFigura2, &QPushButton::clicked, this, [this] { escolheFigura(2); });

    // QDir() is the program's working directory, the same place the settings, layouts and pictures
    // are read from and written to.
    ui.File1->addItems(QDir().entryList({QStringLiteral("*.DRV")}, QDir::Files, QDir::Name));
    carrega();
}

// The order here is the order of posicao_twips: 0 to 11 are the InicioH/InicioV pairs, 12 is
// SaltoCheque, and 13 to 24 are the CinicioH/CinicioV pairs. mostraLayout and leLayout match box
// and value by index alone, so moving an entry would change the meaning of stored layouts, and the
// places that test for 12 depend on it too.
std::array<QLineEdit*, kPosicoesDriver> Configura::caixasPosicao() const {
    return {ui.InicioH_0,  ui.InicioV_0,  ui.InicioH_1,   ui.InicioV_1,  ui.InicioH_2,
            ui.InicioV_2,  ui.InicioH_3,  ui.InicioV_3,   ui.InicioH_4,  ui.InicioV_4,
            ui.InicioH_5,  ui.InicioV_5,  ui.SaltoCheque, ui.CinicioH_0, ui.CinicioV_0,
            ui.CinicioH_1, ui.CinicioV_1, ui.CinicioH_2,  ui.CinicioV_2, ui.CinicioH_3,
            ui.CinicioV_3, ui.CinicioH_4, ui.CinicioV_4,  ui.CinicioH_5, ui.CinicioV_5};
}

// Fills the form in three stages: the lists, the settings record, then the layout that the record
// names. A database error ends the work before the record is shown; a missing or unreadable layout
// leaves the settings on screen and the position boxes as they were.
void Configura::carrega() {
    try {
        ui.Imp_especifica->addItems(servicosConfigura().impressoras());
        // A closed or empty table is passed over without a message. The warning below is for a
        // table that has rows when the list still holds no account type.
        if (RsTabelas.isOpen() && RsTabelas.recordCount() > 0) {
            RsTabelas.moveFirst();
            while (!RsTabelas.eof()) {
                // The table holds rows of several kinds, told apart by Tipo; those with 30 go into
                // this list, with Item kept as the entry's data.
                if (RsTabelas.value(QStringLiteral("Tipo")).toInt() == 30)
                    ui.TipoConta->addItem(RsTabelas.textOr(QStringLiteral("Designação")),
                                          RsTabelas.value(QStringLiteral("Item")));
                RsTabelas.moveNext();
            }
            if (ui.TipoConta->count() > 0)
                ui.TipoConta->setCurrentIndex(0);
            else
                shellui::msgBox(QStringLiteral("Tabela de (Tipo Conta) vazia."));
        }
    } catch (const db::DbError& e) {
        shellui::msgBox(QStringLiteral("Erro(Load) configurações Nº ") +
                        shellui::numeroErro(e.number()));
        return;
    }
    ApresentaConfiguracoes();
    // The name comes from the record that the call above has just read, so the two cannot change
    // places.
    const QString nome = Aparado(ConfiguracaoPrograma().impressora);
    if (nome.isEmpty()) {
        shellui::msgBox(QStringLiteral("Nenhum driver de configuração da impressora instalado"));
        return;
    }
    QString erro;
    const auto ficheiro = NomeFicheiroDriver(nome, &erro);
    // The layout is read straight into the program's shared driver, not into a copy. The || keeps
    // the read from running without a file name.
    if (!ficheiro || LeDriverImpressora(DriverImpressoraPrograma(), *ficheiro, QDir(), &erro) ==
                         LeituraDriver::Erro) {
        shellui::msgBox(QStringLiteral("Erro(Load) configurações Nº ") +
                        shellui::numeroErro(kErroFicheiro));
        return;
    }
    mostraLayout(DriverImpressoraPrograma());
}

// Reads the record into the program's shared settings and copies it to the controls step by step.
// The first failure throws, which skips the remaining steps and both pictures, and ends in one
// message with the code. The shared settings keep what was read even if showing them stops
// halfway.
void Configura::ApresentaConfiguracoes() {
    Configuracao& cfg = ConfiguracaoPrograma();
    try {
        // Only Erro stops here; any other outcome goes on to show what cfg then holds.
        if (LeConfiguracao(cfg, QDir()) == LeituraConfiguracao::Erro)
            throw ErroCampo{kErroFicheiro};
        // In the record's order; a failure leaves the later controls as they were.
        const std::vector<std::function<void()>> passos = {
            [&] { ui.impressora->setText(semEnchimento(cfg.impressora)); },
            [&] { ui.TipoLetra->setText(semEnchimento(cfg.TipoLetra)); },
            [&] { ui.TamanhoLetra->setText(QString::number(cfg.TamanhoLetra)); },
            [&] { marca(ui.AjusteAuto, cfg.AjusteAuto); },
            [&] { marca(ui.AjusteWordrap, cfg.AjusteWordrap); },
            [&] { ui.SimbValor->setText(semEnchimento(cfg.SimbValor)); },
            [&] { ui.SimbExtenso->setText(semEnchimento(cfg.SimbExtenso)); },
            [&] {
                // A stored Modelo of 3, say, throws 340 here: the fields above are already shown,
                // while ComAVPaga and all that follows keep their former state.
                escolheOpcao({ui.Modelo_1, ui.Modelo_2}, cfg.Modelo);
            },
            [&] { marca(ui.ComAVPaga, cfg.ComAVPaga); },
            [&] { marca(ui.CruzarCheque, cfg.CruzarCheque); },
            [&] { marca(ui.SaltoPagina, cfg.SaltoPagina); },
            [&] { marca(ui.Imp_Duplicado, cfg.Imp_Duplicado); },
            [&] { marca(ui.Imp_Lomba, cfg.Imp_Lomba); },
            [&] { ui.Tamanho_Lomba->setText(QString::number(cfg.Tamanho_Lomba)); },
            [&] {
                // Zero is allowed, unlike in escolheOpcao, and means that none of the five buttons
                // is down.
                if (cfg.Datado > 5) throw ErroCampo{kErroElementoInexistente};
                // An exclusive group will not let its checked button be released, so with Datado
                // at 0 the old choice would stay down. The rule is lifted while the buttons are
                // set and put back straight after.
                datado_->setExclusive(false);
                for (QAbstractButton* b : datado_->buttons())
                    b->setChecked(datado_->id(b) == cfg.Datado);
                datado_->setExclusive(true);
            },
            [&] {
                // The boxes are numbered from 1 and DatadoTX from 0, so DatadoTX[0] belongs to
                // DatadoTX_1.
                QLineEdit* dias[] = {ui.DatadoTX_1, ui.DatadoTX_2, ui.DatadoTX_3, ui.DatadoTX_4,
                                     ui.DatadoTX_5};
                for (std::size_t i = 0; i < 5; ++i)
                    dias[i]->setText(QString::number(cfg.DatadoTX[i]));
            },
            [&] { marca(ui.ImprimirAssina, cfg.ImprimirAssina); },
            [&] { marca(ui.PedirPassAssina, cfg.PedirPassAssina); },
            [&] { ui.PasswordAssina->setText(QString::number(cfg.PasswordAssina)); },
            [&] { marca(ui.ImprimirCarimbo, cfg.ImprimirCarimbo); },
            [&] { marca(ui.ImprimirCarimboAV, cfg.ImprimirCarimboAV); },
            [&] {
                escolheOpcao({ui.DefImpressora_1, ui.DefImpressora_2}, cfg.DefImpressora);
            },
            [&] { ui.Imp_Predefenida->setText(servicosConfigura().impressoraActual()); },
            [&] { ui.ImpressoraSelect->setText(semEnchimento(cfg.DeviceName)); },
            [&] {
                // toggled is not sent when Liga_2 already has the wanted state, so FrameX is set
                // directly on the next line as well.
                escolheOpcao({ui.Liga_1, ui.Liga_2}, cfg.Liga);
                ui.FrameX->setEnabled(ui.Liga_2->isChecked());
            },
            [&] { marca(ui.LancaAP, cfg.LancaAP); },
            [&] { marca(ui.LancaCH, cfg.LancaCH); },
            [&] { marca(ui.LiquiDoc, cfg.LiquiDoc); },
            [&] { ui.CaminhoNorvik64->setText(semEnchimento(cfg.CaminhoNorvik64)); },
            [&] { ui.LocalEmissao->setText(semEnchimento(cfg.LocalEmissao)); },
            [&] { ui.NomeCartaCheque->setText(semEnchimento(cfg.NomeCartaCheque)); },
            [&] { ui.NomeAvisoPaga->setText(semEnchimento(cfg.NomeAvisoPaga)); },
            [&] { marca(ui.Sintetizador, cfg.Sintetizador); },
            [&] { marca(ui.Diario, cfg.Diario); },
            [&] { marca(ui.BoasVindas, cfg.BoasVindas); },
            [&] { marca(ui.ContasNegativas, cfg.ContasNegativas); },
            [&] { marca(ui.SaldoContasTipo, cfg.SaldoContasTipo); },
            [&] { ui.TipoConta->setEditText(semEnchimento(cfg.TipoConta)); },
            [&] { marca(ui.DescreveCheque, cfg.DescreveCheque); },
            [&] { marca(ui.SaldoFinal, cfg.SaldoFinal); },
            [&] { marca(ui.AvPreDatados, cfg.AvPreDatados); },
            [&] { marca(ui.VencimentoCheques, cfg.VencimentoCheques); },
            [&] { ui.DiasVencimento->setText(QString::number(cfg.DiasVencimento)); },
            [&] { marca(ui.Carr_Cheques, cfg.Carr_Cheques); },
            [&] { marca(ui.Carr_Movimentos, cfg.Carr_Movimentos); },
            [&] { marca(ui.Carr_Contas, cfg.Carr_Contas); },
            [&] { marca(ui.Carr_saldos, cfg.Carr_saldos); },
            [&] { marca(ui.PreDatados, cfg.PreDatados); },
            [&] { marca(ui.Carr_Diario, cfg.Carr_Diario); },
            [&] {
                // Valid values are 1 to 4; the order of the buttons decides which one each number
                // selects.
                escolheOpcao({ui.Disposicao_1, ui.Disposicao_2, ui.Disposicao_3, ui.Disposicao_4},
                             cfg.Disposicao);
            },
            [&] { marca(ui.GravarCheque, cfg.GravarCheque); },
            [&] { marca(ui.GravarCC, cfg.GravarCC); },
            [&] {
                escolheOpcao({ui.Orientacao_1, ui.Orientacao_2}, cfg.Orientacao);
            },
        };
        // The steps run here, not where they are listed, and a throw from one leaves the loop at
        // once.
        for (const auto& passo : passos)
            passo();
        QString erro;
        bool ausente = false;
        assinatura_ = LeFigura(Figura::Assinatura, QDir(), &erro, &ausente);
        // A null image has two meanings, told apart by ausente: no picture kept, which merely
        // empties the label, or a picture that could not be read, which is error 481.
        if (assinatura_.isNull() && !ausente) throw ErroCampo{kErroImagem};
        mostraFigura(ui.Assinatura, assinatura_);
        carimbo_ = LeFigura(Figura::Carimbo, QDir(), &erro, &ausente);
        if (carimbo_.isNull() && !ausente) throw ErroCampo{kErroImagem};
        mostraFigura(ui.Carimbo, carimbo_);
    } catch (const ErroCampo& e) {
        shellui::msgBox(QStringLiteral("Erro 'ApresentaConfigurações' Código: ") +
                        shellui::numeroErro(e.codigo));
    }
}

void Configura::mostraFigura(QLabel* caixa, const QImage& imagem) {
    // Clearing matters when a picture was shown before: without it the label would go on showing a
    // removed one.
    if (imagem.isNull())
        caixa->clear();
    else
        caixa->setPixmap(QPixmap::fromImage(imagem));
}

// Writes the given layout into the boxes and touches nothing else; SaltoCheque, at 12, has a text
// form of its own.
void Configura::mostraLayout(const DriverImpressora& d) {
    const auto caixas = caixasPosicao();
    for (std::size_t i = 0; i < caixas.size(); ++i)
        caixas[i]->setText(i == 12 ? TextoSaltoCheque(d.posicao_twips[i])
                                   : TextoPosicao(d.posicao_twips[i]));
}

namespace {

// A number box that cannot be stored: say which and put the focus there.
void recusa(QLineEdit* caixa, const QString& nome) {
    shellui::msgBox(QStringLiteral("O valor \"") + caixa->text() + QStringLiteral("\" da caixa ") +
                        nome + QStringLiteral(" não é um número válido."),
                    Botoes::Ok, Icone::Exclamacao);
    caixa->setFocus();
}

} // namespace

// Collects the boxes in a local layout, so a refused box leaves the program's driver untouched.
// The first box that does not convert ends the reading, with a message and the focus on it; later
// ones are not looked at.
std::optional<DriverImpressora> Configura::leLayout() {
    DriverImpressora d;
    const auto caixas = caixasPosicao();
    for (std::size_t i = 0; i < caixas.size(); ++i) {
        const auto v = PosicaoDoTexto(caixas[i]->text());
        if (!v) {
            recusa(caixas[i], QStringLiteral("de posição"));
            return std::nullopt;
        }
        d.posicao_twips[i] = *v;
    }
    return d;
}

// Builds a new record from the controls without changing the shared one, and gives nullopt at the
// first number it has to refuse. By then the user has had the message, so grava() simply returns.
std::optional<Configuracao> Configura::leControlos() {
    Configuracao c = ConfiguracaoPrograma(); // the reserved bytes stay as read
    // Refuses both a text that is not a number and a number that does not convert to 16 bits, with
    // the same message naming the box.
    auto inteiro16 = [](QLineEdit* caixa, const QString& nome) -> std::optional<std::int16_t> {
        const auto n = LeNumeroRegional(caixa->text());
        const auto v = n ? ArredondaInteiro16(*n) : std::nullopt;
        if (!v) recusa(caixa, nome);
        return v;
    };
    c.impressora = ui.impressora->text();
    c.TipoLetra = ui.TipoLetra->text();
    const auto n = LeNumeroRegional(ui.TamanhoLetra->text());
    const auto tamanho = n ? ArredondaInteiro16(*n) : std::nullopt;
    // A font size that cannot be read is stored as 0 and does not stop the save, unlike the boxes
    // that go through inteiro16.
    c.TamanhoLetra = tamanho.value_or(0);
    c.AjusteAuto = flag(ui.AjusteAuto);
    c.AjusteWordrap = flag(ui.AjusteWordrap);
    // One character is kept: "**" is stored as "*", and an empty box stays empty.
    c.SimbValor = ui.SimbValor->text().left(1);
    c.SimbExtenso = ui.SimbExtenso->text().left(1);
    c.Modelo = opcaoEscolhida({ui.Modelo_1, ui.Modelo_2});
    c.ComAVPaga = flag(ui.ComAVPaga);
    c.CruzarCheque = flag(ui.CruzarCheque);
    c.SaltoPagina = flag(ui.SaltoPagina);
    c.Imp_Duplicado = flag(ui.Imp_Duplicado);
    c.Imp_Lomba = flag(ui.Imp_Lomba);
    const auto lomba = inteiro16(ui.Tamanho_Lomba, QStringLiteral("Tamanho da Lomba"));
    if (!lomba) return std::nullopt;
    c.Tamanho_Lomba = *lomba;
    // checkedId() is -1 when no button is down; it is raised to 0, the value
    // ApresentaConfiguracoes shows as no choice. Cast as it is, -1 would become 255.
    c.Datado = static_cast<std::uint8_t>(std::max(0, datado_->checkedId()));
    QLineEdit* dias[] = {ui.DatadoTX_1, ui.DatadoTX_2, ui.DatadoTX_3, ui.DatadoTX_4, ui.DatadoTX_5};
    for (std::size_t i = 0; i < 5; ++i) {
        // The message counts from 1 like the boxes: a bad text in DatadoTX_3, where i is 2, is
        // reported as "Pré-datado 3".
        const auto v = inteiro16(dias[i], QStringLiteral("Pré-datado ") + QString::number(i + 1));
        if (!v) return std::nullopt;
        c.DatadoTX[i] = *v;
    }
    c.ImprimirAssina = flag(ui.ImprimirAssina);
    c.PedirPassAssina = flag(ui.PedirPassAssina);
    const auto p = LeNumeroRegional(ui.PasswordAssina->text());
    // Converted to 32 bits, not 16 like the other numbers, so passwords above 32767 can be kept.
    const auto password = p ? ArredondaInteiro32(*p) : std::nullopt;
    if (!password) {
        // The password itself is never repeated in the message.
        shellui::msgBox(QStringLiteral("A Password da assinatura não é um número válido."),
                        Botoes::Ok, Icone::Exclamacao);
        ui.PasswordAssina->setFocus();
        return std::nullopt;
    }
    c.PasswordAssina = *password;
    c.ImprimirCarimbo = flag(ui.ImprimirCarimbo);
    c.ImprimirCarimboAV = flag(ui.ImprimirCarimboAV);
    c.DefImpressora = opcaoEscolhida({ui.DefImpressora_1, ui.DefImpressora_2});
    c.DeviceName = ui.ImpressoraSelect->text();
    c.Liga = opcaoEscolhida({ui.Liga_1, ui.Liga_2});
    c.LancaAP = flag(ui.LancaAP);
    c.LancaCH = flag(ui.LancaCH);
    c.LiquiDoc = flag(ui.LiquiDoc);
    c.CaminhoNorvik64 = ui.CaminhoNorvik64->text();
    c.LocalEmissao = ui.LocalEmissao->text();
    c.NomeCartaCheque = ui.NomeCartaCheque->text();
    c.NomeAvisoPaga = ui.NomeAvisoPaga->text();
    c.Sintetizador = flag(ui.Sintetizador);
    c.Diario = flag(ui.Diario);
    c.BoasVindas = flag(ui.BoasVindas);
    c.ContasNegativas = flag(ui.ContasNegativas);
    c.SaldoContasTipo = flag(ui.SaldoContasTipo);
    c.TipoConta = ui.TipoConta->currentText();
    c.DescreveCheque = flag(ui.DescreveCheque);
    c.SaldoFinal = flag(ui.SaldoFinal);
    c.AvPreDatados = flag(ui.AvPreDatados);
    c.VencimentoCheques = flag(ui.VencimentoCheques);
    // The text goes through ValorInicial, not LeNumeroRegional, so there is no separate test for a
    // text that is not a number; the refusal here depends on the conversion to 16 bits.
    const auto vencimento = ArredondaInteiro16(ValorInicial(ui.DiasVencimento->text()));
    if (!vencimento) {
        recusa(ui.DiasVencimento, QStringLiteral("dias antes da cobrança"));
        return std::nullopt;
    }
    c.DiasVencimento = *vencimento;
    c.Carr_Cheques = flag(ui.Carr_Cheques);
    c.Carr_Movimentos = flag(ui.Carr_Movimentos);
    c.Carr_Contas = flag(ui.Carr_Contas);
    c.Carr_saldos = flag(ui.Carr_saldos);
    c.PreDatados = flag(ui.PreDatados);
    c.Carr_Diario = flag(ui.Carr_Diario);
    c.Disposicao =
        opcaoEscolhida({ui.Disposicao_1, ui.Disposicao_2, ui.Disposicao_3, ui.Disposicao_4});
    c.GravarCheque = flag(ui.GravarCheque);
    c.GravarCC = flag(ui.GravarCC);
    c.Orientacao = opcaoEscolhida({ui.Orientacao_1, ui.Orientacao_2});
    return c;
}

// Saves in a fixed order: controls, shared record, settings file, printer, pictures. Nothing
// changes if a control is refused. If the settings file cannot be written, the program already
// works with the new record, but the printer and the pictures are not dealt with.
void Configura::grava() {
    const auto cfg = leControlos();
    if (!cfg) return;
    ConfiguracaoPrograma() = *cfg;
    QString erro;
    if (!GravaConfiguracao(*cfg, QDir(), &erro)) {
        shellui::msgBox(erro, Botoes::Ok, Icone::Critico);
        return;
    }
    // Value 2 is the DefImpressora_2 option. The printer is looked up from DeviceName in the
    // present list, and an empty answer leaves the program's printer as it was.
    if (cfg->DefImpressora == 2) {
        const QString nome =
            shellui::escolheImpressora(cfg->DeviceName, servicosConfigura().impressoras());
        if (!nome.isEmpty()) shellui::impressoraPrograma() = nome;
    }
    // The || stops at the first failure: if the signature cannot be written the stamp is not
    // tried, and erro holds the reason for the one that failed.
    if (!GravaFigura(Figura::Assinatura, assinatura_, QDir(), &erro) ||
        !GravaFigura(Figura::Carimbo, carimbo_, QDir(), &erro))
        shellui::msgBox(erro, Botoes::Ok, Icone::Critico);
}

void Configura::fontes() {
    QFont actual(ui.TipoLetra->text());
    // A point size must be above zero, so an empty, unreadable or zero size leaves the font at its
    // default size when the dialog opens.
    if (const auto t = LeNumeroRegional(ui.TamanhoLetra->text()); t && *t > 0)
        actual.setPointSizeF(*t);
    const auto f = servicosConfigura().fonte(actual);
    // Cancelling keeps both the family and the size in the boxes.
    if (!f) return;
    ui.TipoLetra->setText(f->family());
    // The size is shown as chosen, fractions included; it is rounded to a whole number when
    // leControlos reads it for saving.
    ui.TamanhoLetra->setText(TextoNumero(f->pointSizeF()));
}

// Index 0 fills NomeAvisoPaga and any other NomeCartaCheque. Just the path is put in the box, and
// it reaches the record when grava() runs.
void Configura::abrirTexto(int indice) {
    const auto f = servicosConfigura().ficheiro(
        QString(), QStringLiteral("Formato Rich Text ficheiros|*.rtf"));
    if (!f) return;
    (indice == 0 ? ui.NomeAvisoPaga : ui.NomeCartaCheque)->setText(*f);
}

// Loads the layout picked in the list into the shared driver and shows it. The name is checked
// first, and the || keeps a refused one from being opened.
void Configura::escolheLayout(const QString& ficheiro) {
    QString erro;
    if (!NomeFicheiroSeguro(ficheiro, &erro) ||
        LeDriverImpressora(DriverImpressoraPrograma(), ficheiro, QDir(), &erro) ==
            LeituraDriver::Erro) {
        shellui::msgBox(erro, Botoes::Ok, Icone::Exclamacao);
        return;
    }
    mostraLayout(DriverImpressoraPrograma());
    // Drops the four characters of ".DRV", as the list holds only files with that ending: "A4.DRV"
    // gives "A4". gravaLayout passes this text to NomeFicheiroDriver to get the file name.
    ui.impressora->setText(ficheiro.left(ficheiro.size() - 4));
}

// Changes the boxes alone: the program's driver keeps its positions until gravaLayout runs.
// SaltoCheque, at 12, keeps its value.
void Configura::nova() {
    const auto caixas = caixasPosicao();
    for (std::size_t i = 0; i < caixas.size(); ++i)
        if (i != 12) caixas[i]->setText(QStringLiteral("0"));
    // Otherwise the new layout would be saved under the name of the one shown before.
    ui.impressora->clear();
    ui.InicioH_0->setFocus();
}

// Saves the positions alone; the other settings are left to grava(). The boxes and the name are
// both checked before the shared driver is replaced.
void Configura::gravaLayout() {
    const auto d = leLayout();
    if (!d) return;
    QString erro;
    const auto ficheiro = NomeFicheiroDriver(ui.impressora->text(), &erro);
    if (!ficheiro) {
        shellui::msgBox(erro, Botoes::Ok, Icone::Exclamacao);
        return;
    }
    // Replaced before the file is written, so after a failed write the program still uses the new
    // positions.
    DriverImpressoraPrograma() = *d;
    if (!GravaDriverImpressora(*d, *ficheiro, QDir(), &erro))
        shellui::msgBox(erro, Botoes::Ok, Icone::Critico);
}

// Fills the box only; the name goes into DeviceName, and can become the program's printer, when
// grava() runs.
void Configura::escolheImpressora(const QString& nome) {
    ui.ImpressoraSelect->setText(nome);
}

// Index 1 stands for the signature and any other for the stamp. The change stays in this form's
// memory and label until grava() writes both pictures.
void Configura::escolheFigura(int indice) {
    const bool assinatura = indice == 1;
    const auto f = servicosConfigura().ficheiro(
        assinatura ? QStringLiteral("Carregar a assinatura") : QStringLiteral("Carregar o Carimbo"),
        assinatura ? QStringLiteral("Imagens da assinatura (*.bmp;*.jpg;*.gif)|*.bmp;*.jpg;*gif")
                   : QStringLiteral("Imagens de carimbos (*.bmp;*.jpg;*.gif)|*.bmp;*.jpg;*gif"));
    // Binding the image and its label together here lets the rest of the method serve both
    // pictures without mixing them.
    QImage& imagem = assinatura ? assinatura_ : carimbo_;
    QLabel* caixa = assinatura ? ui.Assinatura : ui.Carimbo;
    // Cancelling the dialog removes the current picture, unlike fontes() and abrirTexto(), where
    // it changes nothing.
    if (!f) {
        imagem = QImage();
        mostraFigura(caixa, imagem);
        return;
    }
    QString erro;
    const QImage nova = CarregaImagem(*f, &erro);
    // A file that is not a picture leaves the former image in place, because imagem is assigned
    // only after this test.
    if (nova.isNull()) {
        shellui::msgBox((assinatura ? QStringLiteral("Erro ao abrir a imagem, código: ")
                                    : QStringLiteral("Erro ao abrir a imagem(carimbo), código: ")) +
                        shellui::numeroErro(kErroImagem));
        return;
    }
    imagem = nova;
    mostraFigura(caixa, imagem);
}

} // namespace talvex::admin
