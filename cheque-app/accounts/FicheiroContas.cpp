// The file of accounts; see FicheiroContas.h.
#include "FicheiroContas.h"

#include "database/BaseDados.h"
#include "db/FileNames.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace talvex::accounts {

namespace {

const QString kSelectClientes = QStringLiteral("Select * from clientes");
// Save, delete and search all find an account by this one criterion. The value is bound to the
// placeholder, so a quote in it needs no escaping.
const QString kCriterioSigla = QStringLiteral("sigla = ?");


// A text that, empty, leaves the field as it stands and the box one blank.
void gravaSeNaoVazio(db::Recordset& rs, const char* campo, QString& texto) {
    // The blank goes back through the reference, so the caller's DadosConta changes too: a second
    // save with the same struct finds " " instead of an empty text and writes it to the field.
    if (texto.isEmpty())
        texto = QStringLiteral(" ");
    else
        rs.setValue(QString::fromUtf8(campo), texto);
}

// The stored form of contacto, internet and email ends in one blank; a text
// shown from the file already carries it, so saving it again does not add
// another one.
QString comBrancoFinal(const QString& texto) {
    // An empty text becomes one blank; "abc" becomes "abc ", and "abc " stays as it is.
    return texto.endsWith(u' ') ? texto : texto + u' ';
}

} // namespace

// Replaces the shared RsClientes, so the record a caller stood on is lost and has to be found
// again before LeConta.
void reabreClientes() {
    RsClientes.close();
    RsClientes = BaseDados.snapshot(kSelectClientes);
}

// Reads the record RsClientes stands on and does not move it, so the caller positions it first,
// for instance with a ProcuraSigla that returned true.
DadosConta LeConta(const QDate& dataTrabalho) {
    auto t = [](const char* campo) { return RsClientes.textOr(QString::fromUtf8(campo)); };
    auto d = [&](const char* campo) {
        const QVariant v = RsClientes.value(QString::fromUtf8(campo));
        // A missing or invalid date becomes the working date, so dtInicio and dtFim are filled
        // even for an account stored without them.
        return v.isValid() && v.toDate().isValid() ? v.toDate() : dataTrabalho;
    };
    DadosConta c;
    c.sigla = t("Sigla");
    c.nome = t("Nome");
    c.conta = t("Conta");
    c.morada = t("morada");
    c.localidade = t("localidade");
    c.cpostal = t("Cpostal");
    c.telefone = t("Telefone");
    c.telefax = t("Telefax");
    c.movel = t("Móvel");
    c.contacto = t("Contacto");
    c.internet = t("Internet");
    c.email = t("Email");
    c.tipoConta = t("TipoConta");
    c.chave = t("Chave");
    c.tipoDeposito = t("TipoDeposito");
    c.nmeses = t("periodomeses");
    c.dtInicio = d("DTinicio");
    c.dtFim = d("DTfim");
    c.txLiquida = t("juroliquido");
    c.periocidade = t("Periocidade");
    c.contaCreditar = t("Contacreditar");
    return c;
}

// A text of blanks only counts as missing here, unlike in gravaSeNaoVazio, which tests for a truly
// empty one.
void CompletaParametros(DadosConta& d) {
    if (d.nmeses.trimmed().isEmpty()) d.nmeses = QStringLiteral("0");
    if (d.txLiquida.trimmed().isEmpty()) d.txLiquida = QStringLiteral("0.00");
    if (d.periocidade.trimmed().isEmpty()) d.periocidade = QStringLiteral("0");
}

