// The print layout: its 50-byte codec, its ".DRV" files and the settings
// form's units of 15 twips.
//
// Layout names typed by users become file names only through
// NomeFicheiroDriver, which keeps them inside the program's folder.
#include "talvex/runtime/DriverImpressora.h"

#include "FicheiroLocal.h"
#include "talvex/runtime/Formatos.h"

namespace talvex {
namespace {

// Layouts are stored in twips but shown in units of 15 twips: 4800 twips appear as 320.
constexpr int kTwipsPorUnidade = 15;

// A name that stays a plain file name in the folder: no separator, no
// control character.
bool nomeSimples(QStringView nome, QString* erro) {
    // Stops at the first character refused and reports that one. An empty name passes this test;
    // NomeFicheiroSeguro rejects it before coming here.
    for (QChar c : nome) {
        if (c == u'/' || c == u'\\') {
            if (erro)
                *erro = QStringLiteral(
                    "Nome de impressora inválido: não pode conter \"/\" nem \"\\\".");
            return false;
        }
        if (c.unicode() < 32 || c.unicode() == 127) {
            if (erro)
                *erro =
                    QStringLiteral("Nome de impressora inválido: contém caracteres de controlo.");
            return false;
        }
    }
    return true;
}

} // namespace

std::array<std::uint8_t, kTamanhoDriver> CodificaDriver(const DriverImpressora& d) {
    std::array<std::uint8_t, kTamanhoDriver> b{};
    // Position i occupies bytes 2i and 2i + 1, low byte first: 4800 is 0x12C0, stored as C0 12.
    // Going through an unsigned value keeps negative positions intact.
    for (std::size_t i = 0; i < kPosicoesDriver; ++i) {
        const auto u = static_cast<std::uint16_t>(d.posicao_twips[i]);
        b[2 * i] = u & 0xFF;
        b[2 * i + 1] = u >> 8;
    }
    return b;
}

DriverImpressora DescodificaDriver(std::span<const std::uint8_t, kTamanhoDriver> b) {
    DriverImpressora d;
    for (std::size_t i = 0; i < kPosicoesDriver; ++i)
        d.posicao_twips[i] = static_cast<std::int16_t>(b[2 * i] | (b[2 * i + 1] << 8));
    return d;
}

std::optional<QString> NomeFicheiroDriver(QStringView nomeLayout, QString* erro) {
    // Outer spaces are dropped before the check, inner ones kept: " Generica " becomes
    // "Generica.DRV".
    qsizetype inicio = 0, fim = nomeLayout.size();
    while (inicio < fim && nomeLayout[inicio] == u' ')
        ++inicio;
    while (fim > inicio && nomeLayout[fim - 1] == u' ')
        --fim;
    const QStringView nome = nomeLayout.mid(inicio, fim - inicio);
    if (!nomeSimples(nome, erro)) return std::nullopt;
    return nome.toString() + QStringLiteral(".DRV");
}

bool NomeFicheiroSeguro(QStringView nomeFicheiro, QString* erro) {
    // "." and ".." contain no separator, so nomeSimples would accept them, yet they name the
    // folder itself and its parent.
    if (nomeFicheiro.isEmpty() || nomeFicheiro == u"." || nomeFicheiro == u"..") {
        if (erro) *erro = QStringLiteral("Nome de ficheiro inválido.");
        return false;
    }
    return nomeSimples(nomeFicheiro, erro);
}

LeituraDriver LeDriverImpressora(DriverImpressora& d, QStringView nomeFicheiro, const QDir& pasta,
                                 QString* erro) {
    // The name is checked before any path is built, because LePrefixo creates a file that is
    // missing. On either error return d is left unchanged.
    if (!NomeFicheiroSeguro(nomeFicheiro, erro)) return LeituraDriver::Erro;
    const QString caminho = detail::CaminhoNaPasta(pasta, nomeFicheiro.toString());
    QByteArray bytes;
    if (!detail::LePrefixo(caminho, kTamanhoDriver, bytes, erro)) return LeituraDriver::Erro;
    // Positions absent from a short file read as 0. An odd length splits one: with three bytes,
    // position 1 gets its low byte and a zero high byte.
    std::array<std::uint8_t, kTamanhoDriver> registo{};
    std::copy(bytes.begin(), bytes.end(), registo.begin());
    d = DescodificaDriver(registo);
    if (bytes.isEmpty()) return LeituraDriver::Vazio;
    // d already holds the positions that were read, so only the result tells a partial layout from
    // a full one.
    if (bytes.size() < static_cast<qsizetype>(kTamanhoDriver)) {
        if (erro)
            *erro = QStringLiteral("O ficheiro %1 está incompleto (%2 de %3 bytes).")
                        .arg(nomeFicheiro.toString())
                        .arg(bytes.size())
                        .arg(kTamanhoDriver);
        return LeituraDriver::Incompleto;
    }
    return LeituraDriver::Lido;
}

bool GravaDriverImpressora(const DriverImpressora& d, QStringView nomeFicheiro, const QDir& pasta,
                           QString* erro) {
    // Same check as on reading, so a refused name never reaches the disk.
    if (!NomeFicheiroSeguro(nomeFicheiro, erro)) return false;
    const QString caminho = detail::CaminhoNaPasta(pasta, nomeFicheiro.toString());
    const auto b = CodificaDriver(d);
    return detail::GravaPrefixo(
        caminho,
        QByteArray(reinterpret_cast<const char*>(b.data()), static_cast<qsizetype>(b.size())),
        erro);
}

DriverImpressora& DriverImpressoraPrograma() {
    // The one layout shared by the whole program, built on the first call; callers receive a
    // reference and change it in place.
    static DriverImpressora programa;
    return programa;
}

QString TextoPosicao(std::int16_t twips) {
    // Divided as a double so that fractions survive: 100 twips is 6.66 units and a bit, where
    // whole-number division would give 6.
    return TextoNumero(static_cast<double>(twips) / kTwipsPorUnidade);
}

QString TextoSaltoCheque(std::int16_t twips) {
    // A stored 0 is shown as 320 units, that is 4800 twips; other values go through the usual
    // conversion.
    return twips == 0 ? QStringLiteral("320") : TextoPosicao(twips);
}

std::optional<std::int16_t> PosicaoDoTexto(QStringView texto) {
    // The reverse of TextoPosicao: "320" gives 4800 twips. Text that is not a number gives
    // nullopt, which keeps it distinct from a position of 0.
    const auto v = LeNumeroRegional(texto);
    if (!v) return std::nullopt;
    return ArredondaInteiro16(*v * kTwipsPorUnidade);
}

} // namespace talvex
