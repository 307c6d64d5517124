// The device operations over real groups: membership changes and what
// receiving them yields, the verification code, the exported state, and the
// refusals with the page's texts.
#include <algorithm>
#include <set>

#include "apoio.hpp"
#include "cripto.hpp"
#include "estado.hpp"

namespace e2ee {
namespace {

using teste::erro;
using teste::valor;

Aparelho aparelho(const std::string& dispositivo) { return valor(Aparelho::novo(dispositivo)); }

// `criador` opens conversation `g` with the given devices, which all join.
void abrir(Aparelho& criador, const std::string& g, std::vector<Aparelho*> outros) {
  std::vector<std::string> pacotes;
  for (auto* o : outros) pacotes.push_back(valor(o->pacote_de_chave()));
  const auto welcome = valor(criador.abrir_conversa(g, pacotes));
  for (auto* o : outros) EXPECT_TRUE(valor(o->entrar(welcome)));
}

TEST(Aparelho, MensagensNosDoisSentidosComORemetenteAutenticado) {
  auto a = aparelho("100"), b = aparelho("200");
  abrir(a, "dm.0", {&b});
  EXPECT_EQ(valor(b.identidades("dm.0")), (std::vector<std::string>{"100", "200"}));
  const auto r = valor(b.receber("dm.0", valor(a.cifrar("dm.0", "olá, 🐙"))));
  EXPECT_EQ(r.tipo, "texto");
  EXPECT_EQ(r.texto, "olá, 🐙");
  EXPECT_TRUE(r.entraram.empty());
  EXPECT_EQ(r.remetente, "100");
  EXPECT_EQ(valor(a.decifrar("dm.0", valor(b.cifrar("dm.0", "")))), std::optional<std::string>(""));
}

TEST(Aparelho, CommitsSaoEntraramOuControle) {
  auto a = aparelho("a1"), b = aparelho("b1"), c = aparelho("c1"), d = aparelho("d1");
  abrir(a, "g", {&b});
  // Two devices added in one commit.
  auto adicao = valor(a.adicionar("g", {valor(c.pacote_de_chave()), valor(d.pacote_de_chave())}));
  EXPECT_EQ(adicao.epoca, 1u);
  EXPECT_FALSE(adicao.welcome.empty());
  valor(a.confirmar_adicao("g"));
  auto r = valor(b.receber("g", adicao.commit));
  EXPECT_EQ(r.tipo, "entraram");
  EXPECT_EQ(r.entraram, (std::vector<std::string>{"c1", "d1"}));
  EXPECT_EQ(r.remetente, "a1");
  EXPECT_FALSE(r.texto);
  EXPECT_TRUE(valor(c.entrar(adicao.welcome)));
  EXPECT_TRUE(valor(d.entrar(adicao.welcome)));
  // A commit that only removes.
  auto remocao = valor(b.remover("g", {"d1", "nao-membro"}));
  EXPECT_EQ(remocao.welcome, "");
  EXPECT_EQ(remocao.epoca, 2u);
  valor(b.confirmar_adicao("g"));
  for (auto* x : {&a, &c}) {
    r = valor(x->receber("g", remocao.commit));
    EXPECT_EQ(r.tipo, "controle");
    EXPECT_TRUE(r.entraram.empty());
    EXPECT_EQ(valor(x->identidades("g")), (std::vector<std::string>{"a1", "b1", "c1"}));
  }
  // An external join is a commit that adds its sender.
  auto e = aparelho("e1");
  const auto externo = valor(e.entrar_por_fora(valor(c.info_do_grupo("g"))));
  r = valor(a.receber("g", externo));
  EXPECT_EQ(r.tipo, "entraram");
  EXPECT_EQ(r.entraram, std::vector<std::string>{"e1"});
  EXPECT_EQ(r.remetente, "e1");
  EXPECT_EQ(valor(e.epoca("g")), valor(a.epoca("g")));
  EXPECT_EQ(valor(e.decifrar("g", valor(a.cifrar("g", "bem-vindo")))), std::optional<std::string>("bem-vindo"));
}

TEST(Aparelho, CommitPendenteDescartadoOuConfirmado) {
  auto a = aparelho("a"), b = aparelho("b");
  abrir(a, "g", {&b});
  const auto e0 = valor(a.epoca("g"));
  valor(a.remover("g", {"b"}));
  valor(a.descartar_adicao("g"));
  EXPECT_EQ(valor(a.epoca("g")), e0);
  EXPECT_EQ(valor(b.decifrar("g", valor(a.cifrar("g", "ainda aqui")))), std::optional<std::string>("ainda aqui"));
  valor(a.remover("g", {"b"}));
  valor(a.confirmar_adicao("g"));
  EXPECT_EQ(valor(a.epoca("g")), e0 + 1);
  EXPECT_EQ(valor(a.identidades("g")), std::vector<std::string>{"a"});
}

TEST(Aparelho, CodigoDeVerificacaoIgualEmTodosEMudaComUmTerceiro) {
  auto a = aparelho("a"), b = aparelho("b"), c = aparelho("c");
  abrir(a, "g", {&b});
  const auto dois = valor(a.codigo_de_verificacao("g"));
  EXPECT_EQ(dois.size(), 35u);
  for (std::size_t i = 0; i < dois.size(); ++i) EXPECT_EQ(i % 6 == 5 ? dois[i] == ' ' : std::isdigit(dois[i]) != 0, true) << dois;
  EXPECT_EQ(valor(b.codigo_de_verificacao("g")), dois);
  // Not the same between two other devices.
  auto x = aparelho("a"), y = aparelho("b");
  abrir(x, "g", {&y});
  EXPECT_NE(valor(x.codigo_de_verificacao("g")), dois);

  const auto adicao = valor(a.adicionar("g", {valor(c.pacote_de_chave())}));
  valor(a.confirmar_adicao("g"));
  valor(b.receber("g", adicao.commit));
  valor(c.entrar(adicao.welcome));
  const auto tres = valor(a.codigo_de_verificacao("g"));
  EXPECT_NE(tres, dois);
  EXPECT_EQ(valor(b.codigo_de_verificacao("g")), tres);
  EXPECT_EQ(valor(c.codigo_de_verificacao("g")), tres);
}

TEST(Aparelho, CodigoDeVerificacaoNaoDependeDaOrdemDasChaves) {
  auto p = mls::provedor_padrao();
  const Bytes k1(32, 1), k2(32, 2), k3(32, 0xF0);
  const auto c = codigo_de_verificacao({k1, k2, k3}, *p);
  EXPECT_EQ(codigo_de_verificacao({k3, k1, k2}, *p), c);
  EXPECT_NE(codigo_de_verificacao({k1, k2}, *p), c);
}

std::set<std::pair<Bytes, Bytes>> entradas(const Aparelho& a) {
  auto e = ler_estado(a.exportar());
  EXPECT_TRUE(e);
  return {e->entradas.begin(), e->entradas.end()};
}

TEST(Aparelho, ImportarDevolveOMesmoAparelho) {
  auto a = aparelho("dispositivo-1"), b = aparelho("dispositivo-2");
  abrir(a, "dm.1", {&b});
  const auto pendente = valor(b.pacote_de_chave());
  const auto estado = a.exportar();
  auto de_volta = valor(Aparelho::importar(estado));
  const auto e1 = ler_estado(estado), e2 = ler_estado(de_volta.exportar());
  ASSERT_TRUE(e1 && e2);
  EXPECT_EQ(e2->identidade, e1->identidade);
  EXPECT_EQ(e2->chave_publica, e1->chave_publica);
  EXPECT_EQ(entradas(de_volta), entradas(a));
  // It still speaks in the group, with the same key.
  EXPECT_EQ(valor(b.receber("dm.1", valor(de_volta.cifrar("dm.1", "de volta")))).remetente, "dispositivo-1");
  // And a key package made before the export is still usable after it.
  auto b2 = valor(Aparelho::importar(b.exportar()));
  EXPECT_TRUE(valor(b2.entrar(valor(a.abrir_conversa("dm.2", {pendente})))));
}

TEST(Aparelho, ImportarSemOParDeAssinatura) {
  auto a = aparelho("x");
  auto e = *ler_estado(a.exportar());
  std::erase_if(e.entradas, [](const auto& x) { return std::string(x.first.begin(), x.first.end()).starts_with("assinatura/"); });
  EXPECT_EQ(erro(Aparelho::importar(escrever_estado(e))), "bytes MLS malformados");
  auto curto = a.exportar();
  curto.pop_back();
  EXPECT_EQ(erro(Aparelho::importar(curto)), "bytes MLS malformados");
}

TEST(Aparelho, RecusasComOsTextosDaPagina) {
  auto a = aparelho("a"), b = aparelho("b"), c = aparelho("c");
  const auto pacote_c = valor(c.pacote_de_chave());
  std::string welcome;
  {
    std::vector<std::string> pacotes{valor(b.pacote_de_chave())};
    welcome = valor(a.abrir_conversa("g", pacotes));
  }
  valor(b.entrar(welcome));
  const auto info = valor(a.info_do_grupo("g"));
  const auto mensagem = valor(a.cifrar("g", "x"));
  const std::string desconhecida = "conversa desconhecida neste aparelho", tipo = "o pacote não é do tipo esperado",
                    malformado = "bytes MLS malformados", b64 = "base64 inválido";
  EXPECT_EQ(erro(b.receber("g", welcome)), tipo);
  EXPECT_EQ(erro(b.receber("g", info)), tipo);
  EXPECT_EQ(erro(b.receber("g", pacote_c)), malformado);  // a bare key package is no MLSMessage
  EXPECT_EQ(erro(b.receber("g", "AAAA")), malformado);
  EXPECT_EQ(erro(b.receber("g", "%%%%")), b64);
  EXPECT_EQ(erro(b.receber("outro", mensagem)), desconhecida);
  EXPECT_EQ(erro(b.decifrar("outro", mensagem)), desconhecida);
  EXPECT_EQ(erro(a.entrar(info)), tipo);
  EXPECT_EQ(erro(a.entrar("AAAA")), malformado);
  EXPECT_EQ(erro(a.entrar_por_fora(welcome)), tipo);
  EXPECT_EQ(erro(a.remover("g", {"nao-membro"})), tipo);
  EXPECT_EQ(erro(a.remover("g", {})), tipo);
  EXPECT_EQ(erro(a.adicionar("g", {"!"})), b64);
  EXPECT_EQ(erro(a.adicionar("g", {"AAAA"})), malformado);
  EXPECT_EQ(erro(a.cifrar("g", "\xc3\x28")), "mensagem não é texto");
  for (auto r : {a.epoca("nada").ok(), a.identidades("nada").ok(), a.info_do_grupo("nada").ok()}) EXPECT_FALSE(r);
  EXPECT_EQ(erro(a.cifrar("nada", "x")), desconhecida);
  EXPECT_EQ(erro(a.adicionar("nada", {pacote_c})), desconhecida);
  EXPECT_EQ(erro(a.remover("nada", {"b"})), desconhecida);
  EXPECT_EQ(erro(a.confirmar_adicao("nada")), desconhecida);
  EXPECT_EQ(erro(a.descartar_adicao("nada")), desconhecida);
  EXPECT_EQ(erro(a.codigo_de_verificacao("nada")), desconhecida);
  EXPECT_EQ(erro(a.epoca("nada")), desconhecida);
  a.esquecer_conversa("nada");  // nothing to forget, no failure
  // A refused message changes nothing: the next good one still opens.
  EXPECT_EQ(valor(b.decifrar("g", mensagem)), std::optional<std::string>("x"));
  EXPECT_FALSE(b.receber("g", mensagem).ok());  // replayed
}

TEST(Aparelho, AbrirConversaSozinhoEAdicionarDepois) {
  auto a = aparelho("a"), b = aparelho("b");
  EXPECT_EQ(valor(a.abrir_conversa("g", {})), "");
  EXPECT_EQ(valor(a.epoca("g")), 0u);
  EXPECT_EQ(valor(a.identidades("g")), std::vector<std::string>{"a"});
  const auto adicao = valor(a.adicionar("g", {valor(b.pacote_de_chave())}));
  valor(a.confirmar_adicao("g"));
  EXPECT_TRUE(valor(b.entrar(adicao.welcome)));
  EXPECT_EQ(valor(b.decifrar("g", valor(a.cifrar("g", "oi")))), std::optional<std::string>("oi"));
}

TEST(Aparelho, AbrirConversaComPacoteRuimNaoDeixaGrupo) {
  auto a = aparelho("a"), b = aparelho("b");
  auto pacote = de_base64(valor(b.pacote_de_chave())).value();
  pacote.back() ^= 1;  // breaks the signature
  EXPECT_FALSE(a.abrir_conversa("g", {para_base64(pacote)}).ok());
  EXPECT_FALSE(a.tem_conversa("g"));
  EXPECT_EQ(erro(a.abrir_conversa("g", {"AAAA"})), "bytes MLS malformados");
  EXPECT_FALSE(a.tem_conversa("g"));
  abrir(a, "g", {&b});
  EXPECT_TRUE(a.tem_conversa("g"));
  a.esquecer_conversa("g");
  EXPECT_FALSE(a.tem_conversa("g"));
  EXPECT_EQ(erro(a.cifrar("g", "x")), "conversa desconhecida neste aparelho");
}

}  // namespace
}  // namespace e2ee

