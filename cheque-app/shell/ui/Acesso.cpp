// The log-in form; see Acesso.h.
#include "Acesso.h"

#include "CodigoAcesso.h"
#include "EstadoAcesso.h"
#include "Instalacao.h"
#include "Mensagens.h"
#include "Relogio.h"
#include "UtilizadoresAcesso.h"

#include "db/DbError.h"

#include "talvex/runtime/AjudasCampo.h"
#include "talvex/runtime/Formatos.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QScreen>

namespace talvex::shellui {

std::function<QString(const QDate&)>& formatoDataSistema() {
    static std::function<QString(const QDate&)> f = [](const QDate& d) { return FormataData(d); };
    return f;
}

// Only the shape is tested, not the calendar: 99-99-2024 passes, while 1-2-2024 and 01/02/2024 do
// not.
bool dataNaFormaCurta(const QString& texto) {
    static const QRegularExpression forma(QStringLiteral("^[0-9]{2}-[0-9]{2}-[0-9]{4}$"));
    return forma.match(texto).hasMatch();
}

QString textoErroData() {
    return QStringLiteral("Erro na busca da data do sistema.\n\r"
                          "O windows está mal configurado na opção da data.\n\r"
                          "Para corrigir o erro:\n\r"
                          "- abra o Painel de controlo\n\r"
                          "- Definições regionais\n\r"
                          "- Separador Data\n\r"
                          "- Altere o estilo de data abreviada: dd-MM-aaaa\n\r"
                          "- e o separador da Data para '-'");
}

Acesso::Acesso(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    ui.setupUi(this);
    ui.DataEscolhida->setLocale(QLocale(QLocale::Portuguese, QLocale::Portugal));
    ui.DataEscolhida->setFirstDayOfWeek(Qt::Monday);
    ui.DataEscolhida->setHorizontalHeaderFormat(QCalendarWidget::ShortDayNames);
    ui.DataEscolhida->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    setFixedSize(sizeHint());
    // Pasting must not bring in what typing cannot.
    ui.Codigo->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]{0,6}")), ui.Codigo));
    ui.Codigo->installEventFilter(this);
    // Both fields need the filter for their focus colours; the check on keys applies to Codigo
    // alone.
    ui.Utilizador->installEventFilter(this);
    connect(ui.Comando_1, &QPushButton::clicked, this, &Acesso::continuar);
    connect(ui.Comando_0, &QPushButton::clicked, this, &Acesso::sair);
    carrega();
}

QStringList Acesso::utilizadores() const {
    QStringList r;
    for (int i = 0; i < ui.Utilizador->count(); ++i) r << ui.Utilizador->itemText(i);
    return r;
}

void Acesso::carrega() {
    if (const QScreen* ecra = QGuiApplication::primaryScreen()) {
        const QRect r = ecra->availableGeometry();
        move(r.x() + (r.width() - width()) / 2, r.y() + (r.height() - height()) / 2);
    }
    ui.DataEscolhida->setSelectedDate(Relogio::hoje());
    ui.Codigo->clear();
    ui.Utilizador->clear();
    codigos.clear();
    // The supervisor must be entry 0, because continuar treats that index apart and its code comes
    // from the installation, not from a user row.
    ui.Utilizador->addItem(NomeSupervisor);
    codigos << instalacao().hashCodigoSupervisor;
    try {
        for (const UtilizadorListado& u : LeUtilizadoresAcesso()) {
            ui.Utilizador->addItem(u.nome);
            codigos << u.codigo;
        }
    } catch (const db::DbError& e) {
        // The form opens with what it had filled; "Geral" stands only for an
        // empty list of users, not for one that could not be read.
        msgBox(QStringLiteral("Erro acesso main cod: ") + numeroErro(e.number()));
        return;
    }
    // More than one entry means that at least one user row was read, and the first of them is
    // preselected rather than the supervisor.
    if (ui.Utilizador->count() > 1) {
        ui.Utilizador->setCurrentIndex(1);
    } else {
        ui.Utilizador->addItem(NomeGeral);
        // The empty code keeps codigos as long as the list. Without it index 1 would fail the
        // range check in continuar and the button would do nothing.
        codigos << QString();
        ui.Utilizador->setCurrentIndex(1);
        PermissoesUtilizador = DireitosPredefinidos;
    }
}

