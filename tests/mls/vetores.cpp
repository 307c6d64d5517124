// Every published test-vector file for the cipher suite passes.
#include <gtest/gtest.h>

#include "apoio.hpp"
#include "agenda.hpp"
#include "arvore.hpp"
#include "grupo.hpp"
#include "mensagens.hpp"
#include "moldura.hpp"
#include "treekem.hpp"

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

namespace mls {
namespace {

using teste::carregar;
using teste::hex;

struct Arvores : ::testing::Test {
  std::unique_ptr<Provedor> provedor = provedor_padrao();
  Suite s{*provedor};
  static Arvore arvore_de(const Bytes& b) { return Arvore::de_codificada(decodificar_inteiro<ArvoreCodificada>(b, ler_arvore)); }
  bool folha_assinada(const Arvore& a, std::uint32_t i, const Bytes& id) const {
    auto* f = a.folha(i);
    return s.verificar_com_rotulo(f->chave_de_assinatura, "LeafNodeTBS", f->a_assinar(id, i), f->assinatura);
  }
};

TEST_F(Arvores, ValidacaoDaArvore) {
  for (const auto& c : carregar("tree-validation.json")) {
    auto a = arvore_de(hex(c["tree"]));
    ASSERT_EQ(a.tamanho(), c["tree_hashes"].size());
    auto todos = a.hashes_de_todos(s);
    for (std::uint32_t x = 0; x < a.tamanho(); ++x) {
      EXPECT_EQ(a.hash_do_no(s, x), hex(c["tree_hashes"][x])) << x;
      EXPECT_EQ(todos[x], hex(c["tree_hashes"][x])) << x;
      EXPECT_EQ(a.resolucao(x), c["resolutions"][x].get<std::vector<std::uint32_t>>()) << x;
    }
    EXPECT_TRUE(a.hashes_de_pai_validos(s));
    for (std::uint32_t i = 0; i < a.folhas(); ++i) {
      if (a.folha(i)) {
        EXPECT_TRUE(folha_assinada(a, i, hex(c["group_id"]))) << i;
      }
    }
  }
}

TEST_F(Arvores, HashDePaiAdulteradoERecusado) {
  auto c = carregar("tree-validation.json").back();
  auto a = arvore_de(hex(c["tree"]));
  for (std::uint32_t x = 1; x < a.tamanho(); x += 2)
    if (auto* p = a.no_pai(x)) {
      p->chave_de_cifra[0] ^= 1;
      break;
    }
  EXPECT_FALSE(a.hashes_de_pai_validos(s));
}

TEST_F(Arvores, OperacoesNaArvore) {
  for (const auto& c : carregar("tree-operations.json")) {
    auto a = arvore_de(hex(c["tree_before"]));
    EXPECT_EQ(a.hash(s), hex(c["tree_hash_before"]));
    auto p = decodificar<Proposta>(hex(c["proposal"]));
    auto remetente = c["proposal_sender"].get<std::uint32_t>();
    if (auto* add = std::get_if<PropostaAdd>(&p.valor)) {
      a.adicionar(add->pacote.folha);
    } else if (auto* up = std::get_if<PropostaUpdate>(&p.valor)) {
      a.atualizar(remetente, up->folha);
    } else {
      a.remover(std::get<PropostaRemove>(p.valor).removido);
    }
    Escritor e;
    escrever_arvore(e, a.codificada());
    EXPECT_EQ(e.dados(), hex(c["tree_after"]));
    EXPECT_EQ(a.hash(s), hex(c["tree_hash_after"]));
  }
}

TEST_F(Arvores, TreeKem) {
  for (const auto& c : carregar("treekem.json")) {
    auto arvore = arvore_de(hex(c["ratchet_tree"]));
    ASSERT_TRUE(arvore.hashes_de_pai_validos(s));
    auto id = hex(c["group_id"]);
    auto contexto_com = [&](const Arvore& a) {
      ContextoDoGrupo ctx;
      ctx.id_do_grupo = id;
      ctx.epoca = c["epoch"].get<std::uint64_t>();
      ctx.hash_da_arvore = a.hash(s);
      ctx.hash_confirmado = hex(c["confirmed_transcript_hash"]);
      return codificar(ctx);
    };
    std::map<std::uint32_t, ChavesPrivadas> chaves;
    std::map<std::uint32_t, Bytes> assinaturas;
    for (const auto& lp : c["leaves_private"]) {
      auto i = lp["index"].get<std::uint32_t>();
      auto& minhas = chaves[i];
      minhas[2 * i] = hex(lp["encryption_priv"]);
      assinaturas[i] = hex(lp["signature_priv"]);
      ASSERT_EQ(provedor->x25519_publica(minhas[2 * i]), arvore.folha(i)->chave_de_cifra);
      for (const auto& ps : lp["path_secrets"]) {
        auto no = ps["node"].get<std::uint32_t>();
        auto par = s.derivar_par(s.derivar_segredo(hex(ps["path_secret"]), "node"));
        ASSERT_EQ(par.publica, arvore.no_pai(no)->chave_de_cifra);
        minhas[no] = par.privada;
      }
    }
    for (const auto& up : c["update_paths"]) {
      auto remetente = up["sender"].get<std::uint32_t>();
      auto caminho = decodificar<CaminhoDeAtualizacao>(hex(up["update_path"]));
      auto depois = arvore;
      mesclar_caminho(s, depois, remetente, caminho);
      ASSERT_EQ(depois.hash(s), hex(up["tree_hash_after"]));
      EXPECT_TRUE(depois.hashes_de_pai_validos(s));
      EXPECT_TRUE(folha_assinada(depois, remetente, id));
      auto contexto = contexto_com(depois);
      for (const auto& [i, minhas] : chaves) {
        if (i == remetente) continue;
        auto d = decifrar_caminho(s, depois, remetente, i, minhas, caminho, contexto, {});
        EXPECT_EQ(d.segredo_no_ancestral, hex(up["path_secrets"][i]));
        EXPECT_EQ(d.segredo_do_commit, hex(up["commit_secret"]));
      }
    }
    // Each private leaf makes a fresh path that every other private leaf can take in.
    for (const auto& [i, _] : chaves) {
      auto nova = arvore;
      FolhaDoNo folha = *nova.folha(i);
      auto preparado = preparar_caminho(s, nova, i, folha, assinaturas[i], id);
      auto contexto = contexto_com(nova);
      auto caminho = cifrar_caminho(s, nova, preparado, contexto, {});
      EXPECT_TRUE(nova.hashes_de_pai_validos(s));
      for (const auto& [j, minhas] : chaves) {
        if (j == i) continue;
        auto recebida = arvore;
        mesclar_caminho(s, recebida, i, caminho);
        EXPECT_EQ(recebida, nova);
        auto d = decifrar_caminho(s, recebida, i, j, minhas, caminho, contexto_com(recebida), {});
        EXPECT_EQ(d.segredo_do_commit, preparado.segredo_do_commit);
      }
    }
  }
}

}  // namespace
}  // namespace mls

