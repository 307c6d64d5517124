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

// Final sigma looks past case-ignorable characters on both sides of the
// capital sigma: combining marks, apostrophes, full stops, soft hyphens.
TEST(Caixa, SigmaFinalPulaOsIgnoraveis) {
  struct Caso {
    std::u32string_view entrada, esperado;
  };
  const Caso casos[] = {
      {U"ΟΔΟΣ", U"οδος"},
      {U"Σ", U"σ"},
      {U"ΣΑ", U"σα"},
      {U"Α Σ", U"α σ"},
      {U"Ο\u0301Σ", U"ο\u0301ς"},
      {U"Α.Σ", U"α.ς"},
      {U"ΟΔΟΣ.", U"οδος."},
      {U"ΑΣ\u0301", U"ας\u0301"},
      {U"ΑΣ\u0301Β", U"ασ\u0301β"},
      {U"ΑΣ'Β", U"ασ'β"},
      {U"ΑΣ\u00ADΒ", U"ασ\u00ADβ"},
      {U"ΑΣ\u0301 Β", U"ας\u0301 β"},
  };
  for (const auto& c : casos) EXPECT_TRUE(tuq::minusculas(c.entrada) == c.esperado) << tuq::codificar(c.entrada);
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
