#include "marcacao.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

namespace {

using nlohmann::json;

json marcar(const std::string& t) { return json::parse(tuq::marcacao(t)); }

struct Caso {
  const char* nome;
  std::string texto;
  const char* esperado;  // JSON
};

class Marcacao : public testing::TestWithParam<Caso> {};

TEST_P(Marcacao, ProduzAArvore) {
  const auto& c = GetParam();
  EXPECT_EQ(marcar(c.texto), json::parse(c.esperado)) << c.texto;
}

INSTANTIATE_TEST_SUITE_P(
    Casos, Marcacao,
    testing::Values(
        Caso{"vazio", "", "[]"},
        Caso{"negrito_e_italico", "**oi** e *tu*",
             R"j([{"tipo":"negrito","dados":[{"tipo":"texto","dados":"oi"}]},{"tipo":"texto","dados":" e "},{"tipo":"italico","dados":[{"tipo":"texto","dados":"tu"}]}])j"},
        Caso{"asterisco_sem_fronteira", "2*3*4",
             R"j([{"tipo":"texto","dados":"2"},{"tipo":"italico","dados":[{"tipo":"texto","dados":"3"}]},{"tipo":"texto","dados":"4"}])j"},
        Caso{"crases_vazias", "``", R"j([{"tipo":"texto","dados":"``"}])j"},
        Caso{"quatro_asteriscos", "****", R"j([{"tipo":"texto","dados":"****"}])j"},
        Caso{"negrito_aberto", "**a __b__",
             R"j([{"tipo":"texto","dados":"**a "},{"tipo":"sublinhado","dados":[{"tipo":"texto","dados":"b"}]}])j"},
        Caso{"codigo_em_linha", "a `**x**` b",
             R"j([{"tipo":"texto","dados":"a "},{"tipo":"codigo","dados":"**x**"},{"tipo":"texto","dados":" b"}])j"},
        Caso{"aninhado", "**a __b ~~c ||d||~~__**",
             R"j([{"tipo":"negrito","dados":[{"tipo":"texto","dados":"a "},{"tipo":"sublinhado","dados":[{"tipo":"texto","dados":"b "},{"tipo":"riscado","dados":[{"tipo":"texto","dados":"c "},{"tipo":"spoiler","dados":[{"tipo":"texto","dados":"d"}]}]}]}]}])j"},
        Caso{"sublinhado_simples_entre_palavras", "nome_de_usuario",
             R"j([{"tipo":"texto","dados":"nome_de_usuario"}])j"},
        Caso{"sublinhado_simples_italico", "um _dois_ tres",
             R"j([{"tipo":"texto","dados":"um "},{"tipo":"italico","dados":[{"tipo":"texto","dados":"dois"}]},{"tipo":"texto","dados":" tres"}])j"},
        Caso{"sublinhado_antes_de_letra_acentuada", "é_a_", R"j([{"tipo":"texto","dados":"é_a_"}])j"},
        Caso{"link_com_texto", "[site](  https://x.com/a(b  )",
             R"j([{"tipo":"link","dados":{"texto":"site","url":"https://x.com/a(b"}}])j"},
        Caso{"link_de_outro_esquema", "[a](ftp://x.com)", R"j([{"tipo":"texto","dados":"[a](ftp://x.com)"}])j"},
        Caso{"link_com_espaco_cai_no_endereco_solto", "[a](https://x .com)",
             R"j([{"tipo":"texto","dados":"[a]("},{"tipo":"link","dados":{"texto":"https://x","url":"https://x"}},{"tipo":"texto","dados":" .com)"}])j"},
        Caso{"link_sem_caixa", "[a](MAILTO:eu@x.com)",
             R"j([{"tipo":"link","dados":{"texto":"a","url":"MAILTO:eu@x.com"}}])j"},
        Caso{"endereco_com_ponto", "veja https://x.com/p?q=1.",
             R"j([{"tipo":"texto","dados":"veja "},{"tipo":"link","dados":{"texto":"https://x.com/p?q=1","url":"https://x.com/p?q=1"}},{"tipo":"texto","dados":"."}])j"},
        Caso{"endereco_curto", "http://a", R"j([{"tipo":"texto","dados":"http://a"}])j"},
        Caso{"endereco_de_nove_bytes", "http://ab",
             R"j([{"tipo":"link","dados":{"texto":"http://ab","url":"http://ab"}}])j"},
        Caso{"endereco_com_pontuacao_final", "(https://x.com/a),!?",
             R"j([{"tipo":"texto","dados":"("},{"tipo":"link","dados":{"texto":"https://x.com/a","url":"https://x.com/a"}},{"tipo":"texto","dados":"),!?"}])j"},
        Caso{"mencoes", "<@12><@&5><#7><@1a>",
             R"j([{"tipo":"mencao","dados":"12"},{"tipo":"mencao_papel","dados":"5"},{"tipo":"mencao_canal","dados":"7"},{"tipo":"texto","dados":"<@1a>"}])j"},
        Caso{"emoji_nas_bordas", ":qz_frevo:x:qz_arquivo_paranormal:",
             R"j([{"tipo":"emoji","dados":"qz_frevo"},{"tipo":"texto","dados":"x"},{"tipo":"emoji","dados":"qz_arquivo_paranormal"}])j"},
        Caso{"emoji_desconhecido", ":qz_nada: :frevo:", R"j([{"tipo":"texto","dados":":qz_nada: :frevo:"}])j"},
        Caso{"titulos", "# a\n#b\n#### c\n### d",
             R"j([{"tipo":"titulo","dados":{"nivel":1,"filhos":[{"tipo":"texto","dados":"a"}]}},{"tipo":"texto","dados":"#b"},{"tipo":"quebra_de_linha"},{"tipo":"texto","dados":"#### c"},{"tipo":"titulo","dados":{"nivel":3,"filhos":[{"tipo":"texto","dados":"d"}]}}])j"},
        Caso{"subtexto_e_citacao", "-# pequeno\n>sem espaco\n> com",
             R"j([{"tipo":"subtexto","dados":[{"tipo":"texto","dados":"pequeno"}]},{"tipo":"citacao","dados":[{"tipo":"texto","dados":"sem espaco"}]},{"tipo":"citacao","dados":[{"tipo":"texto","dados":"com"}]}])j"},
        Caso{"bloco_fechado", "```rs  \nlet a;\n\nb\n``` resto\nfim",
             R"j([{"tipo":"bloco","dados":{"lingua":"rs","codigo":"let a;\n\nb"}},{"tipo":"texto","dados":"fim"}])j"},
        Caso{"bloco_aberto", "```\na\n# b",
             R"j([{"tipo":"bloco","dados":{"lingua":null,"codigo":"a\n# b"}}])j"},
        Caso{"listas_de_dois_tipos", "1. um\n22. dois\n- tres",
             R"j([{"tipo":"lista","dados":{"ordenada":true,"itens":[[{"tipo":"texto","dados":"um"}],[{"tipo":"texto","dados":"dois"}]]}},{"tipo":"lista","dados":{"ordenada":false,"itens":[[{"tipo":"texto","dados":"tres"}]]}}])j"},
        Caso{"numero_de_quatro_digitos", "1234. x", R"j([{"tipo":"texto","dados":"1234. x"}])j"},
        Caso{"linhas_simples", "a\nb",
             R"j([{"tipo":"texto","dados":"a"},{"tipo":"quebra_de_linha"},{"tipo":"texto","dados":"b"}])j"},
        Caso{"linha_em_branco", "a\n\nb",
             R"j([{"tipo":"texto","dados":"a"},{"tipo":"quebra_de_linha"},{"tipo":"quebra_de_linha"},{"tipo":"texto","dados":"b"}])j"},
        Caso{"sem_quebra_antes_de_citacao", "a\n> b",
             R"j([{"tipo":"texto","dados":"a"},{"tipo":"citacao","dados":[{"tipo":"texto","dados":"b"}]}])j"},
        Caso{"retorno_fica_na_linha", "a\r\nb",
             R"j([{"tipo":"texto","dados":"a\r"},{"tipo":"quebra_de_linha"},{"tipo":"texto","dados":"b"}])j"}),
    [](const testing::TestParamInfo<Caso>& i) { return std::string(i.param.nome); });

// The catalogue the library embeds holds exactly the service's names: the 96
// shortcodes and the 6 former ones.
TEST(EmojiDoServico, CatalogoTemTodosOsNomes) {
  const char* nomes[] = {
      "qz_por_do_sol_synthwave", "qz_fliperama_8_bit", "qz_fita_vhs_de_terror", "qz_heroi_de_acao",
      "qz_robos_gigantes", "qz_garota_magica", "qz_aerobica_neon", "qz_detetive_de_neon", "qz_espada_e_magia",
      "qz_viagem_no_tempo", "qz_grunge_de_garagem", "qz_sitcom_de_apartamento", "qz_visita_extraterrestre",
      "qz_hacker_de_terminal", "qz_explosao_de_energia", "qz_surfe_e_skate", "qz_pop_adolescente",
      "qz_era_dos_dinossauros", "qz_vampiro_gotico", "qz_desenho_de_sabado", "qz_cromo_y2k",
      "qz_espionagem_elegante", "qz_aprendiz_de_feiticos", "qz_zumbis_do_brejo", "qz_emo_pop_punk",
      "qz_super_heroi", "qz_ninja_sombrio", "qz_corrida_de_rua", "qz_reality_show", "qz_bichinho_virtual",
      "qz_reinos_em_guerra", "qz_distopia_juvenil", "qz_pos_apocalipse", "qz_equipe_de_herois",
      "qz_turma_do_bairro", "qz_outro_mundo_isekai", "qz_monstro_gigante", "qz_faroeste_espacial",
      "qz_cozinha_competitiva", "qz_animacao_aconchegante", "qz_vaporwave", "qz_multiverso",
      "qz_gincana_de_desafios", "qz_ciborgue_biotech", "qz_solarpunk", "qz_kawaii_pastel",
      "qz_terror_folclorico", "qz_samurai_andarilho", "qz_faroeste", "qz_astronauta", "qz_breakdance_de_rua",
      "qz_mestre_do_kung_fu", "qz_programa_infantil_de_tv", "qz_piloto_de_caca", "qz_heroi_tokusatsu",
      "qz_esporte_shonen", "qz_novela_das_nove", "qz_misterio_na_mansao", "qz_steampunk",
      "qz_monstrinhos_fofos", "qz_nerd_de_colegio", "qz_noir_de_chuva", "qz_opera_espacial",
      "qz_androide_sintetico", "qz_fadas_da_floresta", "qz_corrida_de_drones", "qz_lo_fi_de_estudos",
      "qz_dark_academia", "qz_afrofuturismo", "qz_abismo_bioluminescente", "qz_carnaval", "qz_festa_junina",
      "qz_torcida_verde_amarela", "qz_cordel_nordestino", "qz_reveillon_na_praia", "qz_natal_no_brejo",
      "qz_dia_das_bruxas", "qz_frevo", "qz_neo_brejo", "qz_sete_brejos", "qz_ninja_vitoria_regia",
      "qz_ninja_correnteza", "qz_ninja_mare_noturna", "qz_ninja_orvalho", "qz_ninja_junco",
      "qz_ninja_bambuzal", "qz_ninja_cipo", "qz_ninja_musgo", "qz_ninja_vaga_lume", "qz_ninja_garoa",
      "qz_ninja_lodo", "qz_ninja_eco", "qz_ninja_mandacaru", "qz_ninja_ipe", "qz_ninja_brasa",
      "qz_ninja_ancia_do_lago", "qz_arquivo_paranormal", "qz_aura_de_batalha", "qz_aventura_jurassica",
      "qz_escola_de_bruxaria", "qz_bicicletas_e_radios", "qz_jogo_de_sobrevivencia"};
  EXPECT_EQ(std::size(nomes), 102u);
  for (const char* n : nomes) EXPECT_TRUE(tuq::eh_emoji_do_servico(n)) << n;
  EXPECT_FALSE(tuq::eh_emoji_do_servico("qz_"));
  EXPECT_FALSE(tuq::eh_emoji_do_servico("frevo"));
}

// Inputs built to make a naive parser quadratic: each must finish in one
// linear pass (the ctest time-out catches a regression) with exact output.
TEST(MarcacaoAdversaria, ColchetesSemFimFicamTexto) {
  const std::string t(1 << 20, '[');
  const auto j = marcar(t);
  ASSERT_EQ(j.size(), 1u);
  EXPECT_EQ(j[0]["dados"].get<std::string>().size(), t.size());
}

TEST(MarcacaoAdversaria, DelimitadoresSemParENestingProfundo) {
  std::string t;
  for (int i = 0; i < 50000; ++i) t += "**__~~||*_`<@";
  const auto j = marcar(t);
  EXPECT_FALSE(j.empty());
  std::string aninhado;
  for (int i = 0; i < 20000; ++i) aninhado += "**a __b ~~c ||d *e* f|| g~~ h__ i** ";
  EXPECT_FALSE(marcar(aninhado).empty());
}

TEST(MarcacaoAdversaria, MilharesDeLinhasDeLista) {
  std::string t;
  for (int i = 0; i < 100000; ++i) t += i % 2 ? "- x\n" : "1. y\n";
  const auto j = marcar(t);
  EXPECT_EQ(j.size(), 100000u);  // alternating kinds: one list each; the empty last line adds nothing
}

}  // namespace
