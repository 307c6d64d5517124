#include "atualizador/manifesto.hpp"

#include <gtest/gtest.h>

#include <random>

namespace pirela::atualizacao {
namespace {

const std::vector<std::string> kChaves = {"linux-x86_64-appimage", "linux-x86_64"};

SaidaDoAtualizador<std::optional<Atualizacao>> ler(const std::string& corpo) {
  return ler_manifesto(corpo, *ler_versao("0.3.4"), kChaves);
}

// A valid manifest whose "extra" member holds `niveis` nested arrays.
std::string aninhado_no_manifesto(std::size_t niveis) {
  return R"({"version":"0.3.5","url":"https://x/p","signature":"s","extra":)" + std::string(niveis, '[') +
         std::string(niveis, ']') + "}";
}

struct Caso {
  const char* nome;
  std::string corpo;
  enum { achou, nada, falhou } esperado;
  std::string url = {};
};

void PrintTo(const Caso& c, std::ostream* os) { *os << c.nome; }

class Manifesto : public ::testing::TestWithParam<Caso> {};

TEST_P(Manifesto, FindsTheEntryOfThisPlatform) {
  const auto& c = GetParam();
  auto r = ler(c.corpo);
  switch (c.esperado) {
    case Caso::achou:
      ASSERT_TRUE(r.ok() && r.valor().has_value()) << c.corpo;
      EXPECT_EQ(r.valor()->url, c.url);
      break;
    case Caso::nada:
      ASSERT_TRUE(r.ok());
      EXPECT_FALSE(r.valor().has_value());
      break;
    case Caso::falhou:
      EXPECT_FALSE(r.ok());
      break;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Tabela, Manifesto,
    ::testing::Values(
        Caso{"top_level", R"({"version":"0.3.5","url":"https://x/p","signature":"s"})", Caso::achou, "https://x/p"},
        Caso{"kind_key_first",
             R"({"version":"0.3.5","platforms":{"linux-x86_64":{"url":"https://x/b","signature":"s"},
                 "linux-x86_64-appimage":{"url":"https://x/a","signature":"s"}}})",
             Caso::achou, "https://x/a"},
        Caso{"plain_key_second",
             R"({"version":"0.3.5","platforms":{"windows-x86_64-nsis":{"url":"https://x/w","signature":"s"},
                 "linux-x86_64":{"url":"https://x/b","signature":"s"}}})",
             Caso::achou, "https://x/b"},
        Caso{"other_platforms_only",
             R"({"version":"0.3.5","platforms":{"windows-x86_64":{"url":"https://x/w","signature":"s"}}})",
             Caso::falhou},
        Caso{"entry_without_signature",
             R"({"version":"0.3.5","platforms":{"linux-x86_64":{"url":"https://x/b"}}})", Caso::falhou},
        Caso{"without_url", R"({"version":"0.3.5","signature":"s"})", Caso::falhou},
        Caso{"url_not_text", R"({"version":"0.3.5","url":1,"signature":"s"})", Caso::falhou},
        Caso{"package_over_http", R"({"version":"0.3.5","url":"http://x/p","signature":"s"})", Caso::falhou},
        Caso{"same_version", R"({"version":"0.3.4","url":"https://x/p","signature":"s"})", Caso::nada},
        Caso{"older_version", R"({"version":"0.3.3","url":"https://x/p","signature":"s"})", Caso::nada},
        Caso{"pre_release_of_ours", R"({"version":"0.3.4-rc.1","url":"https://x/p","signature":"s"})", Caso::nada},
        Caso{"unreadable_version", R"({"version":"v0.3.5","url":"https://x/p","signature":"s"})", Caso::falhou},
        Caso{"version_not_text", R"({"version":5,"url":"https://x/p","signature":"s"})", Caso::falhou},
        Caso{"notes_not_text", R"({"version":"0.3.5","notes":[],"url":"https://x/p","signature":"s"})", Caso::falhou},
        Caso{"not_json", "<html>", Caso::falhou},
        Caso{"not_an_object", "[]", Caso::falhou},
        Caso{"empty", "", Caso::falhou},
        // An extra member nested to the limit with the document, one level past it, and far past it.
        Caso{"nested_to_the_limit", aninhado_no_manifesto(511), Caso::achou, "https://x/p"},
        Caso{"nested_one_past", aninhado_no_manifesto(512), Caso::falhou},
        Caso{"nested_100000", aninhado_no_manifesto(100000), Caso::falhou}),
    [](const auto& info) { return std::string(info.param.nome); });

TEST(Manifesto, KeepsVersionAndWholeNotes) {
  const std::string notas(700, 'n');
  auto r = ler(R"({"version":"1.0.0-beta.2","notes":")" + notas +
               R"(","pub_date":"2026-12-31T00:00:00Z","url":"https://x/p","signature":"assinatura"})");
  ASSERT_TRUE(r.ok() && r.valor());
  EXPECT_EQ(r.valor()->versao, "1.0.0-beta.2");
  EXPECT_EQ(r.valor()->notas, notas);
  EXPECT_EQ(r.valor()->assinatura, "assinatura");
}

TEST(Manifesto, AbsentOrNullNotesAreNoNotes) {
  for (const char* corpo : {R"({"version":"0.3.5","url":"https://x/p","signature":"s"})",
                            R"({"version":"0.3.5","notes":null,"url":"https://x/p","signature":"s"})"}) {
    auto r = ler(corpo);
    ASSERT_TRUE(r.ok() && r.valor());
    EXPECT_FALSE(r.valor()->notas.has_value());
  }
}

// Bounded mutation run over valid manifests: nothing crashes, and whatever is
// found is newer and comes over https.
TEST(Manifesto, MutatedDocumentsNeverYieldAnUnsafeUpdate) {
  const std::vector<std::string> sementes = {
      R"({"version":"0.3.5","notes":"çã\u00e9","url":"https://x/p","signature":"s"})",
      R"({"version":"1.0.0-rc.1","platforms":{"linux-x86_64-appimage":{"url":"https://x/a","signature":"s"}}})",
  };
  const std::string pecas[] = {"{", "}", "[", "]", "\"", ":", ",", "null", "1e999", "\\u0000", "\xff", "http://",
                               "\"version\"", "\"url\"", "\"platforms\"", "0.3.3", "99.0.0"};
  std::mt19937 gerador(31122026);
  auto sorteio = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(gerador); };
  for (int i = 0; i < 20000; ++i) {
    std::string s = sementes[sorteio(sementes.size())];
    for (int m = 0, n = 1 + static_cast<int>(sorteio(4)); m < n; ++m) {
      const auto pos = sorteio(s.size() + 1);
      switch (sorteio(3)) {
        case 0: s.insert(pos, pecas[sorteio(std::size(pecas))]); break;
        case 1: if (pos < s.size()) s.erase(pos, 1 + sorteio(8)); break;
        default: if (pos < s.size()) s[pos] = static_cast<char>(sorteio(256)); break;
      }
    }
    auto r = ler(s);
    if (r.ok() && r.valor()) {
      auto v = ler_versao(r.valor()->versao);
      ASSERT_TRUE(v) << s;
      EXPECT_EQ(comparar(*v, *ler_versao("0.3.4")), std::strong_ordering::greater) << s;
      EXPECT_TRUE(endereco_seguro(r.valor()->url)) << s;
    }
  }
}

}  // namespace
}  // namespace pirela::atualizacao
