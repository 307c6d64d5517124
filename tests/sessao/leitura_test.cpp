// The readers of the API's records and the writers of the page's JSON.
#include "sessao/cofre_de_sessao.hpp"
#include "sessao/registros.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <random>
#include <string>
#include <vector>

namespace pirela::sessao {
namespace {

struct CasoDeSessao {
  const char* nome;
  std::string corpo;
  bool legivel;
  std::optional<std::string> refresh = std::nullopt;
  std::string conta = "42";
};

const std::string CAMPOS = R"("acesso":"a","acesso_expira_em":"b","expira_em":"c","conta":"42")";

class LeituraDaSessao : public testing::TestWithParam<CasoDeSessao> {};

TEST_P(LeituraDaSessao, SegueAsRegras) {
  const auto& caso = GetParam();
  auto r = ler_registro_de_sessao(caso.corpo);
  ASSERT_EQ(r.has_value(), caso.legivel) << caso.corpo;
  if (!r) return;
  EXPECT_EQ(r->acesso, "a");
  EXPECT_EQ(r->acesso_expira_em, "b");
  EXPECT_EQ(r->expira_em, "c");
  EXPECT_EQ(r->conta, caso.conta);
  EXPECT_EQ(r->refresh, caso.refresh);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, LeituraDaSessao,
    testing::Values(
        CasoDeSessao{"completo", "{" + CAMPOS + R"(,"refresh":"r"})", true, "r"},
        CasoDeSessao{"outra_ordem", R"({"refresh":"r","conta":"42","expira_em":"c","acesso_expira_em":"b","acesso":"a"})",
                     true, "r"},
        CasoDeSessao{"sem_refresh", "{" + CAMPOS + "}", true},
        CasoDeSessao{"refresh_nulo", "{" + CAMPOS + R"(,"refresh":null})", true},
        CasoDeSessao{"refresh_vazio", "{" + CAMPOS + R"(,"refresh":""})", true, ""},
        CasoDeSessao{"escapes_decodificados", R"({"acesso":"a","acesso_expira_em":"b","expira_em":"c","conta":"\u00e7\"\\\/","refresh":"r\n"})",
                     true, "r\n", "\xC3\xA7\"\\/"},
        CasoDeSessao{"membro_extra_aninhado",
                     "{" + CAMPOS + R"(,"extra":{"acesso":[1,{"x":-0.5e3}],"refresh":null},"refresh":"r"})", true, "r"},
        CasoDeSessao{"extra_repetido", "{" + CAMPOS + R"(,"x":1,"x":2,"refresh":"r"})", true, "r"},
        CasoDeSessao{"espacos_em_volta", " \t\r\n{" + CAMPOS + R"(,"refresh":"r"})" + "\n \t", true, "r"},
        CasoDeSessao{"lista_de_cinco", R"(["a","b","c","42","r"])", true, "r"},
        CasoDeSessao{"lista_refresh_nulo", R"(["a","b","c","42",null])", true},
        CasoDeSessao{"lista_de_quatro", R"(["a","b","c","42"])", false},
        CasoDeSessao{"lista_de_seis", R"(["a","b","c","42","r","s"])", false},
        CasoDeSessao{"lista_com_objeto", R"(["a","b","c",{},"r"])", false},
        CasoDeSessao{"conta_objeto", R"({"acesso":"a","acesso_expira_em":"b","expira_em":"c","conta":{"id":1},"refresh":"r"})", false},
        CasoDeSessao{"conta_numero", R"({"acesso":"a","acesso_expira_em":"b","expira_em":"c","conta":42,"refresh":"r"})", false},
        CasoDeSessao{"acesso_nulo", R"({"acesso":null,"acesso_expira_em":"b","expira_em":"c","conta":"42"})", false},
        CasoDeSessao{"refresh_numero", "{" + CAMPOS + R"(,"refresh":1})", false},
        CasoDeSessao{"acesso_duas_vezes", "{" + CAMPOS + R"(,"acesso":"z","refresh":"r"})", false},
        CasoDeSessao{"refresh_nulo_e_depois_texto", "{" + CAMPOS + R"(,"refresh":null,"refresh":"r"})", false},
        CasoDeSessao{"falta_conta", R"({"acesso":"a","acesso_expira_em":"b","expira_em":"c","refresh":"r"})", false},
        CasoDeSessao{"nome_com_outra_caixa", R"({"Acesso":"a","acesso_expira_em":"b","expira_em":"c","conta":"42"})", false},
        CasoDeSessao{"nome_escapado", R"({"\u0061cesso":"a","acesso_expira_em":"b","expira_em":"c","conta":"42"})", true,
                     std::nullopt},
        CasoDeSessao{"vazio", "", false},
        CasoDeSessao{"so_espacos", " \n ", false},
        CasoDeSessao{"texto_solto", R"("a")", false},
        CasoDeSessao{"nulo", "null", false},
        CasoDeSessao{"html", "<html><body>502</body></html>", false},
        CasoDeSessao{"lixo_depois", "{" + CAMPOS + R"(,"refresh":"r"}x)", false},
        CasoDeSessao{"segundo_valor_depois", "{" + CAMPOS + R"(,"refresh":"r"} {})", false},
        CasoDeSessao{"marca_de_ordem", "\xEF\xBB\xBF{" + CAMPOS + R"(,"refresh":"r"})", false},
        CasoDeSessao{"utf8_invalido", R"({"acesso":")" "\xFF" R"(","acesso_expira_em":"b","expira_em":"c","conta":"42"})", false},
        CasoDeSessao{"surrogate_sozinho", R"({"acesso":"\ud800","acesso_expira_em":"b","expira_em":"c","conta":"42"})", false},
        CasoDeSessao{"truncado", "{" + CAMPOS, false}),
    [](const auto& info) { return std::string(info.param.nome); });

