// A state exported by an earlier build (tests/e2ee/estado-antigo/README.md)
// imports into this one: the pending messages open, with their senders, and
// the imported keys still sign and open new ones.
#include <fstream>
#include <iterator>

#include "apoio.hpp"

namespace e2ee {
namespace {

using teste::valor;

std::string ler(const std::string& nome) {
  std::ifstream f(std::string(PASTA_DO_ESTADO_ANTIGO) + "/" + nome, std::ios::binary);
  if (!f) throw std::runtime_error("fixture ausente: " + nome);
  std::string r{std::istreambuf_iterator<char>(f), {}};
  if (!r.empty() && r.back() == '\n') r.pop_back();
  return r;
}

Aparelho importar(const std::string& nome) {
  const auto s = ler(nome);
  return valor(Aparelho::importar(Bytes(s.begin(), s.end())));
}

TEST(EstadoAntigo, ImportaEContinuaAConversa) {
  auto a = importar("a.estado"), b = importar("b.estado");
  EXPECT_EQ(a.identidade(), "100");
  EXPECT_EQ(b.identidade(), "200");

  const auto para_b = valor(b.receber("dm.0", ler("de-a-para-b.txt")));
  EXPECT_EQ(para_b.texto, "escrita antes da troca");
  EXPECT_EQ(para_b.remetente, "100");
  const auto para_a = valor(a.receber("dm.0", ler("de-b-para-a.txt")));
  EXPECT_EQ(para_a.texto, "resposta de antes");
  EXPECT_EQ(para_a.remetente, "200");

  EXPECT_EQ(valor(b.decifrar("dm.0", valor(a.cifrar("dm.0", "depois da troca")))), "depois da troca");
  EXPECT_EQ(valor(a.decifrar("dm.0", valor(b.cifrar("dm.0", "e de volta")))), "e de volta");
  EXPECT_EQ(valor(a.codigo_de_verificacao("dm.0")), "02045 14117 12316 88259 96304 14266");
  EXPECT_EQ(valor(b.codigo_de_verificacao("dm.0")), valor(a.codigo_de_verificacao("dm.0")));
}

}  // namespace
}  // namespace e2ee
