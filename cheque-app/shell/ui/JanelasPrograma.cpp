// Registry of the program's windows; see JanelasPrograma.h.
#include "JanelasPrograma.h"

#include <map>

namespace talvex::shellui {

namespace {
// Maps each window to the factory that builds it, and supplies the captions and the text for a
// window that has none. registaJanela fills the map and fabricaJanela looks a window up, answering
// null when there is nothing to call. The map is created on first use, so registering works
// however early it happens.
std::map<Janela, FabricaJanela>& fabricas() {
    static std::map<Janela, FabricaJanela> f;
    return f;
}
} // namespace

// Registering a window again replaces its earlier factory.
void registaJanela(Janela j, FabricaJanela f) { fabricas()[j] = std::move(f); }

void esqueceJanelas() { fabricas().clear(); }

const FabricaJanela* fabricaJanela(Janela j) {
    auto it = fabricas().find(j);
    // An empty function counts as no factory, since calling it would throw. The pointer leads into
    // the map: other registrations leave it valid, esqueceJanelas does not.
    return it == fabricas().end() || !it->second ? nullptr : &it->second;
}

QString tituloJanela(Janela j) {
    switch (j) {
    case Janela::Cheques: return QStringLiteral("Emissão de Cheques");
    case Janela::Diario: return QStringLiteral("Agenda financeira");
    case Janela::SaldoUp: return QStringLiteral("Saldo C/C");
    case Janela::ContasBancos: return QStringLiteral("Manutenção de Contas Correntes");
    case Janela::Clientes: return QStringLiteral("Identificação de Contas");
    case Janela::ListaCheque: return QStringLiteral("Listagens de Cheques");
    case Janela::ListaClientes: return QStringLiteral("Listagens de Contas");
    case Janela::CliListExtratos: return QStringLiteral("Listagens de Extractos de Movimentos");
    case Janela::BalancoCL: return QStringLiteral("Balancete de Movimentos");
    case Janela::AvisoPaga: return QStringLiteral("Aviso de pagamento");
    case Janela::ProTexto: return QStringLiteral("Processador de Textos");
    case Janela::Utilizadores: return QStringLiteral("Gestão de Utilizadores");
    case Janela::Configura: return QStringLiteral("Configurações Avançadas");
    case Janela::FormTabelas: return QStringLiteral("Vantor 64 -Tabelas");
    }
    // Reached only by a value outside the enumeration. With no default label above, compilers can
    // warn when a new window lacks a caption.
    return {};
}

QString textoJanelaIndisponivel(Janela j) {
    return QStringLiteral("A janela \"%1\" ainda não está disponível nesta versão do programa.")
        .arg(tituloJanela(j));
}

} // namespace talvex::shellui
