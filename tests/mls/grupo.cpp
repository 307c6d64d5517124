// Group operations end to end between members of this library, and refusals of bad input.
#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "cliente.hpp"

namespace mls {
namespace {

constexpr std::uint64_t agora = 1'800'000'000;

Bytes texto(std::string_view t) { return bytes_de(t); }

template <class T>
T certo(Resultado<T> r) {
  if (!r.ok()) throw std::runtime_error("falhou: " + r.erro().texto);
  return std::move(r).valor();
}

struct Participante {
  Armazem armazem;
  Cliente cliente;
  Participante(const Provedor& p, std::string_view nome)
      : cliente(certo(Cliente::novo(p, armazem, texto(nome)))) {}
};

struct Grupos : ::testing::Test {
  std::unique_ptr<Provedor> provedor = provedor_padrao();
  Bytes id = texto("dm-123.0");
  std::vector<std::unique_ptr<Participante>> membros;

  Participante& novo(std::string_view nome) {
    membros.push_back(std::make_unique<Participante>(*provedor, nome));
    return *membros.back();
  }
  // `dono` creates the group and adds every other participant through one Welcome.
  void formar(Participante& dono, const std::vector<Participante*>& outros) {
    certo(dono.cliente.criar_grupo(id, agora));
    std::vector<Bytes> pacotes;
    for (auto* o : outros) pacotes.push_back(certo(o->cliente.novo_pacote(agora)));
    auto p = certo(dono.cliente.adicionar(id, pacotes, agora));
    certo(dono.cliente.confirmar(id));
    for (auto* o : outros) {
      EXPECT_EQ(certo(o->cliente.entrar(p.boas_vindas)), id);
    }
  }
  // a, b, c and d form the group and a removes c: leaf 2 is blank while d keeps the tree
  // at four leaves, and b has kept the epoch it left. Returns a and b.
  std::pair<Participante&, Participante&> quatro_sem_c() {
    auto& a = novo("a");
    auto& b = novo("b");
    auto& c = novo("c");
    auto& d = novo("d");
    formar(a, {&b, &c, &d});
    auto saida = certo(a.cliente.remover(id, {texto("c")}, agora));
    certo(a.cliente.confirmar(id));
    certo(b.cliente.receber(id, saida.commit, agora));
    return {a, b};
  }
  // Every listed participant receives the message and reads `esperado`.
  void todos_leem(const Bytes& m, const std::vector<Participante*>& quem, const Bytes& esperado) {
    for (auto* q : quem) {
      auto r = certo(q->cliente.receber(id, m, agora));
      EXPECT_EQ(r.tipo, TipoDeConteudo::application);
      EXPECT_EQ(r.dados, esperado);
    }
  }
  std::vector<Bytes> identidades(Participante& p) {
    std::vector<Bytes> r;
    for (const auto& m : certo(p.cliente.membros(id))) r.push_back(m.identidade);
    return r;
  }
};

TEST_F(Grupos, CriarAdicionarConversarERemover) {
  auto& a = novo("a");
  auto& b = novo("b");
  auto& c = novo("c");
  formar(a, {&b, &c});
  for (auto* p : {&a, &b, &c}) {
    EXPECT_EQ(certo(p->cliente.epoca(id)), 1u);
    EXPECT_EQ(identidades(*p), (std::vector<Bytes>{texto("a"), texto("b"), texto("c")}));
  }
  todos_leem(certo(a.cliente.cifrar(id, texto("olá"))), {&b, &c}, texto("olá"));
  todos_leem(certo(c.cliente.cifrar(id, texto("oi"))), {&a, &b}, texto("oi"));

  auto saida = certo(b.cliente.remover(id, {texto("c")}, agora));
  EXPECT_TRUE(saida.boas_vindas.empty());
  EXPECT_EQ(saida.epoca, 1u);
  EXPECT_EQ(certo(b.cliente.epoca(id)), 1u);  // pending until confirmed
  certo(b.cliente.confirmar(id));
  auto ra = certo(a.cliente.receber(id, saida.commit, agora));
  EXPECT_EQ(ra.tipo, TipoDeConteudo::commit);
  EXPECT_TRUE(ra.entraram.empty());
  EXPECT_TRUE(certo(c.cliente.receber(id, saida.commit, agora)).removido);
  EXPECT_FALSE(c.cliente.cifrar(id, texto("ainda aqui?")).ok());
  for (auto* p : {&a, &b}) {
    EXPECT_EQ(certo(p->cliente.epoca(id)), 2u);
    EXPECT_EQ(identidades(*p), (std::vector<Bytes>{texto("a"), texto("b")}));
  }
  todos_leem(certo(b.cliente.cifrar(id, texto("só nós"))), {&a}, texto("só nós"));

  // Someone new is added by a member who did not create the group; the commit names them.
  auto& d = novo("d");
  auto entrada = certo(a.cliente.adicionar(id, {certo(d.cliente.novo_pacote(agora))}, agora));
  certo(a.cliente.confirmar(id));
  EXPECT_EQ(certo(b.cliente.receber(id, entrada.commit, agora)).entraram, std::vector<Bytes>{texto("d")});
  certo(d.cliente.entrar(entrada.boas_vindas));
  EXPECT_EQ(identidades(d), (std::vector<Bytes>{texto("a"), texto("b"), texto("d")}));
  todos_leem(certo(d.cliente.cifrar(id, texto("cheguei"))), {&a, &b}, texto("cheguei"));
}

TEST_F(Grupos, CommitDescartadoDeixaAEpoca) {
  auto& a = novo("a");
  auto& b = novo("b");
  formar(a, {&b});
  auto& c = novo("c");
  auto p = certo(a.cliente.adicionar(id, {certo(c.cliente.novo_pacote(agora))}, agora));
  certo(a.cliente.descartar(id));
  EXPECT_EQ(certo(a.cliente.epoca(id)), 1u);
  EXPECT_FALSE(a.cliente.confirmar(id).ok());
  todos_leem(certo(a.cliente.cifrar(id, texto("ainda na 1"))), {&b}, texto("ainda na 1"));
  EXPECT_EQ(identidades(b), (std::vector<Bytes>{texto("a"), texto("b")}));
}

TEST_F(Grupos, EntradaPorFora) {
  auto& a = novo("a");
  auto& b = novo("b");
  formar(a, {&b});
  auto& c = novo("c");
  auto info = certo(b.cliente.info_do_grupo(id));
  auto r = certo(c.cliente.entrar_por_fora(info, agora));
  EXPECT_EQ(r.id, id);
  for (auto* p : {&a, &b}) {
    auto recebido = certo(p->cliente.receber(id, r.commit, agora));
    EXPECT_EQ(recebido.entraram, std::vector<Bytes>{texto("c")});
  }
  for (auto* p : {&a, &b, &c}) {
    EXPECT_EQ(certo(p->cliente.epoca(id)), 2u);
  }
  todos_leem(certo(c.cliente.cifrar(id, texto("entrei sozinho"))), {&a, &b}, texto("entrei sozinho"));
  todos_leem(certo(a.cliente.cifrar(id, texto("bem-vindo"))), {&b, &c}, texto("bem-vindo"));
}

// What b receives names who sent it: a member's commit, a message from the
// epoch before it, a new member's message and a joiner's external commit.
TEST_F(Grupos, ORecebidoNomeiaORemetenteAutenticado) {
  auto& a = novo("a");
  auto& b = novo("b");
  auto& c = novo("c");
  formar(a, {&b, &c});
  auto& d = novo("d");
  auto& e = novo("e");
  const auto de_c_na_epoca_1 = certo(c.cliente.cifrar(id, texto("antiga")));
  auto adicao = certo(a.cliente.adicionar(id, {certo(d.cliente.novo_pacote(agora))}, agora));
  certo(a.cliente.confirmar(id));
  certo(d.cliente.entrar(adicao.boas_vindas));
  const auto de_d = certo(d.cliente.cifrar(id, texto("cheguei")));
  const auto de_fora = certo(e.cliente.entrar_por_fora(certo(a.cliente.info_do_grupo(id)), agora));

  const struct {
    Bytes mensagem;
    TipoDeConteudo tipo;
    std::string remetente;
  } casos[] = {
      {adicao.commit, TipoDeConteudo::commit, "a"},
      {de_c_na_epoca_1, TipoDeConteudo::application, "c"},
      {de_d, TipoDeConteudo::application, "d"},
      {de_fora.commit, TipoDeConteudo::commit, "e"},
  };
  for (const auto& caso : casos) {
    auto r = certo(b.cliente.receber(id, caso.mensagem, agora));
    EXPECT_EQ(r.tipo, caso.tipo) << caso.remetente;
    EXPECT_EQ(r.remetente, texto(caso.remetente));
  }
}

// b keeps messages from older epochs; a moves the group on by commits and then reads them.
TEST_F(Grupos, TresEpocasPassadas) {
  auto& a = novo("a");
  auto& b = novo("b");
  formar(a, {&b});
  std::vector<Bytes> antigas, do_autor;
  for (int i = 0; i < 4; ++i) {
    antigas.push_back(certo(b.cliente.cifrar(id, texto("época " + std::to_string(i)))));
    do_autor.push_back(certo(a.cliente.cifrar(id, texto("autor " + std::to_string(i)))));
    auto& extra = novo("extra" + std::to_string(i));
    auto p = certo(a.cliente.adicionar(id, {certo(extra.cliente.novo_pacote(agora))}, agora));
    certo(a.cliente.confirmar(id));
    certo(b.cliente.receber(id, p.commit, agora));
  }
  EXPECT_EQ(certo(a.cliente.epoca(id)), 5u);
  // Epochs 2, 3 and 4 are within the window; epoch 1 is four back.
  EXPECT_FALSE(a.cliente.receber(id, antigas[0], agora).ok());
  for (int i = 1; i < 4; ++i) {
    EXPECT_EQ(certo(a.cliente.receber(id, antigas[i], agora)).dados, texto("época " + std::to_string(i)));
  }
  // The same window on the side that received the commits.
  EXPECT_FALSE(b.cliente.receber(id, do_autor[0], agora).ok());
  for (int i = 1; i < 4; ++i) {
    EXPECT_EQ(certo(b.cliente.receber(id, do_autor[i], agora)).dados, texto("autor " + std::to_string(i)));
  }
  EXPECT_FALSE(b.cliente.receber(id, do_autor[3], agora).ok());  // replay in a past epoch
}

TEST_F(Grupos, ForaDeOrdemEDistancia) {
  auto& a = novo("a");
  auto& b = novo("b");
  formar(a, {&b});
  std::vector<Bytes> m;
  for (int i = 0; i < 1002; ++i) m.push_back(certo(b.cliente.cifrar(id, texto(std::to_string(i)))));
  // Generation 1001 is beyond the forward distance from 0; 1000 is just within.
  EXPECT_FALSE(a.cliente.receber(id, m[1001], agora).ok());
  EXPECT_EQ(certo(a.cliente.receber(id, m[1000], agora)).dados, texto("1000"));
  // Out of order within five generations behind the newest.
  for (int i = 995; i < 1000; ++i) {
    EXPECT_EQ(certo(a.cliente.receber(id, m[i], agora)).dados, texto(std::to_string(i)));
  }
  EXPECT_FALSE(a.cliente.receber(id, m[994], agora).ok());
  EXPECT_FALSE(a.cliente.receber(id, m[997], agora).ok());  // replay
  EXPECT_EQ(certo(a.cliente.receber(id, m[1001], agora)).dados, texto("1001"));
}

TEST_F(Grupos, EstadoRecarregadoDoArmazem) {
  auto& a = novo("a");
  auto& b = novo("b");
  formar(a, {&b});
  auto recarregado = certo(Cliente::carregar(*provedor, b.armazem, texto("b"), b.cliente.chave_publica()));
  todos_leem(certo(a.cliente.cifrar(id, texto("de novo"))), {}, {});
  EXPECT_EQ(certo(recarregado.receber(id, certo(a.cliente.cifrar(id, texto("x"))), agora)).dados, texto("x"));
  Armazem vazio;
  EXPECT_FALSE(Cliente::carregar(*provedor, vazio, texto("b"), b.cliente.chave_publica()).ok());
}

// The stored state is what counts, even for a group just used: put back as it
// was, it opens again a message whose key the member had already spent.
TEST_F(Grupos, OEstadoGuardadoValeMesmoLogoDepoisDeUsado) {
  auto& a = novo("a");
  auto& b = novo("b");
  formar(a, {&b});
  todos_leem(certo(a.cliente.cifrar(id, texto("primeira"))), {&b}, texto("primeira"));
  const auto antes = b.armazem.entradas();
  const auto m = certo(a.cliente.cifrar(id, texto("segunda")));
  EXPECT_EQ(certo(b.cliente.receber(id, m, agora)).dados, texto("segunda"));
  EXPECT_FALSE(b.cliente.receber(id, m, agora).ok());  // its key is spent
  b.armazem.limpar();
  for (const auto& [k, v] : antes) b.armazem.gravar(k, v);
  EXPECT_EQ(certo(b.cliente.receber(id, m, agora)).dados, texto("segunda"));
}

TEST_F(Grupos, PacotesDeChaveRecusados) {
  auto& a = novo("a");
  auto& b = novo("b");
  certo(a.cliente.criar_grupo(id, agora));
  auto bom = certo(b.cliente.novo_pacote(agora));
  struct Caso {
    const char* nome;
    Bytes pacote;
    std::uint64_t quando;
  };
  auto adulterado = bom;
  adulterado[adulterado.size() - 1] ^= 1;  // signature
  auto truncado = Bytes(bom.begin(), bom.end() - 1);
  auto sobrando = bom;
  sobrando.push_back(0);
  std::vector<Caso> casos = {
      {"expirado", bom, agora + vida_depois + 1},
      {"ainda não válido", bom, agora - vida_antes - 1},
      {"assinatura adulterada", adulterado, agora},
      {"truncado", truncado, agora},
      {"byte sobrando", sobrando, agora},
  };
  for (const auto& c : casos) {
    auto antes = a.armazem.entradas();
    EXPECT_FALSE(a.cliente.adicionar(id, {c.pacote}, c.quando).ok()) << c.nome;
    EXPECT_EQ(a.armazem.entradas(), antes) << c.nome;
  }
  EXPECT_EQ(a.cliente.adicionar(id, {truncado}, agora).erro().tipo, TipoDeErro::malformado);
  // The same device twice would repeat its keys in the tree.
  EXPECT_FALSE(a.cliente.adicionar(id, {bom, bom}, agora).ok());
  EXPECT_EQ(certo(a.cliente.epoca(id)), 0u);
}

// Every refused message leaves the stored state exactly as it was.
TEST_F(Grupos, MensagensRecusadasNaoMudamOEstado) {
  auto& a = novo("a");
  auto& b = novo("b");
  auto& c = novo("c");
  formar(a, {&b});
  certo(c.cliente.criar_grupo(texto("outro"), agora));
  auto valida = certo(a.cliente.cifrar(id, texto("uma vez")));
  certo(b.cliente.receber(id, valida, agora));
  auto nova = certo(a.cliente.cifrar(id, texto("outra")));
  auto de_outro_grupo = certo(c.cliente.cifrar(texto("outro"), texto("intrusa")));
  auto info = certo(a.cliente.info_do_grupo(id));
  auto virar = [](Bytes b, std::size_t pos) {
    b[pos % b.size()] ^= 0x40;
    return b;
  };
  struct Caso {
    const char* nome;
    Bytes mensagem;
    TipoDeErro tipo;
  };
  std::vector<Caso> casos = {
      {"repetida", valida, TipoDeErro::recusado},
      {"truncada", Bytes(nova.begin(), nova.begin() + 20), TipoDeErro::malformado},
      {"byte a mais", [&] { auto x = nova; x.push_back(1); return x; }(), TipoDeErro::malformado},
      {"cifra adulterada", virar(nova, nova.size() - 3), TipoDeErro::recusado},
      {"época adulterada", virar(nova, 20), TipoDeErro::recusado},
      {"formato de fio inválido", [&] { auto x = nova; x[3] = 9; return x; }(), TipoDeErro::malformado},
      {"de outro grupo", de_outro_grupo, TipoDeErro::recusado},
      {"informação de grupo", info, TipoDeErro::tipo_inesperado},
      {"vazia", Bytes{}, TipoDeErro::malformado},
  };
  for (const auto& caso : casos) {
    auto antes = b.armazem.entradas();
    auto r = b.cliente.receber(id, caso.mensagem, agora);
    ASSERT_FALSE(r.ok()) << caso.nome;
    EXPECT_EQ(r.erro().tipo, caso.tipo) << caso.nome << ": " << r.erro().texto;
    EXPECT_EQ(b.armazem.entradas(), antes) << caso.nome;
  }
  EXPECT_EQ(certo(b.cliente.receber(id, nova, agora)).dados, texto("outra"));
  EXPECT_EQ(b.cliente.receber(texto("nenhum"), nova, agora).erro().tipo, TipoDeErro::grupo_desconhecido);
}

TEST_F(Grupos, CommitForjadoERecusado) {
  auto& a = novo("a");
  auto& b = novo("b");
  auto& c = novo("c");
  formar(a, {&b, &c});
  auto p = certo(a.cliente.remover(id, {texto("c")}, agora));
  for (std::size_t pos : {p.commit.size() - 1, p.commit.size() / 2, std::size_t{30}}) {
    auto x = p.commit;
    x[pos] ^= 1;
    auto antes = b.armazem.entradas();
    EXPECT_FALSE(b.cliente.receber(id, x, agora).ok()) << pos;
    EXPECT_EQ(b.armazem.entradas(), antes);
  }
  // Signed and encrypted soundly, with a wrong confirmation tag: taken, it would leave
  // the receiver in another epoch than its sender. Opened, damaged and protected again
  // under a's own ratchet, which the commit already moved on.
  Suite s(*provedor);
  auto ler = [&](Participante& q) {
    return decodificar_inteiro<Grupo>(*q.armazem.ler(chave_de_grupo_no_armazem(id)), Grupo::ler);
  };
  auto de_b = ler(b);
  auto ac = desproteger_privada(s, std::get<MensagemPrivada>(decodificar<MensagemMls>(p.commit).corpo), de_b.segredos,
                                de_b.segredo_do_remetente, {});
  ASSERT_EQ(ac.conteudo.tipo(), TipoDeConteudo::commit);
  auto de_a = ler(a);
  auto proteger = [&](const ConteudoAutenticado& x) {
    return codificar(MensagemMls{versao_mls10, proteger_privada(s, x, de_a.segredos, de_a.segredo_do_remetente)});
  };
  auto errada = ac;
  errada.autenticacao.etiqueta_de_confirmacao[0] ^= 1;
  auto antes = b.armazem.entradas();
  auto r = b.cliente.receber(id, proteger(errada), agora);
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.erro().tipo, TipoDeErro::recusado) << r.erro().texto;
  EXPECT_EQ(b.armazem.entradas(), antes);
  EXPECT_EQ(certo(b.cliente.receber(id, p.commit, agora)).tipo, TipoDeConteudo::commit);
  // Protected again unchanged, it is the same commit.
  EXPECT_TRUE(certo(c.cliente.receber(id, proteger(ac), agora)).removido);
}

// Bounded random mutation of valid messages: nothing crashes, refusals change nothing.
TEST_F(Grupos, MutacoesAleatorias) {
  auto& a = novo("a");
  auto& b = novo("b");
  auto& c = novo("c");
  formar(a, {&b});
  std::vector<Bytes> sementes = {certo(a.cliente.cifrar(id, texto("semente"))),
                                 certo(a.cliente.info_do_grupo(id)),
                                 certo(c.cliente.novo_pacote(agora)),
                                 certo(a.cliente.adicionar(id, {certo(c.cliente.novo_pacote(agora))}, agora)).commit,
                                 certo(a.cliente.adicionar(id, {certo(c.cliente.novo_pacote(agora))}, agora)).boas_vindas};
  std::mt19937 aleatorio(1234);
  for (int i = 0; i < 1500; ++i) {
    auto m = sementes[aleatorio() % sementes.size()];
    int alteracoes = 1 + aleatorio() % 4;
    for (int k = 0; k < alteracoes && !m.empty(); ++k) {
      switch (aleatorio() % 3) {
        case 0: m[aleatorio() % m.size()] ^= static_cast<std::uint8_t>(1 + aleatorio() % 255); break;
        case 1: m.resize(aleatorio() % m.size()); break;
        default: m.insert(m.begin() + aleatorio() % m.size(), static_cast<std::uint8_t>(aleatorio())); break;
      }
    }
    auto antes = b.armazem.entradas();
    auto r = b.cliente.receber(id, m, agora);
    if (!r.ok()) {
      EXPECT_EQ(b.armazem.entradas(), antes);
    }
    (void)b.cliente.entrar(m);
    (void)c.cliente.entrar_por_fora(m, agora);
    (void)proteger([&] { return decodificar<MensagemMls>(m); });
    (void)proteger([&] { return decodificar<PacoteDeChave>(m); });
  }
}

}  // namespace
}  // namespace mls