namespace mls {
namespace {

using teste::carregar;
using teste::hex;

struct Protecao : ::testing::Test {
  std::unique_ptr<Provedor> provedor = provedor_padrao();
  Suite s{*provedor};
  nlohmann::json c = carregar("message-protection.json").at(0);
  ContextoDoGrupo ctx() const {
    ContextoDoGrupo g;
    g.id_do_grupo = hex(c["group_id"]);
    g.epoca = c["epoch"].get<std::uint64_t>();
    g.hash_da_arvore = hex(c["tree_hash"]);
    g.hash_confirmado = hex(c["confirmed_transcript_hash"]);
    return g;
  }
  ArvoreDeSegredos segredos() const { return ArvoreDeSegredos(hex(c["encryption_secret"]), folhas); }
  std::uint32_t folhas = 2;

  ConteudoAutenticado abrir_privada(const Bytes& b) {
    auto m = decodificar<MensagemMls>(b);
    auto arvore = segredos();
    auto a = desproteger_privada(s, std::get<MensagemPrivada>(m.corpo), arvore, hex(c["sender_data_secret"]), {});
    EXPECT_TRUE(verificar_conteudo(s, a, ctx(), hex(c["signature_pub"])));
    return a;
  }
  ConteudoAutenticado abrir_publica(const Bytes& b) {
    auto m = decodificar<MensagemMls>(b);
    auto a = desproteger_publica(s, std::get<MensagemPublica>(m.corpo), ctx(), hex(c["membership_key"]));
    EXPECT_TRUE(verificar_conteudo(s, a, ctx(), hex(c["signature_pub"])));
    return a;
  }
  // Our own protection of the same content opens again.
  void refazer(ConteudoAutenticado a) {
    a.formato = FormatoDeFio::private_message;
    assinar_conteudo(s, a, ctx(), hex(c["signature_priv"]));
    auto arvore = segredos();
    auto m = proteger_privada(s, a, arvore, hex(c["sender_data_secret"]));
    auto de_novo = segredos();
    auto b = desproteger_privada(s, m, de_novo, hex(c["sender_data_secret"]), {});
    EXPECT_EQ(b.conteudo, a.conteudo);
    EXPECT_TRUE(verificar_conteudo(s, b, ctx(), hex(c["signature_pub"])));
    if (a.conteudo.tipo() != TipoDeConteudo::application) {
      a.formato = FormatoDeFio::public_message;
      assinar_conteudo(s, a, ctx(), hex(c["signature_priv"]));
      auto p = proteger_publica(s, a, ctx(), hex(c["membership_key"]));
      EXPECT_EQ(desproteger_publica(s, p, ctx(), hex(c["membership_key"])).conteudo, a.conteudo);
    }
  }
};

TEST_F(Protecao, PropostaCommitEAplicacao) {
  auto proposta = decodificar<Proposta>(hex(c["proposal"]));
  auto commit = decodificar<Commit>(hex(c["commit"]));
  for (const auto& campo : {"proposal_priv", "proposal_pub"}) {
    auto a = campo == std::string("proposal_priv") ? abrir_privada(hex(c[campo])) : abrir_publica(hex(c[campo]));
    EXPECT_EQ(std::get<Proposta>(a.conteudo.corpo), proposta);
    refazer(a);
  }
  for (const auto& campo : {"commit_priv", "commit_pub"}) {
    auto a = campo == std::string("commit_priv") ? abrir_privada(hex(c[campo])) : abrir_publica(hex(c[campo]));
    EXPECT_EQ(std::get<Commit>(a.conteudo.corpo), commit);
    refazer(a);
  }
  auto a = abrir_privada(hex(c["application_priv"]));
  EXPECT_EQ(std::get<Bytes>(a.conteudo.corpo), hex(c["application"]));
  refazer(a);
}

TEST_F(Protecao, AdulteracaoERecusada) {
  auto original = hex(c["application_priv"]);
  for (std::size_t pos : {original.size() - 1, original.size() - 40, std::size_t{60}}) {
    auto b = original;
    b[pos] ^= 0x01;
    EXPECT_THROW(abrir_privada(b), FalhaMls) << pos;
  }
  auto pub = hex(c["commit_pub"]);
  pub[pub.size() - 1] ^= 1;  // membership tag
  EXPECT_THROW(abrir_publica(pub), FalhaMls);
}

}  // namespace
}  // namespace mls

