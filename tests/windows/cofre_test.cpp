// The credential vault against Wine's credential store.
#include "cofre/cofre.hpp"

#include <gtest/gtest.h>
#include <windows.h>
#include <wincred.h>

#include <random>
#include <string>
#include <vector>

namespace pirela::cofre {
namespace {

// Each run gets its own service name, so parallel runs never share an entry.
std::string servico_desta_execucao() {
  return "br.com.pirela.app.teste." + std::to_string(GetCurrentProcessId()) + "." +
         std::to_string(std::random_device{}());
}

std::wstring largo(const std::string& ascii) { return std::wstring(ascii.begin(), ascii.end()); }

class Cofre : public testing::Test {
 protected:
  void SetUp() override {
    auto e = abrir_entrada(servico_desta_execucao(), "refresh");
    ASSERT_TRUE(e);
    entrada = *e;
    alvo = L"refresh." + largo(entrada.servico);
  }
  void TearDown() override { (void)apagar(entrada); }

  // Writes a blob of other bytes under the entry's names, as another client may.
  void gravar_de_fora(std::vector<BYTE> blob) {
    std::wstring usuario = L"refresh";
    CREDENTIALW c{};
    c.Type = CRED_TYPE_GENERIC;
    c.TargetName = alvo.data();
    c.CredentialBlobSize = static_cast<DWORD>(blob.size());
    c.CredentialBlob = blob.data();
    c.Persist = CRED_PERSIST_LOCAL_MACHINE;
    c.UserName = usuario.data();
    ASSERT_TRUE(CredWriteW(&c, 0)) << GetLastError();
  }

  Entrada entrada;
  std::wstring alvo;
};

TEST(AbrirEntrada, RecusaNomesQueOArmazemNaoGuarda) {
  EXPECT_TRUE(abrir_entrada("br.com.pirela.app", "refresh"));
  EXPECT_FALSE(abrir_entrada("", "refresh"));
  EXPECT_FALSE(abrir_entrada(std::string("a\0b", 3), "refresh"));
  EXPECT_FALSE(abrir_entrada("a\xFF", "refresh"));
}

TEST_F(Cofre, GuardaSubstituiLeEApaga) {
  EXPECT_FALSE(ler(entrada));
  EXPECT_FALSE(apagar(entrada)) << "nothing stored is a failure the callers drop";
  ASSERT_TRUE(guardar(entrada, "primeiro"));
  ASSERT_TRUE(guardar(entrada, "segundo"));
  EXPECT_EQ(ler(entrada), "segundo");
  EXPECT_TRUE(apagar(entrada));
  EXPECT_FALSE(ler(entrada));
}

TEST_F(Cofre, EntradasDeOutroUsuarioOuServicoNaoSeMisturam) {
  auto outro_usuario = abrir_entrada(entrada.servico, "outro");
  auto outro_servico = abrir_entrada(entrada.servico + ".b", "refresh");
  ASSERT_TRUE(outro_usuario && outro_servico);
  ASSERT_TRUE(guardar(entrada, "meu"));
  EXPECT_FALSE(ler(*outro_usuario));
  EXPECT_FALSE(ler(*outro_servico));
}

struct CasoDeSegredo {
  const char* nome;
  std::string segredo;
  bool aceito;
};

class SegredosGuardados : public Cofre, public testing::WithParamInterface<CasoDeSegredo> {};

TEST_P(SegredosGuardados, VoltamIguaisOuSaoRecusados) {
  ASSERT_TRUE(guardar(entrada, "anterior"));
  EXPECT_EQ(guardar(entrada, GetParam().segredo), GetParam().aceito);
  EXPECT_EQ(ler(entrada), GetParam().aceito ? GetParam().segredo : "anterior");
}

// 1280 UTF-16 code units is the most the store takes; a character outside the
// Basic Multilingual Plane takes two of them.
INSTANTIATE_TEST_SUITE_P(
    Casos, SegredosGuardados,
    testing::Values(CasoDeSegredo{"vazio", "", true}, CasoDeSegredo{"com_nulo", std::string("a\0b", 3), true},
                    CasoDeSegredo{"nao_ascii", "ç€😀", true}, CasoDeSegredo{"no_limite", std::string(1280, 'x'), true},
                    CasoDeSegredo{"acima_do_limite", std::string(1281, 'x'), false},
                    CasoDeSegredo{"limite_com_par_substituto", std::string(1278, 'x') + "😀", true},
                    CasoDeSegredo{"par_substituto_passa_do_limite", std::string(1279, 'x') + "😀", false},
                    CasoDeSegredo{"nao_utf8", "a\xFF", false},
                    CasoDeSegredo{"substituto_codificado", "a\xED\xA0\x80", false}),
    [](const auto& info) { return std::string(info.param.nome); });

TEST_F(Cofre, FormaGuardadaVistaDeFora) {
  ASSERT_TRUE(guardar(entrada, "t\xC3\xA7😀"));
  CREDENTIALW* c = nullptr;
  ASSERT_TRUE(CredReadW(alvo.c_str(), CRED_TYPE_GENERIC, 0, &c)) << GetLastError();
  EXPECT_EQ(c->Type, static_cast<DWORD>(CRED_TYPE_GENERIC));
  EXPECT_EQ(c->Flags, 0u);
  EXPECT_EQ(c->Persist, static_cast<DWORD>(CRED_PERSIST_ENTERPRISE));
  EXPECT_EQ(c->AttributeCount, 0u);
  EXPECT_STREQ(c->UserName, L"refresh");
  EXPECT_TRUE(c->TargetAlias == nullptr || *c->TargetAlias == L'\0');
  EXPECT_TRUE(c->Comment && *c->Comment);
  // UTF-16LE code units, no terminator.
  const std::vector<BYTE> esperado = {'t', 0, 0xE7, 0, 0x3D, 0xD8, 0x00, 0xDE};
  EXPECT_EQ(std::vector<BYTE>(c->CredentialBlob, c->CredentialBlob + c->CredentialBlobSize), esperado);
  CredFree(c);
}

struct CasoDeFora {
  const char* nome;
  std::vector<BYTE> blob;
  std::optional<std::string> lido;
};

class GravadoDeFora : public Cofre, public testing::WithParamInterface<CasoDeFora> {};

TEST_P(GravadoDeFora, SoTextoValidoSeLe) {
  gravar_de_fora(GetParam().blob);
  EXPECT_EQ(ler(entrada), GetParam().lido);
}

INSTANTIATE_TEST_SUITE_P(Casos, GravadoDeFora,
                         testing::Values(CasoDeFora{"texto", {'o', 0, 'k', 0}, "ok"},
                                         CasoDeFora{"numero_impar_de_bytes", {'o', 0, 'k'}, std::nullopt},
                                         CasoDeFora{"substituto_sem_par", {'a', 0, 0x3D, 0xD8}, std::nullopt},
                                         CasoDeFora{"substituto_baixo_sozinho", {0x00, 0xDE, 'a', 0}, std::nullopt}),
                         [](const auto& info) { return std::string(info.param.nome); });

}  // namespace
}  // namespace pirela::cofre