namespace mls {
namespace {

// A member knows every leaf's ratchet, so only the signature tells who sent a message,
// in the current epoch and in the past ones still kept.
TEST_F(Grupos, MembroQueSePassaPorOutroERecusado) {
  auto& a = novo("a");
  auto& b = novo("b");
  auto& c = novo("c");
  formar(a, {&b, &c});
  Suite s(*provedor);
  auto ler_de_b = [&] { return decodificar_inteiro<Grupo>(*b.armazem.ler(chave_de_grupo_no_armazem(id)), Grupo::ler); };
  auto passada = ler_de_b();
  // One commit on, epoch 1 is a past epoch for c.
  auto& d = novo("d");
  auto p = certo(a.cliente.adicionar(id, {certo(d.cliente.novo_pacote(agora))}, agora));
  certo(a.cliente.confirmar(id));
  for (auto* q : {&b, &c}) certo(q->cliente.receber(id, p.commit, agora));
  auto g = ler_de_b();
  ASSERT_EQ(passada.contexto.epoca + 1, g.contexto.epoca);
  auto chave_de_b = *b.armazem.ler(chave_de_assinatura_no_armazem(b.cliente.chave_publica()));
  auto forjar = [&](Grupo& g, std::uint32_t remetente, FormatoDeFio formato) {
    ConteudoAutenticado ac;
    ac.formato = formato;
    ac.conteudo.id_do_grupo = id;
    ac.conteudo.epoca = g.contexto.epoca;
    ac.conteudo.remetente = Remetente{TipoDeRemetente::member, remetente};
    ac.conteudo.corpo = texto("sou a");
    assinar_conteudo(s, ac, g.contexto, chave_de_b);
    if (formato == FormatoDeFio::private_message)
      return codificar(MensagemMls{versao_mls10, proteger_privada(s, ac, g.segredos, g.segredo_do_remetente)});
    ac.conteudo.corpo = Proposta{PropostaRemove{2}};
    assinar_conteudo(s, ac, g.contexto, chave_de_b);
    return codificar(MensagemMls{versao_mls10, proteger_publica(s, ac, g.contexto, g.chave_de_membro)});
  };
  struct Caso {
    const char* nome;
    Bytes mensagem;
  };
  std::vector<Caso> casos = {
      {"cifrada em nome de a, assinada por b", forjar(g, 0, FormatoDeFio::private_message)},
      {"pública de membro, mesmo com etiqueta válida", forjar(g, 1, FormatoDeFio::public_message)},
      {"cifrada numa época passada em nome de a, assinada por b", forjar(passada, 0, FormatoDeFio::private_message)},
  };
  for (const auto& caso : casos) {
    auto antes = c.armazem.entradas();
    auto r = c.cliente.receber(id, caso.mensagem, agora);
    EXPECT_FALSE(r.ok()) << caso.nome;
    EXPECT_EQ(c.armazem.entradas(), antes) << caso.nome;
  }
  // The same forgeries with b's own leaf are genuine messages from b.
  for (auto* epoca : {&g, &passada})
    EXPECT_EQ(certo(c.cliente.receber(id, forjar(*epoca, 1, FormatoDeFio::private_message), agora)).dados,
              texto("sou a"))
        << epoca->contexto.epoca;
}

}  // namespace
}  // namespace mls

