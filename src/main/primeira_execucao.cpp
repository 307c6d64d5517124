#include "main/primeira_execucao.hpp"

#include <fstream>
#include <system_error>

namespace pirela {

void primeira_execucao(const std::filesystem::path& pasta_de_dados, plataforma::AutoInicio* autoinicio) {
  const auto marcador = pasta_de_dados / std::string(MARCADOR_DA_PRIMEIRA_EXECUCAO);
  std::error_code erro;
  // A path whose existence cannot be checked counts as missing.
  if (std::filesystem::exists(std::filesystem::symlink_status(marcador, erro))) return;
  if (autoinicio) (void)autoinicio->ativar();
  std::filesystem::create_directories(pasta_de_dados, erro);
  std::ofstream arquivo(marcador, std::ios::binary | std::ios::trunc);
  arquivo << '1';
}

}  // namespace pirela