struct CasoDeErro {
  const char* nome;
  std::string corpo;
  std::optional<std::string> code;
};

class LeituraDoErro : public testing::TestWithParam<CasoDeErro> {};

TEST_P(LeituraDoErro, SegueAsRegras) {
  auto e = ler_erro_da_api(GetParam().corpo);
  ASSERT_EQ(e.has_value(), GetParam().code.has_value()) << GetParam().corpo;
  if (e) {
    EXPECT_EQ(e->code, *GetParam().code);
  }
}

INSTANTIATE_TEST_SUITE_P(Casos, LeituraDoErro,
                         testing::Values(CasoDeErro{"com_mensagem", R"({"message":"x","code":"LIMITE"})", "LIMITE"},
                                         CasoDeErro{"sem_aparar", R"({"code":" a b "})", " a b "},
                                         CasoDeErro{"vazio", R"({"code":""})", ""},
                                         CasoDeErro{"lista_de_um", R"(["NEGADO"])", "NEGADO"},
                                         CasoDeErro{"lista_de_dois", R"(["NEGADO","x"])", std::nullopt},
                                         CasoDeErro{"nulo", R"({"code":null})", std::nullopt},
                                         CasoDeErro{"numero", R"({"code":401})", std::nullopt},
                                         CasoDeErro{"duas_vezes", R"({"code":"A","code":"B"})", std::nullopt},
                                         CasoDeErro{"sem_code", R"({"erro":"A"})", std::nullopt},
                                         CasoDeErro{"html", "<h1>Bad gateway</h1>", std::nullopt},
                                         CasoDeErro{"corpo_vazio", "", std::nullopt},
                                         // Skipped however deep it nests, without recursion.
                                         CasoDeErro{"membro_muito_fundo",
                                                    R"({"x":)" + std::string(100000, '[') + std::string(100000, ']') +
                                                        R"(,"code":"FUNDO"})",
                                                    "FUNDO"}),
                         [](const auto& info) { return std::string(info.param.nome); });

struct CasoDeCodigo {
  const char* nome;
  std::string corpo;
  bool legivel;
  std::string codigo = "abc";
  std::uint64_t vale_por_s = 120;
};

class LeituraDoCodigo : public testing::TestWithParam<CasoDeCodigo> {};

