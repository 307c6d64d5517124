#include "atualizador/versao.hpp"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace pirela::atualizacao {
namespace {

TEST(Versao, PrecedenceChain) {
  // Each is lower than the next.
  const std::vector<std::string> cadeia = {
      "0.3.3",         "0.3.4-alpha",   "0.3.4-alpha.1", "0.3.4-alpha.beta", "0.3.4-beta",
      "0.3.4-beta.2",  "0.3.4-beta.11", "0.3.4-rc.1",    "0.3.4",            "0.3.5",
      "0.4.0",         "0.10.0",        "1.0.0",         "2.0.0",            "10.0.0",
      "99999999999999999999.0.0",       "100000000000000000000.0.0"};
  for (std::size_t i = 0; i + 1 < cadeia.size(); ++i) {
    auto a = ler_versao(cadeia[i]);
    auto b = ler_versao(cadeia[i + 1]);
    ASSERT_TRUE(a && b) << cadeia[i] << " " << cadeia[i + 1];
    EXPECT_EQ(comparar(*a, *b), std::strong_ordering::less) << cadeia[i] << " < " << cadeia[i + 1];
    EXPECT_EQ(comparar(*b, *a), std::strong_ordering::greater) << cadeia[i + 1] << " > " << cadeia[i];
  }
}

TEST(Versao, BuildPartIsIgnored) {
  auto a = ler_versao("0.3.4+build.7");
  auto b = ler_versao("0.3.4");
  ASSERT_TRUE(a && b);
  EXPECT_EQ(comparar(*a, *b), std::strong_ordering::equal);
}

// What reads and what does not: tests/janela/contexto_test.cpp, with the program's own parser.

// Bounded random run: every readable text compares as a total order.
TEST(Versao, RandomTextsKeepTheOrderConsistent) {
  std::mt19937 gerador(20261231);
  const std::string alfabeto = "0123456789.-+abAZ";
  auto texto = [&] {
    std::string s;
    const int n = std::uniform_int_distribution<int>(0, 14)(gerador);
    for (int i = 0; i < n; ++i) s += alfabeto[std::uniform_int_distribution<std::size_t>(0, alfabeto.size() - 1)(gerador)];
    return s;
  };
  std::vector<VersaoSemantica> lidas;
  for (int i = 0; i < 200000 && lidas.size() < 300; ++i) {
    auto s = texto();
    if (auto v = ler_versao(s)) lidas.push_back(*v);
  }
  // Seeds make sure pre-releases and plain releases are both present.
  for (const char* s : {"1.0.0", "1.0.0-1", "1.0.0-a", "0.0.0", "1.0.0-a.1"}) lidas.push_back(*ler_versao(s));
  for (const auto& a : lidas) {
    EXPECT_EQ(comparar(a, a), std::strong_ordering::equal);
    for (const auto& b : lidas) {
      const auto ab = comparar(a, b);
      EXPECT_EQ(ab, 0 <=> comparar(b, a));
    }
  }
  for (std::size_t i = 0; i + 2 < lidas.size(); ++i) {
    const auto &a = lidas[i], &b = lidas[i + 1], &c = lidas[i + 2];
    if (comparar(a, b) <= 0 && comparar(b, c) <= 0) {
      EXPECT_TRUE(comparar(a, c) <= 0);
    }
  }
}

}  // namespace
}  // namespace pirela::atualizacao