namespace e2ee {
namespace {

// What a device does with others, each as its outcome or nothing when it or the
// peer refuses: the members it lists, its epoch number and verification code, a
// message from `a` it reads, a message it sends that `a` reads, and a key package
// that `a` opens a conversation with.
std::vector<std::optional<std::string>> comportamento(Aparelho d, Vista a_estado, const std::string& de_a) {
  using Saida = std::optional<std::string>;
  auto junto = [](const std::vector<std::string>& v) {
    std::string r;
    for (const auto& x : v) r += x + ",";
    return r;
  };
  auto lida = [](const Resultado<Recebimento>& r) -> Saida {
    if (!r) return std::nullopt;
    return r.valor().remetente + ":" + r.valor().texto.value_or("-");
  };
  std::vector<Saida> r;
  auto ids = d.identidades("g");
  r.push_back(ids ? Saida(junto(ids.valor())) : std::nullopt);
  auto epoca = d.epoca("g");
  r.push_back(epoca ? Saida(std::to_string(epoca.valor())) : std::nullopt);
  auto codigo = d.codigo_de_verificacao("g");
  r.push_back(codigo ? Saida(codigo.valor()) : std::nullopt);
  r.push_back(lida(d.receber("g", de_a)));
  auto a = valor(Aparelho::importar(a_estado));
  auto cifrada = d.cifrar("g", "de b");
  r.push_back(cifrada ? lida(a.receber("g", cifrada.valor())) : std::nullopt);
  auto pacote = d.pacote_de_chave();
  auto welcome = pacote ? a.abrir_conversa("h", {pacote.valor()}) : Resultado<std::string>(pacote.falha());
  auto entrou = welcome ? d.entrar(welcome.valor()) : Resultado<bool>(welcome.falha());
  auto ids_h = entrou ? d.identidades("h") : Resultado<std::vector<std::string>>(entrou.falha());
  r.push_back(ids_h ? Saida(junto(ids_h.valor())) : std::nullopt);
  return r;
}

// Deterministic byte flips and cuts of good input: never a crash, and a
// refused message leaves the group able to open the next good one.
TEST(Aparelho, BytesAdulteradosSaoRecusadosSemEstrago) {
  auto a = aparelho("a"), b = aparelho("b");
  abrir(a, "g", {&b});
  const auto estado = b.exportar();
  const auto a_estado = a.exportar();
  const auto mensagem_de_a = valor(a.cifrar("g", "de a"));
  const auto esperado = comportamento(valor(Aparelho::importar(estado)), a_estado, mensagem_de_a);
  ASSERT_EQ(esperado, (std::vector<std::optional<std::string>>{"a,b,", "1", valor(a.codigo_de_verificacao("g")),
                                                                "a:de a", "b:de b", "a,b,"}));
  // The stored group's context: version 1, suite 1, id "g", then its epoch number.
  const std::vector<std::uint8_t> contexto = {0, 1, 0, 1, 1, 'g', 0, 0, 0, 0, 0, 0, 0, 1};
  const auto no_contexto = std::search(estado.begin(), estado.end(), contexto.begin(), contexto.end());
  ASSERT_NE(no_contexto, estado.end());
  const auto epoca_em = static_cast<std::size_t>(no_contexto - estado.begin()) + 6;
  std::uint32_t semente = 12345;
  auto sorteio = [&] { return semente = semente * 1664525u + 1013904223u; };
  for (int i = 0; i < 300; ++i) {
    auto x = estado;
    std::size_t virado = x.size();
    if (i % 3 == 0)
      x.resize(sorteio() % x.size());
    else
      x[virado = sorteio() % x.size()] ^= static_cast<std::uint8_t>(1 + sorteio() % 255);
    auto r = Aparelho::importar(x);
    if (!r) {
      EXPECT_EQ(mensagem(r.falha()), "bytes MLS malformados");
      continue;
    }
    // What still imports is refused by what it touches or does what the undamaged device does.
    auto e = comportamento(std::move(r).valor(), a_estado, mensagem_de_a);
    for (std::size_t k = 0; k < e.size(); ++k) {
      if (!e[k]) continue;  // refused
      // Nothing else stored derives the epoch number: a flipped one is shown, and its messages fail.
      if (k == 1 && virado >= epoca_em && virado < epoca_em + 8) continue;
      EXPECT_EQ(e[k], esperado[k]) << "volta " << i << ", operação " << k;
    }
  }
  for (int i = 0; i < 100; ++i) {
    auto cifrada = *de_base64(valor(a.cifrar("g", "mensagem " + std::to_string(i))));
    auto x = cifrada;
    if (i % 4 == 0)
      x.resize(sorteio() % x.size());
    else
      x[sorteio() % x.size()] ^= static_cast<std::uint8_t>(1 + sorteio() % 255);
    EXPECT_FALSE(b.receber("g", para_base64(x)).ok()) << i;
    EXPECT_EQ(valor(b.decifrar("g", para_base64(cifrada))), "mensagem " + std::to_string(i));
  }
}

}  // namespace
}  // namespace e2ee
