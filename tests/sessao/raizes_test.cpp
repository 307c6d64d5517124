// The extra CA is trusted besides the system's roots, never instead of them.
// Own program: the system roots are read once per process, after SSL_CERT_DIR
// points at a folder holding one test CA.
#include "api_de_teste.hpp"
#include "rede/rede.hpp"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace pirela::rede {
namespace {

bool alcanca(const apoio::ApiDeTeste& api, const std::string& ca_extra) {
  auto cliente = Cliente::criar({std::chrono::seconds(10), ca_extra});
  if (!cliente) return false;
  auto troca = cliente->enviar({"POST", api.base() + "/auth/logout", {}, std::nullopt});
  return std::holds_alternative<Resposta>(troca);
}

TEST(RaizesDeConfianca, ExtraSomaSeAsDoSistema) {
  apoio::ApiDeTeste pelo_sistema;
  apoio::ApiDeTeste pelo_extra;
  apoio::ApiDeTeste de_ninguem;
  const std::string pasta = testing::TempDir() + "raizes-" + std::to_string(getpid());
  std::filesystem::create_directories(pasta);
  std::filesystem::copy_file(pelo_sistema.ca(), pasta + "/ca.pem", std::filesystem::copy_options::overwrite_existing);
  ASSERT_EQ(std::system(("openssl rehash " + pasta + " >/dev/null 2>&1").c_str()), 0);
  setenv("SSL_CERT_DIR", pasta.c_str(), 1);

  EXPECT_TRUE(alcanca(pelo_sistema, ""));
  EXPECT_FALSE(alcanca(pelo_extra, ""));
  EXPECT_TRUE(alcanca(pelo_sistema, pelo_extra.ca()));
  EXPECT_TRUE(alcanca(pelo_extra, pelo_extra.ca()));
  EXPECT_FALSE(alcanca(de_ninguem, pelo_extra.ca()));
  // A bundle that cannot be read builds no client: nothing falls back to
  // trusting less, or more.
  EXPECT_FALSE(Cliente::criar({std::nullopt, pasta + "/nao-existe.pem"}));
  std::filesystem::remove_all(pasta);
}

}  // namespace
}  // namespace pirela::rede