namespace mls {
namespace {

using teste::carregar;
using teste::hex;

TEST(Vetores, BoasVindas) {
  auto provedor = provedor_padrao();
  Suite s(*provedor);
  for (const auto& c : carregar("welcome.json")) {
    auto kp = std::get<PacoteDeChave>(decodificar<MensagemMls>(hex(c["key_package"])).corpo);
    auto b = std::get<BoasVindas>(decodificar<MensagemMls>(hex(c["welcome"])).corpo);
    auto aberto = abrir_boas_vindas(s, b, ChavesDoPacote{kp, hex(c["init_priv"]), {}});
    Escritor tbs;
    aberto.info.escrever_conteudo(tbs);
    EXPECT_TRUE(s.verificar_com_rotulo(hex(c["signer_pub"]), "GroupInfoTBS", tbs.dados(), aberto.info.assinatura));
    auto ep = agendar(s, aberto.segredos.segredo_de_entrada, Bytes(Suite::nh, 0), aberto.info.contexto);
    EXPECT_EQ(s.mac(ep.confirmacao, aberto.info.contexto.hash_confirmado), aberto.info.etiqueta_de_confirmacao);
    auto outra = kp;
    outra.chave_de_inicio[0] ^= 1;
    EXPECT_THROW(abrir_boas_vindas(s, b, ChavesDoPacote{outra, hex(c["init_priv"]), {}}), FalhaMls);
  }
}

}  // namespace
}  // namespace mls
