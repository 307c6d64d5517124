#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "validadores.hpp"

namespace {

using nlohmann::json;
const std::vector<std::string> todas = {"risco_infantil", "dados_pessoais", "links", "termos", "spam_de_mencoes", "rajada"};

struct Caso {
  const char* nome;
  std::string texto;
  std::vector<std::string> regras;
  std::vector<std::string> termos;
  const char* nivel;
  const char* frase_comeca;  // start of the sentence
  const char* texto_oculto;  // only for "aviso"
};

class Automod : public testing::TestWithParam<Caso> {};

TEST_P(Automod, Veredito) {
  const auto& c = GetParam();
  const auto j = json::parse(tuq::testar_automod(c.texto, c.regras, c.termos));
  EXPECT_EQ(j["nivel"], c.nivel);
  EXPECT_EQ(j["frase"].get<std::string>().rfind(c.frase_comeca, 0), 0u) << j["frase"];
  if (c.texto_oculto) {
    EXPECT_EQ(j.value("texto", "(nenhum)"), c.texto_oculto);
  } else {
    EXPECT_FALSE(j.contains("texto"));
  }
}

const char* ok = "Nenhuma regra";
const char* mencoes = "Menções demais";
const char* termo = "Esta mensagem tem um termo";
const char* encurtado = "Links encurtados";
const char* dados = "Dados pessoais detectados";

INSTANTIATE_TEST_SUITE_P(
    Casos, Automod,
    testing::Values(
        Caso{"nada", "oi", todas, {}, "ok", ok, nullptr},
        Caso{"seis_mencoes", "<@1><@2><@3><@4><@5><@&9>", todas, {}, "bloqueio", mencoes, nullptr},
        Caso{"repetidas_contam_uma", "<@1><@1><@1><@1><@1><@1><@&9>", todas, {}, "ok", ok, nullptr},
        Caso{"everyone_conta", "@everyone <@1><@2><@3><@4><@5>", todas, {}, "bloqueio", mencoes, nullptr},
        Caso{"canais_nao_contam", "<#1><#2><#3><#4><#5><#6><@1>", todas, {}, "ok", ok, nullptr},
        Caso{"mencoes_em_codigo", "`<@1><@2><@3><@4><@5><@&9>`", todas, {}, "ok", ok, nullptr},
        Caso{"mencoes_em_bloco_aberto", "```<@1><@2><@3><@4><@5><@&9>", todas, {}, "ok", ok, nullptr},
        Caso{"id_de_64_bits_nao_conta", "<@1><@2><@3><@4><@5><@9223372036854775808>", todas, {}, "ok", ok, nullptr},
        Caso{"regra_desligada", "<@1><@2><@3><@4><@5><@&9>", {"links"}, {}, "ok", ok, nullptr},
        Caso{"termo_de_duas_palavras", "Você é BOBO... DEMAIS!", todas, {"bobo demais"}, "bloqueio", termo, nullptr},
        Caso{"termo_com_prefixo_repetido", "x a a a b", todas, {"a a b"}, "bloqueio", termo, nullptr},
        Caso{"termo_junto_nao", "bobodemais", todas, {"bobo demais"}, "ok", ok, nullptr},
        Caso{"acento_importa", "voce", todas, {"você"}, "ok", ok, nullptr},
        Caso{"termo_curto_anula_lista", "feio", todas, {"feio", "x"}, "ok", ok, nullptr},
        Caso{"termo_sem_palavras_nunca_casa", "qualquer texto", todas, {"!!!"}, "ok", ok, nullptr},
        Caso{"termo_sem_palavras_nao_anula_outros", "que feio", todas, {"--", "feio"}, "bloqueio", termo, nullptr},
        Caso{"encurtador", "veja https://bit.ly/x", todas, {}, "bloqueio", encurtado, nullptr},
        Caso{"subdominio", "veja http://www.Bit.ly:80/x", todas, {}, "bloqueio", encurtado, nullptr},
        Caso{"credencial_e_colchetes", "https://eu@[t.co]/", todas, {}, "bloqueio", encurtado, nullptr},
        Caso{"encurtador_em_codigo", "`https://bit.ly/x`", todas, {}, "ok", ok, nullptr},
        Caso{"caixa_exata_do_esquema", "HTTPS://bit.ly/x", todas, {}, "ok", ok, nullptr},
        Caso{"dominio_parecido", "https://notbit.ly/x", todas, {}, "ok", ok, nullptr},
        Caso{"sexto_host_nao_e_visto", "http://a.com http://b.com http://c.com http://d.com http://e.com http://bit.ly",
             todas, {}, "ok", ok, nullptr},
        Caso{"cpf", "meu cpf 529.982.247-25 ok", todas, {}, "aviso", dados, "meu cpf [dado oculto] ok"},
        Caso{"cnpj", "11.222.333/0001-81", todas, {}, "aviso", dados, "[dado oculto]"},
        Caso{"celular", "liga (11) 98765-4321!", todas, {}, "aviso", dados, "liga [dado oculto]!"},
        Caso{"fixo", "fixo 11 3456-7890", todas, {}, "aviso", dados, "fixo [dado oculto]"},
        Caso{"rg_por_forma", "12.345.678-X", todas, {}, "aviso", dados, "[dado oculto]"},
        Caso{"rg_por_contexto", "meu RG 1234567", todas, {}, "aviso", dados, "meu RG [dado oculto]"},
        Caso{"conta_bancaria", "conta 12345-6", todas, {}, "aviso", dados, "conta [dado oculto]"},
        Caso{"cartao", "4111 1111 1111 1111", todas, {}, "aviso", dados, "[dado oculto]"},
        Caso{"numeros_soltos", "ano 2024 cpf 52998224725 e 7", todas, {}, "aviso", dados, "ano 2024 cpf [dado oculto] e 7"},
        Caso{"pedacos", "tel (11) 98765-4321 529.982.247-25", todas, {}, "aviso", dados, "tel (11) 98765-4321 [dado oculto]"},
        Caso{"colado_em_letra", "x52998224725", todas, {}, "ok", ok, nullptr},
        Caso{"data_nao_e_dado", "dia 12/05/2024", todas, {}, "ok", ok, nullptr},
        Caso{"mencoes_antes_de_dados", "<@1><@2><@3><@4><@5><@6> 52998224725", todas, {}, "bloqueio", mencoes, nullptr}),
    [](const testing::TestParamInfo<Caso>& i) { return std::string(i.param.nome); });

TEST(AutomodLimites, EntradasPatologicasTerminam) {
  std::string grande;
  for (int i = 0; i < 20000; ++i) grande += "<@" + std::to_string(i) + "> http://h" + std::to_string(i) + ".com `x` 1234 ";
  std::vector<std::string> termos(5000, "ab cd ef gh ij kl mn op qr st");
  const auto j = json::parse(tuq::testar_automod(grande, todas, termos));
  EXPECT_EQ(j["nivel"], "bloqueio");
  // Terms that almost match at every word of the text.
  std::string as;
  for (int i = 0; i < 200000; ++i) as += "a ";
  std::vector<std::string> quase;
  for (char fim = 'b'; fim <= 'z'; ++fim) {
    std::string t;
    for (int i = 0; i < 19; ++i) t += "a ";
    quase.push_back(t + fim);
  }
  EXPECT_EQ(json::parse(tuq::testar_automod(as, {"termos"}, quase))["nivel"], "ok");
  quase.push_back("a a a a a a a a a a a a a a a a a a a a");
  EXPECT_EQ(json::parse(tuq::testar_automod(as, {"termos"}, quase))["nivel"], "bloqueio");
  std::string numeros_colados;
  for (int i = 0; i < 300000; ++i) numeros_colados += "11a";
  EXPECT_EQ(json::parse(tuq::testar_automod(numeros_colados, todas, {}))["nivel"], "ok");
  const std::string digitos(1 << 20, '7');
  EXPECT_EQ(json::parse(tuq::testar_automod(digitos, todas, {}))["nivel"], "ok");
}

}  // namespace
