// Defaults of a new installation and the preparation of a program folder.
//
// Called by the set-up tool. The default signature password comes from the
// installation file; no password value lives in the program.
#include "talvex/runtime/Instalacao.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSettings>

#include "FicheiroLocal.h"

namespace talvex {

std::optional<Instalacao> LeInstalacao(const QString& ficheiro, QString* erro) {
    QString caminho = ficheiro;
    if (caminho.isEmpty())
        caminho = QDir(QCoreApplication::applicationDirPath())
                      .filePath(QString::fromLatin1(kFicheiroInstalacao));
    if (!QFileInfo::exists(caminho)) {
        if (erro) *erro = QStringLiteral("Ficheiro de instalação %1 não encontrado.").arg(caminho);
        return std::nullopt;
    }
    QSettings ini(caminho, QSettings::IniFormat);
    const QString texto =
        ini.value(QStringLiteral("Assinatura/PasswordPadrao")).toString().trimmed();
    bool soAlgarismos = !texto.isEmpty() && texto.size() <= 9;
    for (QChar c : texto)
        soAlgarismos = soAlgarismos && c >= u'0' && c <= u'9';
    if (ini.status() != QSettings::NoError || !soAlgarismos) {
        if (erro)
            *erro = QStringLiteral(
                        "Ficheiro de instalação %1: Assinatura/PasswordPadrao deve ser um número.")
                        .arg(caminho);
        return std::nullopt;
    }
    Instalacao inst;
    inst.PasswordAssinaPadrao = texto.toInt();
    return inst;
}

Configuracao ConfiguracaoPadrao(std::int32_t passwordAssinaPadrao) {
    Configuracao c;
    c.impressora = QString::fromLatin1(kLayoutPadrao);
    c.TipoLetra = QStringLiteral("Arial");
    c.TamanhoLetra = 10;
    c.SimbValor = QStringLiteral("0");
    c.SimbExtenso = QStringLiteral("#");
    c.Modelo = 1;
    c.Datado = 0;
    c.DatadoTX = {0, 15, 30, 45, 60};
    c.PasswordAssina = passwordAssinaPadrao;
    c.DefImpressora = 1;
    c.Liga = 1;
    c.LancaAP = 1;
    c.LiquiDoc = 1;
    c.CaminhoNorvik64 = QStringLiteral("C:\\NORVIK\\");
    c.LocalEmissao = QStringLiteral("Lisboa");
    c.DiasVencimento = 5;
    c.Disposicao = 1;
    c.Orientacao = 1;
    return c;
}

DriverImpressora DriverImpressoraPadrao() {
    // A Portuguese cheque form, 175 x 80 mm (9922 x 4536 twips), its top
    // left corner at the origin: the amount box at the top right, the words
    // on the first of the two lines under it, the payee line, then the
    // place and the date side by side above the signature. Every value is
    // a multiple of 15, so the settings form shows whole numbers.
    DriverImpressora d;
    d.InicioH(0) = 0; // origin: the cheque's top left corner
    d.InicioV(0) = 0;
    d.InicioH(1) = 6450; // amount: fill at 11,4 cm, cents end at 16,6 cm
    d.InicioV(1) = 360;
    d.InicioH(2) = 4950; // place, centred on 8,7 cm
    d.InicioV(2) = 2610;
    d.InicioH(3) = 6900; // date, yyyy mm dd from 12,2 cm
    d.InicioV(3) = 2610;
    d.InicioH(4) = 1500; // payee, after "à ordem de"
    d.InicioV(4) = 1995;
    d.InicioH(5) = 1500; // words, after "Pague por este cheque"
    d.InicioV(5) = 1005;
    d.SaltoCheque() = 320 * 15;
    return d;
}

namespace {

// A file that holds nothing yet: missing, or left empty by a read.
bool semConteudo(const QString& caminho) {
    const QFileInfo info(caminho);
    return !info.exists() || (info.isFile() && info.size() == 0);
}

} // namespace

bool PreparaPastaPrograma(const QDir& pasta, const Instalacao& instalacao, QString* erro) {
    const QString cfg = detail::CaminhoNaPasta(pasta, QString::fromLatin1(kFicheiroConfiguracao));
    if (semConteudo(cfg) &&
        !GravaConfiguracao(ConfiguracaoPadrao(instalacao.PasswordAssinaPadrao), pasta, erro))
        return false;
    const QString drv = QString::fromLatin1(kLayoutPadrao) + QStringLiteral(".DRV");
    if (semConteudo(detail::CaminhoNaPasta(pasta, drv)) &&
        !GravaDriverImpressora(DriverImpressoraPadrao(), drv, pasta, erro))
        return false;
    return true;
}

} // namespace talvex
