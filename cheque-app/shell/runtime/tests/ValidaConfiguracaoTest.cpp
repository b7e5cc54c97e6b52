// The soundness check of a settings record: the installation's record and
// one read back are sound; a single field no settings form writes is named.
#include "talvex/runtime/ValidaConfiguracao.h"
#include "talvex/runtime/Instalacao.h"

#include <gtest/gtest.h>

#include <functional>

using namespace talvex;

namespace {

// Takes the record of ConfiguracaoPadrao(4321) as the sound one and expects ProblemaConfiguracao
// to find nothing in it, both directly and after encoding and decoding. The parametrised test then
// spoils one field of a fresh record per case and compares the message it gets.
TEST(ValidaConfiguracao, TheInstallationsRecordIsSoundAlsoWhenReadBack) {
    const Configuracao c = ConfiguracaoPadrao(4321);
    EXPECT_EQ(ProblemaConfiguracao(c), std::nullopt);
    const auto bytes = CodificaConfiguracao(c);
    EXPECT_EQ(ProblemaConfiguracao(DescodificaConfiguracao(bytes)), std::nullopt);
}

struct CasoCampo {
    const char* esperado;
    // Each case changes a single field, so the message can only come from that field.
    std::function<void(Configuracao&)> estraga;
};

class CampoEstragado : public ::testing::TestWithParam<CasoCampo> {};

TEST_P(CampoEstragado, IsNamedWithItsValue) {
    Configuracao c = ConfiguracaoPadrao(4321);
    GetParam().estraga(c);
    const auto p = ProblemaConfiguracao(c);
    ASSERT_TRUE(p.has_value());
    // The whole message is compared, not a part of it. Array fields are named counting from one,
    // so DatadoTX[1] appears as DatadoTX(2), and the text field is reported without repeating its
    // unprintable content.
    EXPECT_EQ(*p, QString::fromUtf8(GetParam().esperado));
}

INSTANTIATE_TEST_SUITE_P(
    Campos, CampoEstragado,
    ::testing::Values(
        CasoCampo{"o campo CruzarCheque tem o valor 7",
                  [](Configuracao& c) { c.CruzarCheque = 7; }},
        CasoCampo{"o campo Modelo tem o valor 0", [](Configuracao& c) { c.Modelo = 0; }},
        CasoCampo{"o campo Datado tem o valor 6", [](Configuracao& c) { c.Datado = 6; }},
        CasoCampo{"o campo TamanhoLetra tem o valor -3",
                  [](Configuracao& c) { c.TamanhoLetra = -3; }},
        CasoCampo{"o campo DatadoTX(2) tem o valor -15",
                  [](Configuracao& c) { c.DatadoTX[1] = -15; }},
        CasoCampo{"o campo LocalEmissao tem caracteres que não são texto",
                  [](Configuracao& c) { c.LocalEmissao = QStringLiteral("Lis\x01\x02oa"); }}));

} // namespace
