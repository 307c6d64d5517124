// Every published test-vector file for the cipher suite passes.
#include <gtest/gtest.h>

#include "apoio.hpp"
#include "arvore.hpp"
#include "mensagens.hpp"

namespace mls {
namespace {

using teste::carregar;
using teste::hex;

std::optional<std::uint32_t> opcional(const nlohmann::json& v) {
  if (v.is_null()) return std::nullopt;
  return v.get<std::uint32_t>();
}

TEST(Vetores, MatematicaDaArvore) {
  for (const auto& c : carregar("tree-math.json")) {
    auto n = c["n_leaves"].get<std::uint32_t>();
    ASSERT_EQ(indices::largura(n), c["n_nodes"].get<std::uint32_t>());
    ASSERT_EQ(indices::raiz(n), c["root"].get<std::uint32_t>());
    for (std::uint32_t x = 0; x < indices::largura(n); ++x) {
      auto quando = [&](auto f) -> std::optional<std::uint32_t> {
        try {
          return f();
        } catch (const FalhaMls&) {
          return std::nullopt;
        }
      };
      EXPECT_EQ(quando([&] { return indices::esquerda(x); }), opcional(c["left"][x])) << n << " " << x;
      EXPECT_EQ(quando([&] { return indices::direita(x); }), opcional(c["right"][x])) << n << " " << x;
      EXPECT_EQ(quando([&] { return indices::pai(x, n); }), opcional(c["parent"][x])) << n << " " << x;
      EXPECT_EQ(quando([&] { return indices::irmao(x, n); }), opcional(c["sibling"][x])) << n << " " << x;
    }
  }
}

TEST(Vetores, CabecalhosDeComprimento) {
  for (const auto& c : carregar("deserialization.json")) {
    auto cabecalho = hex(c["vlbytes_header"]);
    Leitor l(cabecalho);
    EXPECT_EQ(l.varint(), c["length"].get<std::uint64_t>());
    EXPECT_TRUE(l.fim());
    Escritor e;
    e.varint(c["length"].get<std::uint64_t>());
    EXPECT_EQ(e.dados(), cabecalho);
  }
}

// Decodes with `ler`, re-encodes with `escrever` and expects the same bytes.
template <class Ler, class Escrever>
void ida_e_volta(const Bytes& dados, Ler ler, Escrever escrever, const std::string& nome) {
  Leitor l(dados);
  auto valor = ler(l);
  ASSERT_TRUE(l.fim()) << nome;
  Escritor e;
  escrever(e, valor);
  EXPECT_EQ(e.dados(), dados) << nome;
}

// A proposal body is read as the whole proposal with its type in front.
void corpo_de_proposta(const Bytes& corpo, TipoDeProposta tipo, const std::string& nome) {
  Bytes completo = {0, static_cast<std::uint8_t>(tipo)};
  completo.insert(completo.end(), corpo.begin(), corpo.end());
  ASSERT_EQ(codificar(decodificar<Proposta>(completo)), completo) << nome;
}

TEST(Vetores, Mensagens) {
  auto casos = carregar("messages.json");
  ASSERT_FALSE(casos.empty());
  for (const auto& c : casos) {
    for (auto campo : {"mls_welcome", "mls_group_info", "mls_key_package", "public_message_application",
                       "public_message_proposal", "public_message_commit", "private_message"}) {
      auto b = hex(c[campo]);
      EXPECT_EQ(codificar(decodificar<MensagemMls>(b)), b) << campo;
    }
    ida_e_volta(hex(c["ratchet_tree"]), ler_arvore, escrever_arvore, "ratchet_tree");
    auto gs = hex(c["group_secrets"]);
    EXPECT_EQ(codificar(decodificar<SegredosDoGrupo>(gs)), gs);
    auto commit = hex(c["commit"]);
    EXPECT_EQ(codificar(decodificar<Commit>(commit)), commit);
    corpo_de_proposta(hex(c["add_proposal"]), TipoDeProposta::add, "add");
    corpo_de_proposta(hex(c["update_proposal"]), TipoDeProposta::update, "update");
    corpo_de_proposta(hex(c["remove_proposal"]), TipoDeProposta::remove, "remove");
    corpo_de_proposta(hex(c["pre_shared_key_proposal"]), TipoDeProposta::psk, "psk");
    corpo_de_proposta(hex(c["re_init_proposal"]), TipoDeProposta::reinit, "reinit");
    corpo_de_proposta(hex(c["external_init_proposal"]), TipoDeProposta::external_init, "external_init");
    corpo_de_proposta(hex(c["group_context_extensions_proposal"]), TipoDeProposta::group_context_extensions,
                      "group_context_extensions");
  }
}

}  // namespace
}  // namespace mls
