// Cheque page printing: preparing a cheque's texts, drawing one copy at the
// layout's positions, the single cheque with its duplicate and the
// selection run with its second pass of duplicates.
#include "talvex/printing/ImpressaoCheque.h"

#include "talvex/printing/CartaPendente.h"
#include "talvex/printing/Erros.h"
#include "talvex/printing/RegistoCheque.h"
#include "talvex/printing/ServicosImpressao.h"
#include "talvex/runtime/Formatos.h"
#include "talvex/runtime/Quantia.h"
#include "talvex/words/Extenso.h"

#include "Base.h"
#include "Impressoras.h"
#include "database/Mensagens.h"
#include "print/PainterPrinter.h"
#include "print/RecordingPrinter.h"

#include <QDir>

#include <array>
#include <limits>

namespace talvex::printing {

namespace {

// Blanks off both ends (spaces only, as the program's trim does).
QString SemBrancos(const QString& s) {
    qsizetype i = 0, j = s.size();
    while (i < j && s[i] == u' ')
        ++i;
    while (j > i && s[j - 1] == u' ')
        --j;
    return s.mid(i, j - i);
}

// The one character of a fill setting; a blank when the setting is empty.
QString Simbolo(const QString& campo) {
    if (campo.isEmpty() || campo[0] == QChar(0)) return QStringLiteral(" ");
    return campo.left(1);
}

struct ChequePreparado {
    int x0 = 0, y0 = 0, s = 0;
    print::Orientation orientacao = print::Orientation::Portrait;
    QString caixas;  // ten characters
    QString figuras; // yyyymmdd
    BandaExtenso banda{11, true, 0};
};

ChequePreparado Prepara(DadosChequeImpressao& cheque, const DesenhoCheque& d) {
    const auto& L = d.layout->posicao_twips;
    ChequePreparado c;
    const int lomba = d.opcoes.margem ? 0 : d.cfg->Tamanho_Lomba;
    c.x0 = Soma16({L[0], -lomba});
    c.y0 = L[1];
    c.orientacao =
        d.opcoes.orientacao == 1 ? print::Orientation::Portrait : print::Orientation::Landscape;
    const double valor = ValorDaQuantia(cheque.Quantia);
    const int salto = d.layout->SaltoCheque();
    c.s = d.opcoes.slot == 0 ? 0 : d.opcoes.slot == 1 ? salto : Soma16({salto, salto});
    c.caixas = QuantiaEmCaixas(cheque.Quantia, Simbolo(d.cfg->SimbValor)[0]);
    c.figuras = FigurasData(cheque.DataTexto);
    c.banda = BandaDoValor(valor);
    cheque.Emissao = SemBrancos(cheque.Emissao);
    cheque.Quantia = c.caixas;
    cheque.Extenso = Capitaliza(cheque.Extenso);
    return c;
}

// One copy of a prepared cheque. Every position is taken before the first
// drawing so a position out of range prints nothing of the copy.
void Desenha(print::Printer& p, const DadosChequeImpressao& cheque, const ChequePreparado& c,
             const DesenhoCheque& d) {
    const auto& L = d.layout->posicao_twips;
    const Configuracao& cfg = *d.cfg;
    const int P = L[8], V = L[3];
    const int x0 = c.x0, y0 = c.y0, s = c.s;

    // Crossing and pictures belong to the cheque in its slot.
    const std::array<int, 8> cruz{Soma16({x0, P, 1000}), Soma16({y0, V, s, -500}),
                                  Soma16({x0, P, -750}), Soma16({y0, V, s, 1500}),
                                  Soma16({x0, P, 1200}), Soma16({y0, V, s, -500}),
                                  Soma16({x0, P, -550}), Soma16({y0, V, s, 1500})};
    const int xFig = Soma16({x0, P, -900}), yFig = Soma16({y0, V, s, 500});
    const int xValor = Soma16({x0, L[2]}), yValor = Soma16({y0, L[3], s});
    std::array<int, 9> xCaixa{};
    for (int k = 1; k <= 7; ++k)
        xCaixa[k - 1] = Soma16({x0, L[2], 315 * k});
    xCaixa[7] = Soma16({x0, L[2], 2550});
    xCaixa[8] = Soma16({x0, L[2], 2850});
    const int xLocal = Soma16({x0, L[4]}), yLocal = Soma16({y0, L[5], s});
    static constexpr std::array<int, 8> passoData{0, 315, 630, 945, 1320, 1635, 2010, 2325};
    std::array<int, 8> xData{};
    for (std::size_t i = 0; i < passoData.size(); ++i)
        xData[i] = Soma16({x0, L[6], passoData[i]});
    const int yData = Soma16({y0, L[7], s});
    const int xOrdem = Soma16({x0, L[8]}), yOrdem = Soma16({y0, L[9], s});
    const int xExtenso = Soma16({x0, L[10]});
    const int yExtenso = Soma16({y0, L[11], s, c.banda.desvio});
    const int xConta = Soma16({x0, L[23]}), yConta = Soma16({y0, L[24], s, 600});

    p.setOrientation(c.orientacao);
    p.setFontName(Aparado(cfg.TipoLetra));
    p.setFontSize(cfg.TamanhoLetra);
    p.setFontBold(true);

    if (d.opcoes.cruzar) {
        p.setDrawWidth(10);
        p.line(cruz[0], cruz[1], cruz[2], cruz[3]);
        p.line(cruz[4], cruz[5], cruz[6], cruz[7]);
        p.setDrawWidth(1);
    }
    if (cfg.ImprimirAssina && ChaveValida(d.opcoes.chave, cfg))
        p.paintPicture(d.assinatura, xFig, yFig, 5500, 900);
    if (cfg.ImprimirCarimbo) p.paintPicture(d.carimbo, xFig, yFig, 5500, 900);

    p.setCurrentX(xValor);
    p.setCurrentY(yValor);
    p.print(Simbolo(cfg.SimbValor), false);
    // Characters 1..7 and the cents; the decimal separator is not printed.
    static constexpr std::array<int, 9> caracter{0, 1, 2, 3, 4, 5, 6, 8, 9};
    for (std::size_t i = 0; i < caracter.size(); ++i) {
        p.setCurrentX(xCaixa[i]);
        p.setCurrentY(yValor);
        p.print(c.caixas.mid(caracter[i], 1), false);
    }

    p.setCurrentY(yLocal);
    p.setCurrentX(xLocal - p.textWidth(cheque.Emissao) / 2);
    p.print(cheque.Emissao, true);

    for (std::size_t i = 0; i < xData.size(); ++i) {
        p.setCurrentX(xData[i]);
        p.setCurrentY(yData);
        p.print(c.figuras.mid(static_cast<qsizetype>(i), 1), false);
    }

    p.setFontSize(11);
    p.setCurrentY(yOrdem);
    p.setCurrentX(xOrdem);
    p.print(cheque.Ordem.left(kTamanhoOrdem), true); // never past the cheque's edge

    p.setFontSize(c.banda.tamanho);
    if (!c.banda.negrito) p.setFontBold(false);
    p.setCurrentY(yExtenso);
    p.setCurrentX(xExtenso);
    p.print(cheque.Extenso + " " + Simbolo(cfg.SimbExtenso), true);

    if (d.linhaConta) {
        p.setCurrentY(yConta);
        p.setCurrentX(xConta);
        p.print(*d.linhaConta, true);
    }
}

// A printout that failed still lets its job go, so the next printout does
// not join it; the device failing again has nobody left to tell.
void TerminaEmSilencio() {
    try {
        servicosImpressao().impressora().endDoc();
    } catch (const std::exception&) {
    }
}

int NumeroDe(const std::exception& e) {
    if (auto* i = dynamic_cast<const ErroImpressao*>(&e)) return i->numero();
    if (auto* b = dynamic_cast<const db::DbError*>(&e)) return b->number();
    return kErroImpressora; // the device failed (print::PrintError) or gave up
}

const QString kOndePdf = QStringLiteral(
    "Para imprimir para um ficheiro PDF, escolha \"Imprimir para ficheiro (PDF)\" em "
    "Configurações Avançadas, separador Impressora, Impressora especifica.");

// What failed, in the user's words.
QString OQueFalhou(const std::exception& e) {
    if (dynamic_cast<const print::PrintError*>(&e)) {
        const QString t = QString::fromUtf8(e.what());
        if (t.startsWith(QStringLiteral("no default printer")))
            return QStringLiteral("não há nenhuma impressora instalada neste computador");
        if (t.startsWith(QStringLiteral("printer not installed: ")))
            return QStringLiteral("a impressora \"") + t.mid(23) +
                   QStringLiteral("\" não está instalada");
        if (t.startsWith(QStringLiteral("no file")))
            return QStringLiteral("não foi possível criar o ficheiro PDF");
        return QStringLiteral("a impressora \"") + shellui::impressoraPrograma() +
               QStringLiteral("\" não aceitou o trabalho");
    }
    if (dynamic_cast<const ErroImpressao*>(&e)) return QString::fromUtf8(e.what());
    if (auto* b = dynamic_cast<const db::DbError*>(&e); b && b->number() == db::erro::NoCurrentRecord)
        return QStringLiteral("não há nenhum cheque na selecção");
    return QStringLiteral("erro da base de dados");
}

} // namespace

QString MensagemFalhaImpressao(const std::exception& e, const QString& oQue, bool gravarCC) {
    QString m = oQue + QStringLiteral(": ") + OQueFalhou(e) + QStringLiteral(".");
    if (gravarCC) m += QStringLiteral("\nNada foi registado em conta corrente.");
    if (dynamic_cast<const print::PrintError*>(&e)) m += QStringLiteral("\n") + kOndePdf;
    return m + QStringLiteral("\n(") + ComNumero(QStringLiteral("Erro de Impressão Nº "), NumeroDe(e)) +
           QStringLiteral(")");
}

FicheirosPdf::FicheirosPdf(print::Printer& p)
    : pdf_(dynamic_cast<print::PainterPrinter*>(&p)),
      antes_(pdf_ ? pdf_->pdfFiles().size() : 0) {}

void FicheirosPdf::dizOnde(const QString& texto) const {
    if (!pdf_ || pdf_->pdfFiles().size() <= antes_) return;
    MsgBox(texto + QStringLiteral("\n") +
               QDir::toNativeSeparators(pdf_->pdfFiles().mid(antes_).join(QStringLiteral("\n"))),
           Botoes::Ok, Icone::Informacao, QStringLiteral("Impressão para ficheiro"));
}

bool ImpressoraPronta(bool gravarCC) {
    try {
        servicosImpressao().impressora();
        return true;
    } catch (const print::PrintError& e) {
        // No printer at all: the PDF file is offered, once chosen it stays.
        if (shellui::impressoraPrograma() != shellui::ImpressoraPdf &&
            print::PainterPrinter::installedPrinters().isEmpty()) {
            const QString pergunta =
                QStringLiteral("Este computador não tem nenhuma impressora instalada.\nDeseja "
                               "imprimir para um ficheiro PDF (\"Imprimir para ficheiro "
                               "(PDF)\") na pasta Documentos?");
            if (MsgBox(pergunta, Botoes::SimNao, Icone::Questao,
                       QStringLiteral("Impressora")) == Resposta::Sim) {
                shellui::impressoraPrograma() = shellui::ImpressoraPdf;
                return ImpressoraPronta(gravarCC);
            }
        }
        MsgBox(MensagemFalhaImpressao(e, QStringLiteral("Nada foi impresso"), gravarCC));
        return false;
    }
}

namespace {

} // namespace

int Soma16(std::initializer_list<int> termos) {
    int soma = 0;
    for (int t : termos) {
        soma += t;
        if (soma < std::numeric_limits<std::int16_t>::min() ||
            soma > std::numeric_limits<std::int16_t>::max())
            throw ErroImpressao(kErroOverflow, "posição fora do papel");
    }
    return soma;
}

QString QuantiaEmCaixas(QStringView quantia, QChar simbolo) {
    // Printed only as the amount box reads it: a text that is no amount
    // prints no cheque.
    std::optional<Moeda> valor = Moeda{0};
    if (!quantia.trimmed().isEmpty()) valor = LeQuantia(quantia);
    if (!valor) throw ErroImpressao(kErroTipo, "quantia ilegível");
    QString t = FormataMoeda(*valor, u"#######0.00");
    if (t.size() > 10) throw ErroImpressao(kErroArgumento, "quantia maior do que o cheque");
    return QString(10 - t.size(), simbolo) + t;
}

QString FigurasData(QStringView dataTexto) {
    const QStringList partes = dataTexto.toString().split(u' ', Qt::SkipEmptyParts);
    bool okD = false, okM = false, okA = false;
    const QDate data = partes.size() == 3 ? QDate(partes[2].toInt(&okA), partes[1].toInt(&okM),
                                                  partes[0].toInt(&okD))
                                          : QDate();
    if (!okD || !okM || !okA || !data.isValid()) throw ErroImpressao(kErroTipo, "data inválida");
    return data.toString(u"yyyyMMdd");
}

double ValorDaQuantia(QStringView quantia) {
    const std::optional<Moeda> v = LeQuantia(quantia);
    return v ? static_cast<double>(*v) / kMoedaUnidade : 0.0;
}

BandaExtenso BandaDoValor(double v) {
    if (v >= 1 && v < 1000) return {12, true, 0};
    if (v >= 1000 && v < 100000) return {11, false, 20};
    if (v >= 100000 && v < 10000000) return {9, false, 40};
    if (v >= 10000000 && v <= 999999999) return {7, false, 90};
    return {11, true, 0};
}

QString LinhaConta(const QString& banco, const QString& numero) {
    return QStringLiteral("Banco: ") + banco + QStringLiteral("  Número do Cheque: ") + numero;
}

void DesenhaCheque(print::Printer& p, DadosChequeImpressao& cheque, const DesenhoCheque& d) {
    DadosChequeImpressao copia = cheque;
    const ChequePreparado c = Prepara(copia, d);
    Desenha(p, copia, c, d);
    cheque = copia;
}

ImpressaoCheques::ImpressaoCheques(OpcoesImpressao& o, FormularioCheque* f)
    : opcoes(o), formulario(f) {}

void ImpressaoCheques::avisa() {
    if (opcoesMudaram) opcoesMudaram();
}

DesenhoCheque ImpressaoCheques::desenho() const {
    DesenhoCheque d;
    d.cfg = &ConfiguracaoPrograma();
    d.layout = &DriverImpressoraPrograma();
    d.opcoes = opcoes;
    if (d.cfg->ImprimirAssina) d.assinatura = servicosImpressao().assinatura();
    if (d.cfg->ImprimirCarimbo) d.carimbo = servicosImpressao().carimbo();
    return d;
}

bool ImpressaoCheques::PodeImprimir(const DadosChequeImpressao& cheque, int* erro) const {
    try {
        print::RecordingPrinter ensaio;
        DadosChequeImpressao copia = cheque;
        DesenhaCheque(ensaio, copia, desenho());
        return true;
    } catch (const ErroImpressao& e) {
        if (erro) *erro = e.numero();
        return false;
    }
}

bool ImpressaoCheques::ImprimeCheque(const std::function<void()>& aceite) {
    try {
        DesenhoCheque d = desenho();
        // The duplicate prints the texts as prepared for the first copy.
        const ChequePreparado c = Prepara(ChequeImpressao, d);
        print::Printer& p = servicosImpressao().impressora();
        const FicheirosPdf pdf(p);
        bool duplicado = false;
        for (;;) {
            d.opcoes = opcoes;
            d.linhaConta.reset();
            if (duplicado && opcoes.numero)
                d.linhaConta = LinhaConta(formulario ? formulario->banco() : QString(),
                                          formulario ? formulario->ncheque() : QString());
            Desenha(p, ChequeImpressao, c, d);
            if (opcoes.saltoPagina) p.endDoc();
            if (!opcoes.duplicado) break;
            // The first copy is out before the user is asked for the
            // duplicate's paper.
            p.endDoc();
            opcoes.duplicado = false;
            avisa();
            duplicado = true;
            MsgBox(QStringLiteral("Prepare o duplicado e click em OK"), Botoes::Ok,
                   Icone::Informacao, QStringLiteral("Impressão do cheque no duplicado"));
        }
        // The job ends with the printout, page break or not; only then has
        // the printer taken it.
        p.endDoc();
        pdf.dizOnde(QStringLiteral("O cheque foi impresso para o ficheiro"));
        if (aceite) aceite();
        if (ConfiguracaoPrograma().ComAVPaga) {
            OrigemCheque = 0;
            servicosImpressao().abreAvisoPagamento();
        }
        return true;
    } catch (const std::exception& e) {
        TerminaEmSilencio();
        MsgBox(MensagemFalhaImpressao(e, QStringLiteral("O cheque não foi impresso"),
                                      opcoes.gravarCC));
        return false;
    }
}

bool ImpressaoCheques::ChequeDaLinha(qint64 id, DadosChequeImpressao& cheque, QString& banco,
                                     QString& ncheque) const {
    db::Recordset linha =
        BaseDados.snapshot(QStringLiteral("Select * from Tabela1 where ID = ?"), {id});
    if (linha.eof()) return false;
    // A Null text keeps what the previous cheque left; a Null payee is empty.
    // Printed as the box would show the stored amount: an old "1.234" (one
    // euro and some) is never taken for a thousand.
    if (!linha.isNull("quantia")) cheque.Quantia = MostraQuantia(linha.text("quantia"));
    if (!linha.isNull("emissão")) cheque.Emissao = linha.text("emissão");
    const QString data = FormataData(opcoes.dataInicial);
    cheque.DataTexto =
        data.left(2) + QString(5, u' ') + data.mid(3, 2) + QString(3, u' ') + data.right(4);
    cheque.Ordem = linha.textOr("Ordem");
    if (!linha.isNull("extenso")) cheque.Extenso = linha.text("extenso");
    banco = linha.textOr("Banco");
    ncheque = linha.textOr("ncheque");
    return true;
}

void ImpressaoCheques::Imprimir(const std::vector<qint64>& seleccao) {
    const bool seleccaoRun = ModoImpressao == QStringLiteral("selecção");
    // A letter opened before and left unprinted waits no longer.
    EsqueceCartaCheque();
    if (opcoes.gravarCheque && formulario) formulario->gravaCheque();
    if (opcoes.modelo == 2) {
        // The cheque letter is printed by the payment-notice form; the
        // cheque is marked and posted once that print went out.
        if (!seleccaoRun && formulario)
            AguardaCartaCheque([f = formulario, gravarCC = opcoes.gravarCC] {
                f->marcaImpresso();
                if (gravarCC) RegistaChequeFormulario(*f);
            });
        OrigemCheque = 1;
        servicosImpressao().abreAvisoPagamento();
        return;
    }
    if (!ImpressoraPronta(opcoes.gravarCC)) return;
    if (seleccaoRun) {
        ImprimeSeleccao(seleccao);
        return;
    }
    // Posted only once the printer took the cheque (or its PDF was written).
    ImprimeCheque([this] {
        if (!formulario) return;
        formulario->marcaImpresso();
        if (opcoes.gravarCC) RegistaChequeFormulario(*formulario);
    });
}

bool ImpressaoCheques::ImprimeChequeSeleccao(int passagem, const QString& banco,
                                             const QString& ncheque) {
    try {
        DesenhoCheque d = desenho();
        if (passagem == 1)
            d.linhaConta = LinhaConta(
                banco, ValorInicial(opcoes.chequeInicial) > 0 ? opcoes.chequeInicial : ncheque);
        print::Printer& p = servicosImpressao().impressora();
        // Without page breaks a run's sheets are pages of one job: a sheet
        // whose three slots were used is not printed over.
        if (opcoes.slot == 0) p.newPage();
        DesenhaCheque(p, ChequeImpressao, d);
        if (opcoes.slot == 2 && opcoes.saltoPagina) p.endDoc();
        return true;
    } catch (const std::exception& e) {
        MsgBox(ComNumero(QStringLiteral("Erro de Impressão2 Nº "), NumeroDe(e)));
        return false;
    }
}

void ImpressaoCheques::ImprimeSeleccao(const std::vector<qint64>& ids,
                                       std::set<qint64> jaRegistados) {
    try {
        if (ids.empty()) throw db::DbError(db::erro::NoCurrentRecord, "Nenhum registo actual.");
        const int slotInicial = opcoes.slot;
        const QString numeroInicial = opcoes.chequeInicial;
        const FicheirosPdf pdf(servicosImpressao().impressora());
        std::vector<std::pair<qint64, QString>> aRegistar;
        int passagem = 0;
        for (;;) {
            for (const qint64 id : ids) {
                QString banco, ncheque;
                if (!ChequeDaLinha(id, ChequeImpressao, banco, ncheque))
                    continue; // deleted since the selection was made

                const bool impresso = ImprimeChequeSeleccao(passagem, banco, ncheque);
                // Only a cheque that came out is posted, and only once, after
                // the printer took the pass's job.
                const bool registar = opcoes.gravarCC ? id == ids.front() || numeroInicial == u"1"
                                                      : numeroInicial == u"1";
                if (passagem == 0 && registar && impresso && !jaRegistados.count(id)) {
                    aRegistar.emplace_back(id, opcoes.chequeInicial);
                    jaRegistados.insert(id);
                }
                if (!opcoes.chequeInicial.isEmpty())
                    opcoes.chequeInicial = TextoNumero(ValorInicial(opcoes.chequeInicial) + 1);
                opcoes.slot = (opcoes.slot + 1) % 3;
                avisa();
            }
            // Each pass's job ends with it, so the first copies are out
            // before the user is asked for the duplicates' paper.
            servicosImpressao().impressora().endDoc();
            if (passagem == 0) {
                pdf.dizOnde(QStringLiteral("Os cheques foram impressos para o ficheiro"));
                for (const auto& [id, numero] : aRegistar)
                    RegistaChequeSeleccao(id, opcoes.dataInicial, numero);
                aRegistar.clear();
            }
            if (!opcoes.duplicado) break;
            opcoes.duplicado = false;
            avisa();
            MsgBox(QStringLiteral("Prepare os duplicados e click em OK"), Botoes::Ok,
                   Icone::Informacao, QStringLiteral("Impressão dos cheques no duplicado"));
            opcoes.slot = slotInicial;
            opcoes.chequeInicial = numeroInicial;
            passagem = 1;
            avisa();
        }
    } catch (const std::exception& e) {
        TerminaEmSilencio();
        MsgBox(MensagemFalhaImpressao(e, QStringLiteral("A impressão dos cheques falhou"),
                                      opcoes.gravarCC));
    }
}

} // namespace talvex::printing
