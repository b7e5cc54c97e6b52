// The real program under a private X server, driven by real input: a work
// folder prepared by talvex64-setup with one cheque, talvex64 started in it,
// the log-in typed, the cheque form's "Manutenção" arrow clicked, "Eliminar"
// chosen from its menu and the question answered with OK (Return on its
// default button); the cheque must then be gone from the database.
//
//   eliminar-com-ok TALVEX64 TALVEX64-SETUP   (DISPLAY set, QT_QPA_PLATFORM=xcb)
//
// The form is found on the screen by its background: the account's picture
// (fotosC/BCP.bmp) is one colour no other window has, so the picture's
// bounding box is the form and its controls are at their places in it.
#include "CodigoAcesso.h"

#include "db/Database.h"
#include "talvex/runtime/Configuracao.h"

#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>

#include <functional>
#include <optional>

namespace {

const QColor kCorFundo(255, 0, 255);
constexpr int kTwipsPorPixel = 15;

// Says why, and leaves the screen as it was beside the test for a look.
int falha(const QString& porque) {
    QTextStream(stderr) << "eliminar-com-ok: " << porque << Qt::endl;
    if (QScreen* s = QGuiApplication::primaryScreen())
        s->grabWindow(0).save(QStringLiteral("eliminar-com-ok-falhou.png"));
    return 1;
}

bool espera(const std::function<bool()>& pronto, int limite_ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < limite_ms) {
        if (pronto()) return true;
        QCoreApplication::processEvents();
        QThread::msleep(100);
    }
    return pronto();
}

// xdotool with its arguments; its standard output.
QString xdotool(const QStringList& args) {
    QProcess p;
    p.start(QStringLiteral("xdotool"), args);
    p.waitForFinished(20000);
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

// The first visible window whose title is exactly `titulo`.
QString janela(const QString& titulo) {
    return xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                    QStringLiteral("--name"),
                    QLatin1Char('^') + QRegularExpression::escape(titulo) + QLatin1Char('$')})
        .section(u'\n', 0, 0);
}

// A click at (x, y) of the window: without a window manager that is what
// makes it the active window, the one that takes the keys.
void clica(const QString& janela, int x, int y) {
    xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), janela, QString::number(x),
             QString::number(y), QStringLiteral("click"), QStringLiteral("1")});
    QThread::msleep(300);
}

// The rectangle of the picture's colour on the screen.
std::optional<QRect> formularioNoEcra() {
    const QImage ecra = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    QRect r;
    for (int y = 0; y < ecra.height(); y += 2)
        for (int x = 0; x < ecra.width(); x += 2)
            if (QColor(ecra.pixel(x, y)) == kCorFundo) r |= QRect(x, y, 1, 1);
    if (r.width() < 100 || r.height() < 100) return std::nullopt;
    return r;
}

int contaCheques(const QString& base) {
    talvex::db::OpenOptions o;
    o.read_only = true;
    return talvex::db::Database::open(base, o)
        .scalar(QStringLiteral("select count(*) from Tabela1"))
        .toInt();
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3)
        return falha(QStringLiteral("uso: eliminar-com-ok TALVEX64 TALVEX64-SETUP"));
    QTemporaryDir pasta;
    const QDir dir(pasta.path());
    if (QProcess::execute(args.at(2), {pasta.path(), QStringLiteral("Oficina Teste")}) != 0)
        return falha(QStringLiteral("talvex64-setup falhou"));
    const QString base = dir.filePath(QStringLiteral("talvex64.mdb"));
    {
        auto bd = talvex::db::Database::open(base);
        bd.execute(QStringLiteral("insert into clientes (Sigla, Nome) values ('BCP', 'Banco')"));
        bd.execute(QStringLiteral("insert into Tabela1 (Banco, ncheque, Date, quantia, Ordem, "
                                  "impresso) values ('BCP', '7', ?, '25.00', 'Rui', 0)"),
                   {QDate(2026, 12, 1)});
        bd.execute(
            QStringLiteral("insert into Tabelas (Tipo, \"Designação\", Valor, \"permissões\") "
                           "values (1, 'Ana', ?, '11111111')"),
            {talvex::shellui::cifraCodigo(QStringLiteral("2468"))});
    }
    talvex::Configuracao cfg;
    if (talvex::LeConfiguracao(cfg, dir) != talvex::LeituraConfiguracao::Lida)
        return falha(QStringLiteral("Talvex64.sys não se leu"));
    cfg.Carr_Cheques = 1; // the cheque form opens with the program, on the last cheque
    talvex::GravaConfiguracao(cfg, dir);
    dir.mkdir(QStringLiteral("fotosC"));
    QImage fundo(900, 600, QImage::Format_RGB32);
    fundo.fill(kCorFundo);
    fundo.save(dir.filePath(QStringLiteral("fotosC/BCP.bmp")), "BMP");

    QProcess programa;
    programa.setWorkingDirectory(pasta.path());
    programa.setProcessChannelMode(QProcess::ForwardedChannels);
    programa.start(args.at(1), {});
    if (!programa.waitForStarted()) return falha(QStringLiteral("talvex64 não arrancou"));
    auto termina = [&](int codigo) {
        programa.kill();
        programa.waitForFinished(10000);
        return codigo;
    };

    // The splash comes first under the same title and closes by itself.
    QString acesso;
    if (!espera([&] { return !(acesso = janela(QStringLiteral("Vantor 64"))).isEmpty(); }, 30000))
        return termina(falha(QStringLiteral("a janela de acesso não apareceu")));
    const QString primeira = acesso;
    espera(
        [&] {
            acesso = janela(QStringLiteral("Vantor 64"));
            return !acesso.isEmpty() && acesso != primeira;
        },
        8000);
    if (acesso.isEmpty()) acesso = primeira;
    clica(acesso, 570, 149); // the code box, right of the calendar
    xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("50"),
             QStringLiteral("2468")});
    xdotool({QStringLiteral("key"), QStringLiteral("Return")});

    std::optional<QRect> form;
    if (!espera([&] { return (form = formularioNoEcra()).has_value(); }, 30000))
        return termina(falha(QStringLiteral("o formulário dos cheques não apareceu")));
    QThread::msleep(500);
    form = formularioNoEcra();
    // The arrow of "Manutenção" (4050, 4365, 1575 x 525 twips): its right end.
    const QPoint seta = form->topLeft() + QPoint((4050 + 1575) / kTwipsPorPixel - 6,
                                                 (4365 + 525 / 2) / kTwipsPorPixel);
    xdotool({QStringLiteral("mousemove"), QString::number(seta.x()), QString::number(seta.y()),
             QStringLiteral("click"), QStringLiteral("1")});
    QThread::msleep(500);
    // Novo, Gravar, Eliminar.
    xdotool({QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("100"),
             QStringLiteral("Down"), QStringLiteral("Down"), QStringLiteral("Down"),
             QStringLiteral("Return")});

    QString pergunta;
    if (!espera([&] { return !(pergunta = janela(QStringLiteral("Mensagem de aviso"))).isEmpty(); },
                15000))
        return termina(falha(QStringLiteral("a pergunta \"Mensagem de aviso\" não apareceu")));
    clica(pergunta, 4, 4);
    xdotool({QStringLiteral("key"), QStringLiteral("Return")}); // OK, the default button

    const bool apagado = espera([&] { return contaCheques(base) == 0; }, 15000);
    termina(0);
    if (!apagado)
        return falha(QStringLiteral("OK não apagou o cheque: ainda há %1").arg(contaCheques(base)));
    QTextStream(stdout) << "o cheque foi apagado com OK" << Qt::endl;
    return 0;
}