TEST_P(LeituraDoCodigo, SegueAsRegras) {
  const auto& caso = GetParam();
  auto c = ler_codigo_de_pareamento(caso.corpo);
  ASSERT_EQ(c.has_value(), caso.legivel) << caso.corpo;
  if (!c) return;
  EXPECT_EQ(c->codigo, caso.codigo);
  EXPECT_EQ(c->vale_por_s, caso.vale_por_s);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, LeituraDoCodigo,
    testing::Values(CasoDeCodigo{"objeto", R"({"codigo":"abc","vale_por_s":120})", true},
                    CasoDeCodigo{"invertido_com_extra", R"({"vale_por_s":120,"x":{"y":[]},"codigo":"abc"})", true},
                    CasoDeCodigo{"lista", R"(["abc",120])", true},
                    CasoDeCodigo{"zero", R"({"codigo":"abc","vale_por_s":0})", true, "abc", 0},
                    CasoDeCodigo{"maximo", R"({"codigo":"abc","vale_por_s":18446744073709551615})", true, "abc",
                                 18446744073709551615ull},
                    CasoDeCodigo{"codigo_vazio", R"({"codigo":"","vale_por_s":1})", true, "", 1},
                    CasoDeCodigo{"acima_do_maximo", R"({"codigo":"abc","vale_por_s":18446744073709551616})", false},
                    CasoDeCodigo{"negativo", R"({"codigo":"abc","vale_por_s":-1})", false},
                    CasoDeCodigo{"menos_zero", R"({"codigo":"abc","vale_por_s":-0})", false},
                    CasoDeCodigo{"fracao", R"({"codigo":"abc","vale_por_s":120.0})", false},
                    CasoDeCodigo{"expoente", R"({"codigo":"abc","vale_por_s":1.2e2})", false},
                    CasoDeCodigo{"texto_de_digitos", R"({"codigo":"abc","vale_por_s":"120"})", false},
                    CasoDeCodigo{"segundos_nulos", R"({"codigo":"abc","vale_por_s":null})", false},
                    CasoDeCodigo{"codigo_numero", R"({"codigo":7,"vale_por_s":120})", false},
                    CasoDeCodigo{"sem_codigo", R"({"vale_por_s":120})", false},
                    CasoDeCodigo{"codigo_duas_vezes", R"({"codigo":"a","codigo":"abc","vale_por_s":120})", false},
                    CasoDeCodigo{"segundos_duas_vezes", R"({"codigo":"abc","vale_por_s":1,"vale_por_s":120})", false},
                    CasoDeCodigo{"lista_de_um", R"(["abc"])", false},
                    CasoDeCodigo{"lista_de_tres", R"(["abc",120,1])", false},
                    CasoDeCodigo{"espaco_depois", "{\"codigo\":\"abc\",\"vale_por_s\":120}\n", true},
                    CasoDeCodigo{"lixo_depois", R"({"codigo":"abc","vale_por_s":120},)", false}),
    [](const auto& info) { return std::string(info.param.nome); });

TEST(EscritaParaAPagina, ResumoCompactoNaOrdemComEscapes) {
  ResumoDaSessao r{"a\"b", "2026-01-01T00:00:00Z", "\\", "ação\x01"};
  const std::string esperado =
      R"({"acesso":"a\"b","acesso_expira_em":"2026-01-01T00:00:00Z","expira_em":"\\","conta":"ação\u0001"})";
  EXPECT_EQ(resumo_em_json(r), esperado);
  std::string destino = "x";
  escrever_resumo(r, destino);
  EXPECT_EQ(destino, "x" + esperado);
  EXPECT_EQ(resumo_para_json(r).dump(), esperado);
}

TEST(EscritaParaAPagina, CodigoNaOrdemComNumeroSemAspas) {
  EXPECT_EQ(codigo_para_json({"q\"\\é", 18446744073709551615ull}).dump(),
            R"({"codigo":"q\"\\é","vale_por_s":18446744073709551615})");
}

