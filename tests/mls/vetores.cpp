// Every published test-vector file for the cipher suite passes.
#include <gtest/gtest.h>

#include "apoio.hpp"
#include "agenda.hpp"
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

namespace mls {
namespace {

using teste::carregar;
using teste::hex;

struct ComProvedor : ::testing::Test {
  std::unique_ptr<Provedor> provedor = provedor_padrao();
  Suite s{*provedor};
};

TEST_F(ComProvedor, CriptografiaBasica) {
  for (const auto& c : carregar("crypto-basics.json")) {
    const auto& r = c["ref_hash"];
    EXPECT_EQ(s.hash_de_ref(r["label"].get<std::string>(), hex(r["value"])), hex(r["out"]));
    const auto& x = c["expand_with_label"];
    EXPECT_EQ(s.expandir_com_rotulo(hex(x["secret"]), x["label"].get<std::string>(), hex(x["context"]),
                                    x["length"].get<std::size_t>()),
              hex(x["out"]));
    const auto& d = c["derive_secret"];
    EXPECT_EQ(s.derivar_segredo(hex(d["secret"]), d["label"].get<std::string>()), hex(d["out"]));
    const auto& t = c["derive_tree_secret"];
    EXPECT_EQ(s.derivar_segredo_da_arvore(hex(t["secret"]), t["label"].get<std::string>(),
                                          t["generation"].get<std::uint32_t>(), t["length"].get<std::size_t>()),
              hex(t["out"]));
    const auto& a = c["sign_with_label"];
    auto rotulo = a["label"].get<std::string>();
    EXPECT_TRUE(s.verificar_com_rotulo(hex(a["pub"]), rotulo, hex(a["content"]), hex(a["signature"])));
    auto minha = s.assinar_com_rotulo(hex(a["priv"]), rotulo, hex(a["content"]));
    EXPECT_TRUE(s.verificar_com_rotulo(hex(a["pub"]), rotulo, hex(a["content"]), minha));
    auto adulterado = hex(a["content"]);
    adulterado[0] ^= 1;
    EXPECT_FALSE(s.verificar_com_rotulo(hex(a["pub"]), rotulo, adulterado, hex(a["signature"])));
    const auto& e = c["encrypt_with_label"];
    auto rot = e["label"].get<std::string>();
    CifraHpke dada{hex(e["kem_output"]), hex(e["ciphertext"])};
    EXPECT_EQ(s.decifrar_com_rotulo(hex(e["priv"]), rot, hex(e["context"]), dada), hex(e["plaintext"]));
    auto nova = s.cifrar_com_rotulo(hex(e["pub"]), rot, hex(e["context"]), hex(e["plaintext"]));
    EXPECT_EQ(s.decifrar_com_rotulo(hex(e["priv"]), rot, hex(e["context"]), nova), hex(e["plaintext"]));
    EXPECT_EQ(s.decifrar_com_rotulo(hex(e["priv"]), rot + "x", hex(e["context"]), nova), std::nullopt);
  }
}

TEST_F(ComProvedor, AgendaDeChaves) {
  for (const auto& c : carregar("key-schedule.json")) {
    auto inicio = hex(c["initial_init_secret"]);
    std::uint64_t epoca = 0;
    for (const auto& ep : c["epochs"]) {
      ContextoDoGrupo ctx;
      ctx.id_do_grupo = hex(c["group_id"]);
      ctx.epoca = epoca++;
      ctx.hash_da_arvore = hex(ep["tree_hash"]);
      ctx.hash_confirmado = hex(ep["confirmed_transcript_hash"]);
      ASSERT_EQ(codificar(ctx), hex(ep["group_context"]));
      auto entrada = segredo_de_entrada(s, inicio, hex(ep["commit_secret"]), ctx);
      ASSERT_EQ(entrada, hex(ep["joiner_secret"]));
      auto r = agendar(s, entrada, hex(ep["psk_secret"]), ctx);
      EXPECT_EQ(r.boas_vindas, hex(ep["welcome_secret"]));
      EXPECT_EQ(r.inicio, hex(ep["init_secret"]));
      EXPECT_EQ(r.remetente, hex(ep["sender_data_secret"]));
      EXPECT_EQ(r.cifra, hex(ep["encryption_secret"]));
      EXPECT_EQ(r.exportador, hex(ep["exporter_secret"]));
      EXPECT_EQ(r.autenticador, hex(ep["epoch_authenticator"]));
      EXPECT_EQ(r.externo, hex(ep["external_secret"]));
      EXPECT_EQ(r.confirmacao, hex(ep["confirmation_key"]));
      EXPECT_EQ(r.membro, hex(ep["membership_key"]));
      EXPECT_EQ(r.retomada, hex(ep["resumption_psk"]));
      EXPECT_EQ(s.derivar_par(r.externo).publica, hex(ep["external_pub"]));
      // The published exporter label is used as the text it is written in, not decoded.
      const auto& x = ep["exporter"];
      EXPECT_EQ(exportar_segredo(s, r.exportador, bytes_de(x["label"].get<std::string>()), hex(x["context"]), x["length"].get<std::size_t>()),
                hex(x["secret"]));
      inicio = r.inicio;
    }
  }
}

TEST_F(ComProvedor, SegredoDePsk) {
  for (const auto& c : carregar("psk_secret.json")) {
    std::vector<std::pair<IdDePsk, Bytes>> psks;
    for (const auto& p : c["psks"]) {
      IdDePsk id;
      id.tipo = 1;
      id.id_externo = hex(p["psk_id"]);
      id.nonce = hex(p["psk_nonce"]);
      psks.emplace_back(id, hex(p["psk"]));
    }
    EXPECT_EQ(segredo_de_psk(s, psks), hex(c["psk_secret"]));
  }
}

TEST_F(ComProvedor, HashesDeTranscricao) {
  for (const auto& c : carregar("transcript-hashes.json")) {
    auto ac = decodificar<ConteudoAutenticado>(hex(c["authenticated_content"]));
    auto confirmado = hash_confirmado(s, hex(c["interim_transcript_hash_before"]), ac);
    EXPECT_EQ(confirmado, hex(c["confirmed_transcript_hash_after"]));
    EXPECT_EQ(s.mac(hex(c["confirmation_key"]), confirmado), ac.autenticacao.etiqueta_de_confirmacao);
    EXPECT_EQ(hash_interino(s, confirmado, ac.autenticacao.etiqueta_de_confirmacao),
              hex(c["interim_transcript_hash_after"]));
  }
}

TEST_F(ComProvedor, ArvoreDeSegredos) {
  for (const auto& c : carregar("secret-tree.json")) {
    const auto& sd = c["sender_data"];
    auto k = chave_dos_dados_do_remetente(s, hex(sd["sender_data_secret"]), hex(sd["ciphertext"]));
    EXPECT_EQ(k.chave, hex(sd["key"]));
    EXPECT_EQ(k.nonce, hex(sd["nonce"]));
    auto folhas = static_cast<std::uint32_t>(c["leaves"].size());
    ArvoreDeSegredos arvore(hex(c["encryption_secret"]), folhas);
    for (std::uint32_t i = 0; i < folhas; ++i) {
      for (const auto& g : c["leaves"][i]) {
        auto geracao = g["generation"].get<std::uint32_t>();
        auto h = arvore.catraca(s, i, TipoDeCatraca::handshake).para(s, geracao, 5, 1000);
        auto a = arvore.catraca(s, i, TipoDeCatraca::application).para(s, geracao, 5, 1000);
        EXPECT_EQ(h.chave, hex(g["handshake_key"]));
        EXPECT_EQ(h.nonce, hex(g["handshake_nonce"]));
        EXPECT_EQ(a.chave, hex(g["application_key"]));
        EXPECT_EQ(a.nonce, hex(g["application_nonce"]));
      }
    }
  }
}

}  // namespace
}  // namespace mls
