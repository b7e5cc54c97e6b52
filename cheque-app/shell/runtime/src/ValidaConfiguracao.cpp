// The soundness check of a settings record; see ValidaConfiguracao.h.
#include "talvex/runtime/ValidaConfiguracao.h"

#include <initializer_list>
#include <utility>

namespace talvex {

namespace {

// Gives only the clause naming the field and its value, with no capital or full stop, so the
// caller can set it in a sentence.
QString campo(const char* nome, long long valor) {
    return QStringLiteral("o campo %1 tem o valor %2").arg(QLatin1String(nome)).arg(valor);
}

} // namespace

// Returns the first problem found, in the order flags, choices, DatadoTX values, texts; later
// problems show only once the earlier ones are corrected. nullopt means every check passed.
std::optional<QString> ProblemaConfiguracao(const Configuracao& c) {
    // Each flag is paired with its name so that the message can say which one failed. A new flag
    // is checked only if it is added here.
    const std::pair<const char*, std::uint8_t> sinais[] = {
        {"AjusteAuto", c.AjusteAuto},
        {"AjusteWordrap", c.AjusteWordrap},
        {"ComAVPaga", c.ComAVPaga},
        {"CruzarCheque", c.CruzarCheque},
        {"SaltoPagina", c.SaltoPagina},
        {"Imp_Duplicado", c.Imp_Duplicado},
        {"Imp_Lomba", c.Imp_Lomba},
        {"ImprimirAssina", c.ImprimirAssina},
        {"PedirPassAssina", c.PedirPassAssina},
        {"ImprimirCarimbo", c.ImprimirCarimbo},
        {"ImprimirCarimboAV", c.ImprimirCarimboAV},
        {"LancaAP", c.LancaAP},
        {"LancaCH", c.LancaCH},
        {"LiquiDoc", c.LiquiDoc},
        {"Sintetizador", c.Sintetizador},
        {"Diario", c.Diario},
        {"BoasVindas", c.BoasVindas},
        {"ContasNegativas", c.ContasNegativas},
        {"SaldoContasTipo", c.SaldoContasTipo},
        {"DescreveCheque", c.DescreveCheque},
        {"SaldoFinal", c.SaldoFinal},
        {"AvPreDatados", c.AvPreDatados},
        {"VencimentoCheques", c.VencimentoCheques},
        {"Carr_Cheques", c.Carr_Cheques},
        {"Carr_Movimentos", c.Carr_Movimentos},
        {"Carr_Contas", c.Carr_Contas},
        {"Carr_saldos", c.Carr_saldos},
        {"PreDatados", c.PreDatados},
        {"Carr_Diario", c.Carr_Diario},
        {"GravarCheque", c.GravarCheque},
        {"GravarCC", c.GravarCC},
    };
    // The flags are unsigned bytes, so testing above 1 leaves just 0 and 1.
    for (const auto& [nome, v] : sinais)
        if (v > 1) return campo(nome, v);
    // Choices: the 1-based option number (0 for none where none is allowed).
    const struct {
        const char* nome;
        // Plain int lets fields of different widths share one table and one test.
        int valor, minimo, maximo;
    } escolhas[] = {
        {"Modelo", c.Modelo, 1, 2},
        {"DefImpressora", c.DefImpressora, 1, 2},
        {"Liga", c.Liga, 1, 2},
        {"Datado", c.Datado, 0, 5},
        {"Disposicao", c.Disposicao, 1, 4},
        {"Orientacao", c.Orientacao, 1, 2},
        {"TamanhoLetra", c.TamanhoLetra, 1, 200},
        {"Tamanho_Lomba", c.Tamanho_Lomba, 0, 32767},
        {"DiasVencimento", c.DiasVencimento, 0, 32767},
    };
    // Both limits are allowed values: Datado passes from 0 to 5, and 6 is reported.
    for (const auto& e : escolhas)
        if (e.valor < e.minimo || e.valor > e.maximo) return campo(e.nome, e.valor);
    // The message counts from 1, so the element at index 0 is named DatadoTX(1).
    for (std::size_t i = 0; i < c.DatadoTX.size(); ++i)
        if (c.DatadoTX[i] < 0 || c.DatadoTX[i] > 9999)
            return QStringLiteral("o campo DatadoTX(%1) tem o valor %2")
                .arg(i + 1)
                .arg(c.DatadoTX[i]);
    // Pointers avoid copying the strings; they stay valid because c outlives the table.
    const std::pair<const char*, const QString*> textos[] = {
        {"impressora", &c.impressora},       {"TipoLetra", &c.TipoLetra},
        {"SimbValor", &c.SimbValor},         {"SimbExtenso", &c.SimbExtenso},
        {"DeviceName", &c.DeviceName},       {"CaminhoNorvik64", &c.CaminhoNorvik64},
        {"LocalEmissao", &c.LocalEmissao},   {"NomeCartaCheque", &c.NomeCartaCheque},
        {"NomeAvisoPaga", &c.NomeAvisoPaga}, {"TipoConta", &c.TipoConta},
    };
    // NUL is let through, but other control characters, tab and line breaks included, are refused.
    // U+FFFD is refused as well: it is what a decoder leaves in place of bytes it could not read.
    for (const auto& [nome, t] : textos)
        for (const QChar ch : *t)
            if (ch != u'\0' && (ch.category() == QChar::Other_Control || ch == QChar(0xFFFD)))
                return QStringLiteral("o campo %1 tem caracteres que não são texto")
                    .arg(QLatin1String(nome));
    return std::nullopt;
}

} // namespace talvex
