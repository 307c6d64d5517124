// The decoders are strict: every malformed byte string is refused as malformed.
#include <gtest/gtest.h>

#include "apoio.hpp"
#include "mensagens.hpp"

namespace mls {
namespace {

struct CasoDeVetor {
  const char* nome;
  Bytes dados;
};

class VetoresMalformados : public ::testing::TestWithParam<CasoDeVetor> {};

TEST_P(VetoresMalformados, Recusados) {
  Leitor l(GetParam().dados);
  EXPECT_THROW((void)l.vetor(), FalhaDeFormato);
}

INSTANTIATE_TEST_SUITE_P(
    Codec, VetoresMalformados,
    ::testing::Values(CasoDeVetor{"prefixo 11 reservado", {0xc0, 0, 0, 0, 0, 0, 0, 1, 0}},
                      CasoDeVetor{"dois bytes não mínimos", {0x40, 0x05, 1, 2, 3, 4, 5}},
                      CasoDeVetor{"quatro bytes não mínimos", {0x80, 0x00, 0x00, 0x05, 1, 2, 3, 4, 5}},
                      CasoDeVetor{"comprimento além do fim", {0x05, 1, 2, 3}},
                      CasoDeVetor{"comprimento enorme", {0xbf, 0xff, 0xff, 0xff, 1}},
                      CasoDeVetor{"cabeçalho truncado", {0x40}},
                      CasoDeVetor{"vazio", {}}),
    [](const auto& info) {
      std::string n = info.param.nome;
      for (auto& c : n)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      return n;
    });

// Every proper prefix and every one-byte extension of a valid message is refused.
TEST(Codec, TruncamentosEBytesSobrando) {
  auto c = teste::carregar("messages.json").at(0);
  for (auto campo : {"mls_welcome", "mls_group_info", "mls_key_package", "public_message_commit", "private_message"}) {
    auto b = teste::hex(c[campo]);
    for (std::size_t n = 0; n < b.size(); ++n) {
      EXPECT_THROW(decodificar<MensagemMls>(Vista(b).first(n)), FalhaDeFormato) << campo << " " << n;
    }
    auto mais = b;
    mais.push_back(0);
    EXPECT_THROW(decodificar<MensagemMls>(mais), FalhaDeFormato) << campo;
  }
}

TEST(Codec, ValoresDeEnumeracaoEOpcionaisInvalidos) {
  auto c = teste::carregar("messages.json").at(0);
  auto kp = teste::hex(c["mls_key_package"]);
  struct Caso {
    const char* nome;
    std::size_t posicao;
    std::uint8_t valor;
  };
  // Header: version (2 bytes), wire format (2 bytes).
  for (const auto& caso : {Caso{"versão", 1, 2}, Caso{"formato de fio 6", 3, 6}, Caso{"formato de fio 0", 3, 0}}) {
    auto b = kp;
    b[caso.posicao] = caso.valor;
    EXPECT_THROW(decodificar<MensagemMls>(b), FalhaMls) << caso.nome;
  }
  Bytes opcional_invalido = {0x02, 0x01};  // GroupSecrets: empty joiner secret, optional marker 2
  EXPECT_THROW(decodificar<SegredosDoGrupo>(opcional_invalido), FalhaDeFormato);
  Bytes extensoes_repetidas = {0x06, 0x00, 0x0a, 0x00, 0x00, 0x0a, 0x00};
  Leitor l(extensoes_repetidas);
  EXPECT_THROW(ler_extensoes(l), FalhaDeFormato);
}

}  // namespace
}  // namespace mls