// Adds the account or changes the one with the same sigla. confirmaAlteracao is asked only when
// the sigla exists, so it must be callable. Both returns leave RsClientes as a new snapshot, not
// placed on the account just handled.
Gravacao GravaConta(DadosConta& d, const std::function<bool()>& confirmaAlteracao) {
    CompletaParametros(d);
    RsClientes.close();
    RsClientes = BaseDados.dynaset(kSelectClientes);
    RsClientes.findFirst(kCriterioSigla, {d.sigla});
    if (RsClientes.noMatch()) {
        RsClientes.addNew();
    } else {
        // A refusal comes before edit(), so nothing is written, but d already carries the defaults
        // from CompletaParametros.
        if (!confirmaAlteracao()) {
            reabreClientes();
            return Gravacao::Cancelada;
        }
        RsClientes.edit();
    }
    db::Recordset& rs = RsClientes;
    rs.setValue(QStringLiteral("Sigla"), d.sigla);
    rs.setValue(QStringLiteral("Nome"), d.nome);
    rs.setValue(QStringLiteral("Conta"), d.conta.isEmpty() ? QStringLiteral("0") : d.conta);
    rs.setValue(QStringLiteral("morada"), d.morada);
    gravaSeNaoVazio(rs, "localidade", d.localidade);
    rs.setValue(QStringLiteral("Cpostal"), d.cpostal);
    gravaSeNaoVazio(rs, "Telefone", d.telefone);
    gravaSeNaoVazio(rs, "Telefax", d.telefax);
    gravaSeNaoVazio(rs, "Móvel", d.movel);
    rs.setValue(QStringLiteral("Contacto"), comBrancoFinal(d.contacto));
    rs.setValue(QStringLiteral("Internet"), comBrancoFinal(d.internet));
    rs.setValue(QStringLiteral("Email"), comBrancoFinal(d.email));
    rs.setValue(QStringLiteral("TipoConta"), d.tipoConta);
    rs.setValue(QStringLiteral("Chave"), d.chave);
    rs.setValue(QStringLiteral("TipoDeposito"), d.tipoDeposito);
    rs.setValue(QStringLiteral("periodomeses"), d.nmeses);
    rs.setValue(QStringLiteral("DTinicio"), d.dtInicio);
    rs.setValue(QStringLiteral("DTfim"), d.dtFim);
    rs.setValue(QStringLiteral("juroliquido"), d.txLiquida);
    rs.setValue(QStringLiteral("Periocidade"), d.periocidade);
    rs.setValue(QStringLiteral("Contacreditar"), d.contaCreditar);
    rs.update();
    reabreClientes();
    return Gravacao::Gravada;
}

bool EliminaConta(const QString& sigla) {
    RsClientes.close();
    RsClientes = BaseDados.dynaset(kSelectClientes);
    RsClientes.findFirst(kCriterioSigla, {sigla});
    // Taken before the reopening below, which replaces the recordset that noMatch() refers to.
    const bool apagou = !RsClientes.noMatch();
    if (apagou) RsClientes.remove();
    reabreClientes();
    if (RsClientes.recordCount() > 0) {
        // Leaves RsClientes on the second account, or on the only one left: with three accounts
        // moveNext() stops on the second, with one it runs to eof and moveLast() comes back. With
        // none left there is no move at all.
        RsClientes.moveFirst();
        RsClientes.moveNext();
        if (RsClientes.eof()) RsClientes.moveLast();
    }
    return apagou;
}

bool ProcuraSigla(const QString& sigla) {
    reabreClientes();
    RsClientes.findFirst(kCriterioSigla, {sigla});
    return !RsClientes.noMatch();
}

// Walks the shared RsClientes to eof, so a record must be found again before LeConta is called.
QStringList SiglasContas() {
    reabreClientes();
    QStringList r;
    while (!RsClientes.eof()) {
        r.push_back(RsClientes.textOr(QStringLiteral("Sigla")));
        RsClientes.moveNext();
    }
    return r;
}

// Counts in the database itself and leaves the position of RsClientes alone.
int NumeroContas() {
    return BaseDados.scalar(QStringLiteral("select count(*) from clientes")).toInt();
}

// One pass over tabelas shares the rows out by Tipo; rows of other types are skipped. The query
// sets no order, so the lists come in whatever order the rows arrive.
ListasConsulta LeListasConsulta() {
    RsTabelas.close();
    RsTabelas = BaseDados.snapshot(QStringLiteral("Select * from tabelas"));
    ListasConsulta l;
    while (!RsTabelas.eof()) {
        const EntradaLista e{RsTabelas.textOr(QStringLiteral("Designação")),
                             RsTabelas.value(QStringLiteral("Item")).toInt()};
        switch (RsTabelas.value(QStringLiteral("Tipo")).toInt()) {
        case 15:
            l.postais.push_back(e);
            break;
        case 30:
            l.tiposConta.push_back(e);
            break;
        case 31:
            l.tiposDeposito.push_back(e);
            break;
        default:
            break;
        }
        RsTabelas.moveNext();
    }
    return l;
}