// Bounded mutation run over both record forms: no read may crash, and what
// is read must be valid JSON that reads back the same once rewritten.
TEST(LeituraSobMutacao, NaoQuebraEReleOQueAceita) {
  const std::vector<std::string> sementes = {
      "{" + CAMPOS + R"(,"refresh":"r","x":[{"y":null},1.5,-2,true]})",
      R"(["a","b","c","42","r"])",
      R"(["a","b","c","42",null])",
      R"({"code":"LIMITE","message":"m"})",
      R"(["NEGADO"])",
      R"({"codigo":"abc","vale_por_s":120})",
      R"(["abc",18446744073709551615])",
  };
  const std::string alfabeto = "{}[]\",:\\ntrufalse0123456789-+.eE \t\n\xC3\xA7\xFFu";
  std::mt19937 aleatorio(20261231);
  int aceitos = 0;
  // A vault that cannot be opened: the success road stops before any keyring I/O.
  Ambiente sem_cofre;
  sem_cofre.servico_do_cofre = "";
  for (int volta = 0; volta < 30000; ++volta) {
    std::string corpo = sementes[volta % sementes.size()];
    const int mudancas = 1 + static_cast<int>(aleatorio() % 4);
    for (int m = 0; m < mudancas && !corpo.empty(); ++m) {
      const std::size_t pos = aleatorio() % corpo.size();
      const char c = alfabeto[aleatorio() % alfabeto.size()];
      switch (aleatorio() % 3) {
        case 0: corpo[pos] = c; break;
        case 1: corpo.insert(corpo.begin() + static_cast<std::ptrdiff_t>(pos), c); break;
        default: corpo.erase(pos, 1 + aleatorio() % 3); break;
      }
    }
    if (auto s = ler_registro_de_sessao(corpo)) {
      ++aceitos;
      ASSERT_TRUE(nlohmann::json::accept(corpo)) << corpo;
      nlohmann::json objeto = {{"acesso", s->acesso},       {"acesso_expira_em", s->acesso_expira_em},
                               {"expira_em", s->expira_em}, {"conta", s->conta},
                               {"refresh", s->refresh ? nlohmann::json(*s->refresh) : nlohmann::json(nullptr)}};
      nlohmann::json lista = {s->acesso, s->acesso_expira_em, s->expira_em, s->conta, objeto["refresh"]};
      for (const auto& forma : {objeto, lista}) {
        auto de_novo = ler_registro_de_sessao(forma.dump());
        ASSERT_TRUE(de_novo) << corpo;
        EXPECT_EQ(de_novo->acesso, s->acesso);
        EXPECT_EQ(de_novo->conta, s->conta);
        EXPECT_EQ(de_novo->refresh, s->refresh);
      }
    }
    {
      auto sessao = ler_registro_de_sessao(corpo);
      auto r = ler_resposta_de_sessao(sem_cofre, 200, corpo);
      ASSERT_FALSE(r.ok());
      EXPECT_EQ(r.erro().codigo, sessao && sessao->refresh ? "COFRE_INDISPONIVEL" : "RESPOSTA_INVALIDA") << corpo;
      auto erro = ler_erro_da_api(corpo);
      auto e500 = ler_resposta_de_sessao(sem_cofre, 500, corpo);
      ASSERT_FALSE(e500.ok());
      EXPECT_EQ(e500.erro().codigo, erro ? erro->code : "INDISPONIVEL") << corpo;
    }
    if (auto e = ler_erro_da_api(corpo)) {
      ++aceitos;
      ASSERT_TRUE(nlohmann::json::accept(corpo)) << corpo;
      auto de_novo = ler_erro_da_api(nlohmann::json{{"code", e->code}}.dump());
      ASSERT_TRUE(de_novo);
      EXPECT_EQ(de_novo->code, e->code);
    }
    if (auto c = ler_codigo_de_pareamento(corpo)) {
      ++aceitos;
      ASSERT_TRUE(nlohmann::json::accept(corpo)) << corpo;
      auto de_novo = ler_codigo_de_pareamento(nlohmann::json::array({c->codigo, c->vale_por_s}).dump());
      ASSERT_TRUE(de_novo);
      EXPECT_EQ(de_novo->codigo, c->codigo);
      EXPECT_EQ(de_novo->vale_por_s, c->vale_por_s);
    }
  }
  // The run must exercise the accepting roads too, not only refusals.
  EXPECT_GT(aceitos, 100);
}

}  // namespace
}  // namespace pirela::sessao

namespace pirela::sessao {
namespace {

TEST(AmbientePadrao, VemDasDefinicoesDoBuild) {
  const Ambiente& a = ambiente_padrao();
  EXPECT_EQ(a.base_da_api, PIRELA_BASE_DA_API);
  EXPECT_EQ(a.base_da_api.rfind("https://", 0), 0u);
  EXPECT_TRUE(a.base_da_api.ends_with("/api/v1"));
  EXPECT_EQ(a.prazo, std::chrono::seconds(15));
  EXPECT_EQ(a.servico_do_cofre, PIRELA_IDENTIFICADOR);
  EXPECT_EQ(a.ca_extra, PIRELA_CA_EXTRA);
}

}  // namespace
}  // namespace pirela::sessao
