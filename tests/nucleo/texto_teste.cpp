#include "texto.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

TEST(Utf8, SubstituiSequenciasInvalidas) {
  EXPECT_EQ(tuq::sanear_utf8("a\xC3"), "a\uFFFD");
  EXPECT_EQ(tuq::sanear_utf8("\xE2\x82"), "\uFFFD");
  EXPECT_EQ(tuq::sanear_utf8("\xED\xA0\x80"), "\uFFFD\uFFFD\uFFFD");  // an encoded surrogate
  EXPECT_EQ(tuq::sanear_utf8("\xF0\x9F\x98\x80\xFF"), "\U0001F600\uFFFD");
  EXPECT_EQ(tuq::de_utf16(u"a\xD800" u"b\xDC00\xD83D\xDE00"), "a\uFFFDb\uFFFD\U0001F600");
}

TEST(Caixa, MapeamentoPleno) {
  tuq::Pontos p;
  tuq::anexar_maiuscula(p, U'ß');
  EXPECT_TRUE(p == U"SS");
  EXPECT_TRUE(tuq::minusculas(U"ÁRVORE İ ΟΔΟΣ") == U"árvore i\u0307 οδος");
}

// Conformance with the Unicode grapheme break test data, a listed build dependency.
TEST(Grafemas, TesteOficialDoUnicode) {
  const char* arquivo = "/usr/share/unicode/auxiliary/GraphemeBreakTest.txt";
  std::ifstream f(arquivo);
  ASSERT_TRUE(f) << arquivo << " is missing: install unicode-data (scripts/pacotes-apt.txt)";
  std::string linha;
  int casos = 0;
  while (std::getline(f, linha)) {
    linha = linha.substr(0, linha.find('#'));
    if (linha.find_first_not_of(" \t") == std::string::npos) continue;
    std::istringstream in(linha);
    std::string tok;
    std::u32string texto;
    std::vector<std::size_t> esperado;
    while (in >> tok) {
      if (tok == "\xC3\xB7") {  // ÷
        esperado.push_back(texto.size());
      } else if (tok != "\xC3\x97") {  // ×
        texto.push_back(static_cast<char32_t>(std::stoul(tok, nullptr, 16)));
      }
    }
    EXPECT_EQ(tuq::fronteiras_de_grafemas(texto), esperado) << linha;
    ++casos;
  }
  EXPECT_GT(casos, 500);
}

}  // namespace