void Acesso::continuar() {
    const int i = ui.Utilizador->currentIndex();
    // With no entry selected the index is -1, and the click is ignored without a message.
    if (i < 0 || i >= codigos.size()) return;
    const QString guardado = codigos.at(i);
    // A code an older database keeps in the clear is compared as the
    // numerals it is, once: the log-in then stores its hash.
    const bool emClaro = i > 0 && CodigoEmClaro(guardado);
    // A supervisor without a code in the settings never logs in.
    const bool certo = (i == 0 && guardado.trimmed().isEmpty()) ? false
                       : emClaro ? guardado.trimmed() == ui.Codigo->text()
                                 : confereCodigo(guardado, ui.Codigo->text());
    if (!certo) {
        msgBox(QStringLiteral("Password Inválida!"), Botoes::Ok, Icone::Informacao,
               QStringLiteral("Acesso ao Vantor"));
        return;
    }
    // The name and date are set before the remaining checks, so a refused attempt leaves them
    // filled until the next attempt overwrites them.
    NomeUtilizador = ui.Utilizador->itemText(i);
    DataTrabalho = ui.DataEscolhida->selectedDate();
    // The chosen date is written as the system would write it and then tested: 5 March 2024 has to
    // come out as 05-03-2024, and 05/03/2024 is refused.
    if (!dataNaFormaCurta(formatoDataSistema()(DataTrabalho))) {
        msgBox(textoErroData(), Botoes::Ok, Icone::Nenhum, QStringLiteral("Erro do Windows"));
        return;
    }
    try {
        if (emClaro) {
            const QString hash = cifraCodigo(ui.Codigo->text());
            // With no hash to store, the log-in still goes on and the stored code stays as it was.
            if (!hash.isEmpty()) {
                CifraCodigoGuardado(NomeUtilizador, guardado, hash);
                // If reading the permissions below fails, the form stays open, and the next
                // attempt must compare with the hash now in the database.
                codigos[i] = hash;
            }
        }
        // A user without stored permissions gets the predefined ones.
        PermissoesUtilizador = PermissoesGuardadas(NomeUtilizador).value_or(DireitosPredefinidos);
    } catch (const db::DbError& e) {
        msgBox(QStringLiteral("Erro Acesso: ") + numeroErro(e.number()));
        return;
    }
    accept();
}

void Acesso::sair() { done(QDialog::Rejected); }

void Acesso::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) return;
    QDialog::keyPressEvent(e);
}

bool Acesso::eventFilter(QObject* o, QEvent* e) {
    auto* campo = qobject_cast<QWidget*>(o);
    if (e->type() == QEvent::FocusIn) {
        FocoEntradaCor(campo);
        if (o == ui.Codigo) FocoEntrada(campo);
    } else if (e->type() == QEvent::FocusOut) {
        FocoSaida(campo);
    } else if (o == ui.Codigo && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        const QString t = k->text();
        // Backspace, Enter, Tab and Ctrl combinations give no text or a character below 32, and
        // Delete may give 127. They pass through, so editing and pasting still work, and the
        // validator limits what is pasted.
        const bool tecla = !t.isEmpty() && t.at(0).unicode() >= 32 && t.at(0).unicode() != 127;
        if (tecla && !(t.size() == 1 && t.at(0) >= QLatin1Char('0') && t.at(0) <= QLatin1Char('9'))) {
            bip();
            // Returning true stops the key here, after the beep.
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

} // namespace talvex::shellui
