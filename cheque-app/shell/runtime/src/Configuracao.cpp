// The settings record "Talvex64.sys": its field layout, its codec and its
// file.
//
// One list of fields (visitaCampos) drives both directions, so encoding and
// decoding cannot drift apart; each field carries its offset, and the
// codec checks that the fields run back to back up to 534 bytes.
#include "talvex/runtime/Configuracao.h"

#include <cassert>

#include "FicheiroLocal.h"
#include "platform/text/CodePage.h"

namespace talvex {
namespace {

// Field list in file order: (offset, width) for texts, offset for numbers.
template <class Cfg, class V> void visitaCampos(Cfg& c, V& v) {
    // Cfg is const when encoding and plain when decoding, so one list serves both. Each offset
    // must equal the previous offset plus its width: the text at 20 is 20 wide, the number at 40
    // takes two bytes, so the next field starts at 42. Moving or resizing a field changes the file
    // format for records already written.
    v.texto(0, 20, c.impressora);
    v.texto(20, 20, c.TipoLetra);
    v.i16(40, c.TamanhoLetra);
    v.u8(42, c.AjusteAuto);
    v.u8(43, c.AjusteWordrap);
    v.texto(44, 1, c.SimbValor);
    v.texto(45, 1, c.SimbExtenso);
    v.u8(46, c.Modelo);
    v.u8(47, c.ComAVPaga);
    v.u8(48, c.CruzarCheque);
    v.u8(49, c.SaltoPagina);
    v.u8(50, c.Imp_Duplicado);
    v.u8(51, c.Imp_Lomba);
    v.i16(52, c.Tamanho_Lomba);
    v.u8(54, c.Datado);
    // Five 16-bit values at 55, 57, 59, 61 and 63, so the next field starts at 65.
    for (int i = 0; i < 5; ++i)
        v.i16(55 + 2 * i, c.DatadoTX[i]);
    v.u8(65, c.ImprimirAssina);
    v.u8(66, c.PedirPassAssina);
    v.i32(67, c.PasswordAssina);
    v.u8(71, c.ImprimirCarimbo);
    v.u8(72, c.ImprimirCarimboAV);
    v.u8(73, c.DefImpressora);
    v.texto(74, 60, c.DeviceName);
    v.u8(134, c.Liga);
    v.u8(135, c.LancaAP);
    v.u8(136, c.LancaCH);
    v.u8(137, c.LiquiDoc);
    v.texto(138, 30, c.CaminhoNorvik64);
    v.texto(168, 20, c.LocalEmissao);
    v.texto(188, 150, c.NomeCartaCheque);
    v.texto(338, 150, c.NomeAvisoPaga);
    v.u8(488, c.Sintetizador);
    v.u8(489, c.Diario);
    v.u8(490, c.BoasVindas);
    v.u8(491, c.ContasNegativas);
    v.u8(492, c.SaldoContasTipo);
    v.texto(493, 20, c.TipoConta);
    v.u8(513, c.DescreveCheque);
    v.u8(514, c.SaldoFinal);
    v.u8(515, c.AvPreDatados);
    v.u8(516, c.VencimentoCheques);
    v.i16(517, c.DiasVencimento);
    v.u8(519, c.Carr_Cheques);
    v.u8(520, c.Carr_Movimentos);
    v.u8(521, c.Carr_Contas);
    v.u8(522, c.Carr_saldos);
    v.u8(523, c.PreDatados);
    v.u8(524, c.Carr_Diario);
    v.u8(525, c.Disposicao);
    // The reserved bytes 526 to 530 travel through the record, so reading and then saving
    // preserves their values.
    for (int i = 0; i < 5; ++i)
        v.u8(526 + i, c.reservado[i]);
    v.u8(531, c.GravarCheque);
    v.u8(532, c.GravarCC);
    v.u8(533, c.Orientacao);
}

// Checks that the list covers the record exactly, with no gap or overlap.
struct Cobertura {
    // The first byte not yet covered; after the whole list it must equal the record size.
    std::size_t seguinte = 0;
    bool contigua = true;
    void avanca(std::size_t off, std::size_t n) {
        // Once an offset misses the expected byte the flag stays false, even if later fields line
        // up again.
        contigua = contigua && off == seguinte;
        seguinte = off + n;
    }
    template <class T> void texto(std::size_t off, std::size_t n, T&) { avanca(off, n); }
    template <class T> void i16(std::size_t off, T&) { avanca(off, 2); }
    template <class T> void i32(std::size_t off, T&) { avanca(off, 4); }
    template <class T> void u8(std::size_t off, T&) { avanca(off, 1); }
};

// Writes straight into the caller's array, which must outlive this object.
struct Codificador {
    std::array<std::uint8_t, kTamanhoConfiguracao>& b;
    void texto(std::size_t off, std::size_t n, const QString& s) {
        // Cut to n characters, pad with spaces, one Windows-1252 byte each.
        QByteArray bytes = platform::text::encode(QStringView(s).left(static_cast<qsizetype>(n)));
        // The loop runs over the field's width, not the text's length, so the neighbouring field
        // is never touched. "Lisboa" in a 20-byte field gives six letters and 14 spaces.
        for (std::size_t i = 0; i < n; ++i)
            b[off + i] = i < static_cast<std::size_t>(bytes.size())
                             ? static_cast<std::uint8_t>(bytes[i])
                             : ' ';
    }
    void i16(std::size_t off, std::int16_t v) {
        // Low byte first, through an unsigned value so that negatives split cleanly: -2 becomes
        // 0xFFFE, stored as FE FF.
        const auto u = static_cast<std::uint16_t>(v);
        b[off] = u & 0xFF;
        b[off + 1] = u >> 8;
    }
    void i32(std::size_t off, std::int32_t v) {
        // Low byte first, one byte at a time, since the field may start at an odd offset such as
        // 67. The value 1000 is stored as E8 03 00 00.
        const auto u = static_cast<std::uint32_t>(v);
        for (int i = 0; i < 4; ++i)
            b[off + i] = (u >> (8 * i)) & 0xFF;
    }
    void u8(std::size_t off, std::uint8_t v) { b[off] = v; }
};

struct Descodificador {
    std::span<const std::uint8_t, kTamanhoConfiguracao> b;
    void texto(std::size_t off, std::size_t n, QString& s) {
        // The whole field is decoded, fill included; Aparado is what removes the spaces or zeros
        // at its ends.
        s = platform::text::decode(QByteArrayView(reinterpret_cast<const char*>(b.data() + off),
                                                  static_cast<qsizetype>(n)));
    }
    void i16(std::size_t off, std::int16_t& v) {
        // The cast back to 16 bits restores the sign: FE FF gives 65534, which becomes -2.
        v = static_cast<std::int16_t>(b[off] | (b[off + 1] << 8));
    }
    void i32(std::size_t off, std::int32_t& v) {
        // Assembled unsigned, so that the top byte can be shifted into the sign bit before the
        // final cast.
        std::uint32_t u = 0;
        for (int i = 0; i < 4; ++i)
            u |= static_cast<std::uint32_t>(b[off + i]) << (8 * i);
        v = static_cast<std::int32_t>(u);
    }
    void u8(std::size_t off, std::uint8_t& v) { v = b[off]; }
};

// Runs the list over a throwaway record. Its callers are asserts, which vanish in builds with
// NDEBUG; hence the attribute against an unused-function warning.
[[maybe_unused]] bool listaCobreRegisto() {
    Configuracao c;
    Cobertura cob;
    visitaCampos(c, cob);
    return cob.contigua && cob.seguinte == kTamanhoConfiguracao;
}

} // namespace

std::array<std::uint8_t, kTamanhoConfiguracao> CodificaConfiguracao(const Configuracao& cfg) {
    assert(listaCobreRegisto());
    std::array<std::uint8_t, kTamanhoConfiguracao> b{};
    Codificador cod{b};
    visitaCampos(cfg, cod);
    return b;
}

Configuracao DescodificaConfiguracao(std::span<const std::uint8_t, kTamanhoConfiguracao> bytes) {
    assert(listaCobreRegisto());
    Configuracao c;
    Descodificador dec{bytes};
    visitaCampos(c, dec);
    return c;
}

LeituraConfiguracao LeConfiguracao(Configuracao& cfg, const QDir& pasta, QString* erro) {
    const QString caminho =
        detail::CaminhoNaPasta(pasta, QString::fromLatin1(kFicheiroConfiguracao));
    QByteArray bytes;
    // On failure this returns before cfg is assigned, so the caller's record keeps its values.
    // Every later result overwrites cfg.
    if (!detail::LePrefixo(caminho, kTamanhoConfiguracao, bytes, erro))
        return LeituraConfiguracao::Erro;
    // Starts as zeros, so a short file leaves its missing tail at zero: numbers become 0 and texts
    // zero characters. LePrefixo returns at most the record size, so the copy fits.
    std::array<std::uint8_t, kTamanhoConfiguracao> registo{};
    std::copy(bytes.begin(), bytes.end(), registo.begin());
    cfg = DescodificaConfiguracao(registo);
    // Covers a file just created by LePrefixo as well as one already empty. No message is set, and
    // cfg now holds the all-zero record.
    if (bytes.isEmpty()) return LeituraConfiguracao::Vazia;
    // The fields the file did hold are already in cfg, so the caller must look at the result
    // before using the record.
    if (bytes.size() < static_cast<qsizetype>(kTamanhoConfiguracao)) {
        if (erro)
            *erro = QStringLiteral("O ficheiro %1 está incompleto (%2 de %3 bytes).")
                        .arg(QString::fromLatin1(kFicheiroConfiguracao))
                        .arg(bytes.size())
                        .arg(kTamanhoConfiguracao);
        return LeituraConfiguracao::Incompleta;
    }
    return LeituraConfiguracao::Lida;
}

bool GravaConfiguracao(const Configuracao& cfg, const QDir& pasta, QString* erro) {
    const QString caminho =
        detail::CaminhoNaPasta(pasta, QString::fromLatin1(kFicheiroConfiguracao));
    const auto b = CodificaConfiguracao(cfg);
    // Bytes that an existing file holds beyond the record are kept by GravaPrefixo.
    return detail::GravaPrefixo(
        caminho,
        QByteArray(reinterpret_cast<const char*>(b.data()), static_cast<qsizetype>(b.size())),
        erro);
}

Configuracao& ConfiguracaoPrograma() {
    // One record for the whole program, built on the first call. The overloads without a record
    // argument read into it and save from it, so a change made through this reference is what the
    // next save writes.
    static Configuracao programa;
    return programa;
}

LeituraConfiguracao LeConfiguracao(QString* erro) {
    return LeConfiguracao(ConfiguracaoPrograma(), QDir(), erro);
}

bool GravaConfiguracao(QString* erro) {
    return GravaConfiguracao(ConfiguracaoPrograma(), QDir(), erro);
}

QString Aparado(const QString& campo) {
    // The fill character, and the zero bytes of a record never written.
    auto enchimento = [](QChar c) { return c == u' ' || c == u'\0'; };
    qsizetype inicio = 0, fim = campo.size();
    while (inicio < fim && enchimento(campo[inicio]))
        ++inicio;
    while (fim > inicio && enchimento(campo[fim - 1]))
        --fim;
    return campo.mid(inicio, fim - inicio);
}

} // namespace talvex
