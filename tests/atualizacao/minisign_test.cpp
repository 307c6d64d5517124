#include "apoio_de_atualizacao.hpp"
#include "atualizador/minisign.hpp"

#include <gtest/gtest.h>

namespace pirela::atualizacao {
namespace {

using teste::ChaveDeTeste;

class Minisign : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    chave_ = new ChaveDeTeste;
    outra_ = new ChaveDeTeste;
  }
  static void TearDownTestSuite() {
    delete chave_;
    delete outra_;
  }
  static ChaveDeTeste* chave_;
  static ChaveDeTeste* outra_;
  const std::string pacote_ = std::string("\x7f" "ELF pacote de teste\0com zero", 28);
};
ChaveDeTeste* Minisign::chave_ = nullptr;
ChaveDeTeste* Minisign::outra_ = nullptr;

TEST_F(Minisign, SignatureOfTheToolVerifies) {
  const auto assinatura = chave_->assinar(pacote_);
  EXPECT_EQ(verificar_assinatura(pacote_, assinatura, chave_->publica()), std::nullopt);
  // The manifest may also carry the signature file as base64.
  EXPECT_EQ(verificar_assinatura(pacote_, teste::base64(assinatura), chave_->publica()), std::nullopt);
}

TEST_F(Minisign, EveryTamperingIsRefused) {
  const auto assinatura = chave_->assinar(pacote_);
  auto um_byte = pacote_;
  um_byte[5] ^= 1;
  auto comentario = assinatura;
  comentario.replace(comentario.find("\ntrusted comment: ") + 18, 1, "X");
  struct Caso {
    const char* nome;
    std::string pacote, assinatura, chave;
    Falha falha;
  } casos[] = {
      {"one_byte_changed", um_byte, assinatura, chave_->publica(), Falha::assinatura_invalida},
      {"byte_appended", pacote_ + "x", assinatura, chave_->publica(), Falha::assinatura_invalida},
      {"trusted_comment_changed", pacote_, comentario, chave_->publica(), Falha::assinatura_invalida},
      {"other_key", pacote_, assinatura, outra_->publica(), Falha::assinatura_invalida},
      {"signed_by_other_key", pacote_, outra_->assinar(pacote_), chave_->publica(), Falha::assinatura_invalida},
      {"signature_unreadable", pacote_, "untrusted comment: x\nnão é base64\n", chave_->publica(),
       Falha::assinatura_invalida},
      {"signature_empty", pacote_, "", chave_->publica(), Falha::assinatura_invalida},
      {"key_unreadable", pacote_, assinatura, "não é uma chave", Falha::chave_invalida},
      {"key_empty", pacote_, assinatura, "", Falha::chave_invalida},
  };
  for (const auto& c : casos) EXPECT_EQ(verificar_assinatura(c.pacote, c.assinatura, c.chave), c.falha) << c.nome;
}

// Same key bytes but another key id: minisign refuses the key id mismatch.
TEST_F(Minisign, KeyIdMustMatch) {
  const auto assinatura = chave_->assinar(pacote_);
  // The key file: a comment line, then base64 of "Ed" + key id (8) + key (32).
  auto arquivo = teste::de_base64(chave_->publica());
  const auto quebra = arquivo.find('\n');
  auto linha = teste::de_base64(arquivo.substr(quebra + 1));
  ASSERT_EQ(linha.size(), 42u);
  linha[2] ^= 1;
  const auto outra_id = teste::base64(arquivo.substr(0, quebra + 1) + teste::base64(linha) + "\n");
  EXPECT_EQ(verificar_assinatura(pacote_, assinatura, outra_id), Falha::assinatura_invalida);
}

}  // namespace
}  // namespace pirela::atualizacao