// ---- pictures ---------------------------------------------------------------

namespace {
const QString kPastaFotos = QStringLiteral("fotosC");

// The sigla becomes a file name directly inside fotosC, so a separator or a leading dot is
// refused: "A.1" passes, ".A" and "A/1" do not.
bool codigoSeguro(const QString& sigla) {
    return !sigla.isEmpty() && !sigla.contains(u'/') && !sigla.contains(u'\\') &&
           !sigla.startsWith(u'.');
}
} // namespace

QString CaminhoFotoConta(const QString& sigla) {
    if (!codigoSeguro(sigla)) return {};
    return db::resolveFileName(db::resolveFileName({}, kPastaFotos),
                               sigla + QStringLiteral(".bmp"));
}

// A refused sigla, a missing file and an unreadable picture all give the same null image.
QImage LeFotoConta(const QString& sigla) {
    const QString caminho = CaminhoFotoConta(sigla);
    QImage img;
    if (caminho.isEmpty() || !QFileInfo(caminho).isFile() || !img.load(caminho)) return {};
    return img;
}

// The folder is not created here: if it is missing, or the sigla has no path, a DbError is thrown
// before anything is written.
void GravaFotoConta(const QString& sigla, const QImage& foto) {
    const QString caminho = CaminhoFotoConta(sigla);
    if (caminho.isEmpty() || !QFileInfo(QFileInfo(caminho).path()).isDir())
        throw db::DbError(db::erro::PathFileAccess, QStringLiteral("fotosC"));
    // QSaveFile replaces the old picture only at commit(), so a failed write leaves the earlier
    // one in place.
    QSaveFile f(caminho);
    if (!f.open(QIODevice::WriteOnly) || !foto.save(&f, "BMP") || !f.commit())
        throw db::DbError(db::erro::PathFileAccess, caminho);
}

// ---- period balances -----------------------------------------------------------

namespace {

// Adds the movements of RsContas to the line and the running balance.
void somaMovimentos(LinhaApuramento& l, Currency& saldo, int& movimentos) {
    // saldo is carried from one call to the next, while debito and credito belong to the line.
    // With 100 credit and 30 debit before the month, the first line ends at 70; a debit of 20 in
    // the month takes the second to 50. A period without movements still shows the balance carried
    // in.
    const QString debito = QStringLiteral("débito"), credito = QStringLiteral("Crédito");
    while (!RsContas.eof()) {
        const QVariant d = RsContas.value(debito), c = RsContas.value(credito);
        const Currency vd = d.isValid() ? d.value<Currency>() : Currency{};
        const Currency vc = c.isValid() ? c.value<Currency>() : Currency{};
        l.debito += vd;
        l.credito += vc;
        saldo += vc - vd;
        ++movimentos;
        RsContas.moveNext();
    }
    l.saldo = saldo;
}

} // namespace

// Splits the movements at the first of the working month: for 15 March, anterior takes those
// before 1 March and mensal those from 1 to 15 March, both ends included. Later ones are left out.
// The anterior sum must run first, since mensal starts from its balance.
void CalculaApuramento(const QString& sigla, const QDate& dataTrabalho, Apuramento& a) {
    const QDate inicioMes(dataTrabalho.year(), dataTrabalho.month(), 1);
    a = {};
    Currency saldo;
    RsContas.close();
    RsContas = BaseDados.snapshot(
        QStringLiteral("Select * from contas where banco = ? and date < ? order by Date, ID"),
        {sigla, inicioMes});
    somaMovimentos(a.anterior, saldo, a.movimentos);
    a.anteriorPronto = true;
    RsContas.close();
    RsContas = BaseDados.snapshot(
        QStringLiteral("Select * from contas where banco = ? and date between ? and ? "
                       "order by Date, ID"),
        {sigla, inicioMes, dataTrabalho});
    somaMovimentos(a.mensal, saldo, a.movimentos);
    a.mensalPronto = true;
}

} // namespace talvex::accounts
