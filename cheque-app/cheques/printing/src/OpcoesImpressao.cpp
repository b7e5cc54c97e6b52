// The dialog's presets from the settings record, and the signature key check.
#include "talvex/printing/OpcoesImpressao.h"

#include "talvex/printing/Erros.h"

namespace talvex::printing {

OpcoesImpressao PresetsImpressao(const Configuracao& cfg, const QDate& hoje) {
    // A choice that names no option is a missing control element.
    if (cfg.Modelo < 1 || cfg.Modelo > 2 || cfg.Orientacao < 1 || cfg.Orientacao > 2)
        throw ErroImpressao(kErroOpcaoInexistente, "opção inexistente");
    OpcoesImpressao o;
    o.cruzar = cfg.CruzarCheque != 0;
    o.assinarCheque = cfg.ImprimirAssina != 0;
    o.modelo = cfg.Modelo;
    o.margem = cfg.Imp_Lomba != 0;
    o.saltoPagina = cfg.SaltoPagina != 0;
    o.gravarCheque = cfg.GravarCheque != 0;
    o.gravarCC = cfg.GravarCC != 0;
    o.orientacao = cfg.Orientacao;
    o.dataInicial = hoje;
    return o;
}

bool ChaveValida(const QString& chave, const Configuracao& cfg) {
    return chave == QString::number(cfg.PasswordAssina);
}

} // namespace talvex::printing