namespace mls {
namespace {

// A stored group whose bytes were damaged is refused when loaded, never trusted blindly.
TEST_F(Grupos, EstadoGuardadoDanificado) {
  auto& a = novo("a");
  auto& b = novo("b");
  formar(a, {&b});
  auto mensagem = certo(a.cliente.cifrar(id, texto("x")));
  auto chave = chave_de_grupo_no_armazem(id);
  auto original = *b.armazem.ler(chave);
  std::mt19937 aleatorio(99);
  for (int i = 0; i < 300; ++i) {
    auto danificado = original;
    if (i % 3 == 0) {
      danificado.resize(aleatorio() % danificado.size());
    } else {
      for (int k = 0; k < 1 + i % 4; ++k) danificado[aleatorio() % danificado.size()] ^= static_cast<std::uint8_t>(1 + aleatorio() % 255);
    }
    Armazem copia = b.armazem;
    copia.gravar(chave, danificado);
    auto cliente = certo(Cliente::carregar(*provedor, copia, texto("b"), b.cliente.chave_publica()));
    (void)cliente.membros(id);
    (void)cliente.receber(id, mensagem, agora);
    (void)cliente.cifrar(id, texto("y"));
    (void)cliente.info_do_grupo(id);
  }
  EXPECT_EQ(certo(b.cliente.receber(id, mensagem, agora)).dados, texto("x"));
}

// A stored group that names as its own a leaf its tree does not hold is refused by every operation.
TEST_F(Grupos, EstadoGuardadoSemAPropriaFolha) {
  auto [a, b] = quatro_sem_c();
  auto mensagem = certo(a.cliente.cifrar(id, texto("x")));
  auto chave = chave_de_grupo_no_armazem(id);
  auto guardado = decodificar_inteiro<Grupo>(*b.armazem.ler(chave), Grupo::ler);
  ASSERT_EQ(guardado.arvore.folhas(), 4u);
  ASSERT_EQ(guardado.arvore.folha(2), nullptr);
  struct Caso {
    const char* nome;
    std::uint32_t eu;
  };
  for (const auto& caso : std::vector<Caso>{{"folha em branco", 2}, {"folha além da árvore", 4}, {"índice máximo", 0xFFFFFFFF}}) {
    auto danificado = guardado;
    danificado.eu = caso.eu;
    Escritor e;
    danificado.escrever(e);
    Armazem copia = b.armazem;
    copia.gravar(chave, std::move(e).dados());
    auto antes = copia.entradas();
    auto cliente = certo(Cliente::carregar(*provedor, copia, texto("b"), b.cliente.chave_publica()));
    EXPECT_FALSE(cliente.membros(id).ok()) << caso.nome;
    EXPECT_FALSE(cliente.receber(id, mensagem, agora).ok()) << caso.nome;
    EXPECT_FALSE(cliente.cifrar(id, texto("y")).ok()) << caso.nome;
    EXPECT_FALSE(cliente.info_do_grupo(id).ok()) << caso.nome;
    EXPECT_FALSE(cliente.remover(id, {texto("a")}, agora).ok()) << caso.nome;
    EXPECT_EQ(copia.entradas(), antes) << caso.nome;
  }
  EXPECT_EQ(certo(b.cliente.receber(id, mensagem, agora)).dados, texto("x"));
}

// A stored group whose fields disagree with what they derive is refused as malformed,
// one damage per row, with the storage unchanged; the same group written back intact loads.
TEST_F(Grupos, EstadoGuardadoQueNaoConfereERecusado) {
  auto [a, b] = quatro_sem_c();
  auto chave = chave_de_grupo_no_armazem(id);
  const auto guardado = decodificar_inteiro<Grupo>(*b.armazem.ler(chave), Grupo::ler);
  ASSERT_FALSE(guardado.passadas.empty());
  ASSERT_EQ(guardado.arvore.folha(2), nullptr);
  // A middle byte: clamping ignores the low bits of a private key's first byte.
  auto virar = [](Bytes& x) { x.at(x.size() / 2) ^= 1; };
  struct Caso {
    const char* nome;
    std::function<void(Grupo&)> danificar;
  };
  const std::vector<Caso> casos = {
      {"hash da árvore no contexto", [&](Grupo& g) { virar(g.contexto.hash_da_arvore); }},
      {"folha de outro membro como a própria", [](Grupo& g) { g.eu = 0; }},
      {"chave privada da folha", [&](Grupo& g) { virar(g.privadas.at(2 * g.eu)); }},
      {"sem a chave privada da folha", [](Grupo& g) { g.privadas.erase(2 * g.eu); }},
      {"chave privada de uma folha em branco", [](Grupo& g) { g.privadas[4] = g.privadas.at(2 * g.eu); }},
      {"hash confirmado", [&](Grupo& g) { virar(g.contexto.hash_confirmado); }},
      {"etiqueta de confirmação", [&](Grupo& g) { virar(g.etiqueta_de_confirmacao); }},
      {"hash interino", [&](Grupo& g) { virar(g.hash_interino); }},
      {"número da época", [](Grupo& g) { g.contexto.epoca += 1; }},
      {"número de uma época passada", [](Grupo& g) { g.passadas.front().contexto.epoca -= 1; }},
      {"árvore de uma época passada", [&](Grupo& g) { virar(g.passadas.front().contexto.hash_da_arvore); }},
  };
  auto carregar_com = [&](const Grupo& g, Armazem& copia) {
    Escritor e;
    g.escrever(e);
    copia.gravar(chave, std::move(e).dados());
    return certo(Cliente::carregar(*provedor, copia, texto("b"), b.cliente.chave_publica()));
  };
  for (const auto& caso : casos) {
    auto danificado = guardado;
    caso.danificar(danificado);
    Armazem copia = b.armazem;
    auto cliente = carregar_com(danificado, copia);
    auto antes = copia.entradas();
    auto membros = cliente.membros(id);
    ASSERT_FALSE(membros.ok()) << caso.nome;
    EXPECT_EQ(membros.erro().tipo, TipoDeErro::malformado) << caso.nome;
    EXPECT_EQ(cliente.cifrar(id, texto("y")).erro().tipo, TipoDeErro::malformado) << caso.nome;
    EXPECT_EQ(copia.entradas(), antes) << caso.nome;
  }
  Armazem copia = b.armazem;
  auto cliente = carregar_com(guardado, copia);
  EXPECT_EQ(certo(cliente.membros(id)).size(), 3u);
  EXPECT_TRUE(cliente.cifrar(id, texto("y")).ok());
}

}  // namespace
}  // namespace mls
