// The user's messages for database and disk errors; see ErrosDados.h.
#include "database/ErrosDados.h"

#include "database/BaseDados.h"
#include "db/DbError.h"

#include <QDir>

namespace talvex {

namespace {

// Without a configured folder the process's current directory stands in. The path is made
// absolute, so a message names a folder the user can find even when the setting is relative.
QString pasta() {
    const QString p = Servicos().pasta.isEmpty() ? QDir::currentPath() : Servicos().pasta;
    return QDir::toNativeSeparators(QDir(p).absolutePath());
}

// The caller's `antes` must end in the verb, because " o programa e corra" follows it: the default
// gives "Feche o programa e corra...", and kSeRepetir gives "Se o erro se repetir, feche o
// programa...". The arg call binds to the literal alone, so a % in `antes` is left as it is.
QString verificaERepoe(const QString& antes = QStringLiteral("Feche")) {
    return antes + QStringLiteral(" o programa e corra  talvex64-setup --check \"%1\"  para "
                                  "verificar a base de dados; se houver problemas, reponha a "
                                  "última cópia de segurança.")
                       .arg(pasta());
}
const QString kSeRepetir = QStringLiteral("Se o erro se repetir, feche");

} // namespace

// The two halves have different shapes, because MensagemErroDados puts `causa` between ": " and a
// full stop. A cause therefore starts in lower case and has no final stop, while a remedy is made
// of whole sentences.
CausaErroDados CausaDoErro(int numero) {
    switch (numero) {
    case db::erro::DiskFull:
        return {QStringLiteral("o disco está cheio"),
                QStringLiteral("Liberte espaço no disco da pasta \"%1\" e tente de novo.")
                    .arg(pasta())};
    case db::erro::DiskIo:
        return {QStringLiteral("o disco não deixou escrever (pode estar cheio ou avariado)"),
                QStringLiteral("Verifique se o disco da pasta \"%1\" tem espaço livre e tente de "
                               "novo. ")
                        .arg(pasta()) +
                    verificaERepoe(kSeRepetir)};
    case db::erro::ReadOnly:
    case db::erro::CannotOpen:
    case db::erro::PermissionDenied:
    case db::erro::PathFileAccess:
        // Both values go in with one arg call, so a folder name that contains "%2" is not filled
        // in again.
        return {QStringLiteral("a pasta de trabalho ou a base de dados não deixa escrever (só de "
                               "leitura)"),
                QStringLiteral("Verifique as permissões da pasta \"%1\" e do ficheiro %2: o "
                               "utilizador tem de poder ler e escrever em ambos. Depois, tente de "
                               "novo.")
                    .arg(pasta(), NomeBaseDados)};
    case db::erro::Damaged:
        return {QStringLiteral("a base de dados %1 está danificada").arg(NomeBaseDados),
                verificaERepoe()};
    case db::erro::DatabaseNotFound:
    case db::erro::FileNotFound:
        return {QStringLiteral("a base de dados %1 não existe na pasta \"%2\"")
                    .arg(NomeBaseDados, pasta()),
                QStringLiteral("Confirme que o programa foi aberto na pasta de trabalho certa, ou "
                               "reponha a última cópia de segurança. Uma pasta nova prepara-se "
                               "com  talvex64-setup \"%1\".")
                    .arg(pasta())};
    // These numbers share the remedy of a lock, which is to wait and try again, with no advice to
    // check or restore the database.
    case db::erro::Locked:
    case 3046:
    case 3158:
    case 3186:
    case 3187:
    case 3188:
    case 3189:
    case 3218:
        return {QStringLiteral("outro utilizador está a usar os mesmos registos"),
                QStringLiteral("Aguarde uns segundos e tente de novo.")};
    case db::erro::Exclusive:
        return {QStringLiteral("outro programa tem a base de dados aberta só para si"),
                QStringLiteral("Feche esse programa e tente de novo.")};
    // A number not listed above still gets a cause and a remedy, so the message is never left with
    // a gap.
    default:
        return {QStringLiteral("a base de dados recusou a operação"),
                QStringLiteral("Tente de novo. ") + verificaERepoe(kSeRepetir)};
    }
}

// True for the numbers of the first two answers in CausaDoErro and its write-permission group.
// Damage, a missing file and locks give false.
bool ErroDeDisco(int numero) {
    switch (numero) {
    case db::erro::DiskFull:
    case db::erro::DiskIo:
    case db::erro::ReadOnly:
    case db::erro::CannotOpen:
    case db::erro::PermissionDenied:
    case db::erro::PathFileAccess:
        return true;
    default:
        return false;
    }
}

// `oQueFalhou` comes without final punctuation and `oQueFicou` with its own. Number 3024 gives
// "<failed>: a base de dados ... não existe na pasta ....", then a line with what remains, then
// the remedy and "(erro 3024)".
QString MensagemErroDados(int numero, const QString& oQueFalhou, const QString& oQueFicou) {
    const CausaErroDados c = CausaDoErro(numero);
    return oQueFalhou + QStringLiteral(": ") + c.causa + QStringLiteral(".\n") + oQueFicou + u'\n' +
           c.remedio + QStringLiteral(" (erro ") + QString::number(numero) + u')';
}

} // namespace talvex
