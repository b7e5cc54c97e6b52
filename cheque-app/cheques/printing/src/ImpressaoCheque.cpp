// Cheque page printing: preparing a cheque's texts, drawing one copy at the
// layout's positions, the single cheque with its duplicate and the
// selection run with its second pass of duplicates.
#include "talvex/printing/ImpressaoCheque.h"

#include "talvex/printing/Erros.h"
#include "talvex/printing/RegistoCheque.h"
#include "talvex/printing/ServicosImpressao.h"
#include "talvex/runtime/Formatos.h"
#include "talvex/words/Extenso.h"

#include "database/Mensagens.h"
#include "print/RecordingPrinter.h"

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
    p.print(cheque.Ordem, true);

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
    QString t = Formata(ValorInicial(quantia), u"#######0.00");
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
    // A comma can only be the regional decimal separator; without one the
    // text is read as the figures read it, with the point before the cents.
    if (quantia.contains(u','))
        if (auto v = LeNumeroRegional(quantia)) return *v;
    return ValorInicial(quantia);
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

void ImpressaoCheques::ImprimeCheque() {
    try {
        DesenhoCheque d = desenho();
        // The duplicate prints the texts as prepared for the first copy.
        const ChequePreparado c = Prepara(ChequeImpressao, d);
        print::Printer& p = servicosImpressao().impressora();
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
        // The job ends with the printout, page break or not.
        p.endDoc();
        if (ConfiguracaoPrograma().ComAVPaga) {
            OrigemCheque = 0;
            servicosImpressao().abreAvisoPagamento();
        }
    } catch (const std::exception& e) {
        TerminaEmSilencio();
        MsgBox(ComNumero(QStringLiteral("Erro de Impressão Nº "), NumeroDe(e)));
    }
}

bool ImpressaoCheques::ChequeDaLinha(qint64 id, DadosChequeImpressao& cheque, QString& banco,
                                     QString& ncheque) const {
    db::Recordset linha =
        BaseDados.snapshot(QStringLiteral("Select * from Tabela1 where ID = ?"), {id});
    if (linha.eof()) return false;
    // A Null text keeps what the previous cheque left; a Null payee is empty.
    if (!linha.isNull("quantia")) cheque.Quantia = linha.text("quantia");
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
    std::set<qint64> registados;
    if (opcoes.gravarCheque && formulario) formulario->gravaCheque();
    if (opcoes.gravarCC) {
        if (!seleccaoRun) {
            int erro = 0;
            if (opcoes.modelo == 1 && !PodeImprimir(ChequeImpressao, &erro)) {
                MsgBox(ComNumero(QStringLiteral("Erro de Impressão Nº "), erro));
                return;
            }
            if (formulario) RegistaChequeFormulario(*formulario);
        } else if (!seleccao.empty()) {
            // The run's first cheque, posted under its own account and number;
            // one the run cannot print is left for the run to report.
            DadosChequeImpressao primeiro = ChequeImpressao;
            QString banco, ncheque;
            try {
                if (ChequeDaLinha(seleccao.front(), primeiro, banco, ncheque) &&
                    (opcoes.modelo != 1 || PodeImprimir(primeiro))) {
                    RegistaChequeSeleccao(seleccao.front(), opcoes.dataInicial,
                                          opcoes.chequeInicial);
                    registados.insert(seleccao.front());
                }
            } catch (const db::DbError& e) {
                MsgBox(ComNumero(QStringLiteral("Erro (regista cheque) nº "), e.number()));
            }
        }
    }
    if (opcoes.modelo == 2) {
        OrigemCheque = 1;
        servicosImpressao().abreAvisoPagamento();
    } else if (seleccaoRun) {
        ImprimeSeleccao(seleccao, registados);
    } else {
        ImprimeCheque();
    }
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
        int passagem = 0;
        for (;;) {
            for (const qint64 id : ids) {
                QString banco, ncheque;
                if (!ChequeDaLinha(id, ChequeImpressao, banco, ncheque))
                    continue; // deleted since the selection was made

                const bool impresso = ImprimeChequeSeleccao(passagem, banco, ncheque);
                // Only a cheque that came out is posted, and only once.
                if (passagem == 0 && numeroInicial == QStringLiteral("1") && impresso &&
                    !jaRegistados.count(id)) {
                    RegistaChequeSeleccao(id, opcoes.dataInicial, opcoes.chequeInicial);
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
        MsgBox(ComNumero(QStringLiteral("Erro de Impressão(selecção) Nº "), NumeroDe(e)));
    }
}

} // namespace talvex::printing
