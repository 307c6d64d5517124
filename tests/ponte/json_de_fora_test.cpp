// Arguments nested past the depth limit, through the bridge and the real
// dispatcher: the shell's argument error, naming the command and the
// argument, with a bounded quote of the value; nothing walks the value.
#include "chamadas.hpp"
#include "main/despachar_comando.hpp"

#include <gtest/gtest.h>

namespace {

using pirela::Json;
using pirela::ipc::PedidoDeIpc;
using pirela::ipc::Ponte;
using pirela::ipc::RespostaDeIpc;

constexpr const char* kOrigem = "tuque://localhost";

std::string aninhado(std::size_t niveis) { return std::string(niveis, '[') + std::string(niveis, ']'); }

std::string objetos(std::size_t niveis) {
  std::string s;
  for (std::size_t i = 0; i < niveis; ++i) s += R"({"a":)";
  return s + "null" + std::string(niveis, '}');
}

std::string uns(std::size_t quantos) {
  std::string s = "[1";
  for (std::size_t i = 1; i < quantos; ++i) s += ",1";
  return s + "]";
}

struct Caso {
  const char* nome;
  const char* comando;
  const char* argumento;
  std::string corpo;
  const char* trecho;  // part of the shell's text
};

void PrintTo(const Caso& c, std::ostream* os) { *os << c.nome; }

class ArgumentoProfundo : public testing::TestWithParam<Caso> {};

TEST_P(ArgumentoProfundo, DaOErroDeArgumentoDoShell) {
  const auto& c = GetParam();
  auto ponte = Ponte::criar(kOrigem, pirela::despachar_comando);
  ASSERT_TRUE(ponte);
  PedidoDeIpc p;
  p.metodo = "POST";
  p.uri = "ipc://localhost/" + std::string(c.comando);
  p.cabecalhos["Origin"] = kOrigem;
  p.cabecalhos["Content-Type"] = "application/json";
  p.cabecalhos["X-Pirela-Chave"] = ponte_teste::chave_do_script(ponte->script_da_pagina());
  p.corpo.assign(c.corpo.begin(), c.corpo.end());
  p.rotulo_da_janela = p.rotulo_da_visao_web = "principal";
  p.origem_da_pagina = kOrigem;

  auto caixa = std::make_shared<ponte_teste::Caixa>();
  ASSERT_TRUE(ponte->tratar(std::move(p), [caixa](RespostaDeIpc r) { caixa->entregar(r.status == 200, r.corpo); }));
  auto r = caixa->esperar();
  ASSERT_TRUE(r);
  ASSERT_TRUE(ponte_teste::texto_do_shell(*r)) << r->valor.dump();
  const auto texto = r->valor.get<std::string>();
  EXPECT_NE(texto.find(c.trecho), std::string::npos) << texto;
  EXPECT_NE(texto.find("invalid args `" + std::string(c.argumento) + "` for command `" + c.comando + "`"),
            std::string::npos)
      << texto;
  EXPECT_LE(texto.size(), 300u) << texto;
}

const std::string kEntrar = R"({"email":"e","senha":"s","codigoMfa":)";
constexpr const char* kFundo = "the value nests deeper than 512 levels";

INSTANTIATE_TEST_SUITE_P(
    Tabela, ArgumentoProfundo,
    testing::Values(
        // At the limit the value is read, and refused for its type with a cut quote.
        Caso{"mfa_at_the_limit", "sessao_entrar", "codigoMfa", kEntrar + aninhado(512) + "}",
             "a whole number from 0 to 4294967295, got [[[[[[[[[["},
        Caso{"mfa_one_past", "sessao_entrar", "codigoMfa", kEntrar + aninhado(513) + "}", kFundo},
        Caso{"mfa_100000", "sessao_entrar", "codigoMfa", kEntrar + aninhado(100000) + "}", kFundo},
        Caso{"mfa_objects_100000", "sessao_entrar", "codigoMfa", kEntrar + objetos(100000) + "}", kFundo},
        Caso{"mfa_long_text", "sessao_entrar", "codigoMfa", kEntrar + "\"" + std::string(100000, '7') + "\"}",
             "got \"7777"},
        Caso{"mfa_long_list", "sessao_entrar", "codigoMfa", kEntrar + uns(100000) + "}", "got [1,1,1,"},
        Caso{"access_at_the_limit", "sessao_sair", "acesso", R"({"acesso":)" + aninhado(512) + "}", "invalid type: array"},
        Caso{"access_100000", "sessao_sair", "acesso", R"({"acesso":)" + aninhado(100000) + "}", kFundo},
        Caso{"names_100000", "jogo_aberto", "executaveis", R"({"executaveis":[)" + aninhado(100000) + "]}", kFundo},
        Caso{"remember_100000", "pareamento_criar", "lembrar",
             R"({"dispositivo":"d","lembrar":)" + aninhado(100000) + "}", kFundo},
        Caso{"switch_100000", "definir_abrir_com_o_sistema", "ligar", R"({"ligar":)" + aninhado(100000) + "}", kFundo},
        Caso{"title_100000", "notificar_nativo", "titulo", R"({"titulo":)" + objetos(100000) + "}", kFundo}),
    [](const auto& info) { return std::string(info.param.nome); });

}  // namespace
