// Shared helpers for the library's tests: loading vector files and hex.
#pragma once

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "bytes.hpp"

namespace mls::teste {

inline nlohmann::json carregar(const std::string& nome) {
  std::ifstream f(std::string(PASTA_DE_VETORES) + "/" + nome);
  if (!f) throw std::runtime_error("vetor ausente: " + nome);
  return nlohmann::json::parse(f);
}

inline Bytes hex(const nlohmann::json& v) { return de_hex(v.get<std::string>()); }

}  // namespace mls::teste
