// Helpers of the gateway tests: feed inputs written as JSON text, compare
// outputs, and pick out the back-off delays that depend on the seed.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gateway/gateway.hpp"

namespace teste {

using tuq::gateway::Json;
using tuq::gateway::Maquina;

inline Json entrada(const std::string& texto) { return Json::parse(texto); }

// Feeds one input that must be valid; answers its outputs.
inline Json dar(Maquina& m, const std::string& texto) {
  auto r = m.despachar(entrada(texto));
  if (auto* erro = std::get_if<std::string>(&r)) {
    ADD_FAILURE() << "input refused: " << texto << ": " << *erro;
    return Json::array();
  }
  return std::get<Json>(r);
}

inline void dar_todos(Maquina& m, const std::vector<std::string>& textos) {
  for (const auto& t : textos) dar(m, t);
}

// The "dados" of the session's or queue's "aguardar" outputs, in order.
inline std::vector<std::uint64_t> esperas(const Json& saidas, const char* op) {
  std::vector<std::uint64_t> r;
  for (const auto& s : saidas)
    if (s["op"] == op && s["dados"]["tipo"] == "aguardar") r.push_back(s["dados"]["dados"].get<std::uint64_t>());
  return r;
}

// Replaces the number of every session "aguardar" that lies in [minimo,
// maximo] by the string "atraso", so the rest compares exactly.
inline Json sem_atrasos(Json saidas, std::uint64_t minimo, std::uint64_t maximo) {
  for (auto& s : saidas)
    if (s["op"] == "sessao" && s["dados"]["tipo"] == "aguardar") {
      const auto d = s["dados"]["dados"].get<std::uint64_t>();
      if (d >= minimo && d <= maximo) s["dados"]["dados"] = "atraso";
    }
  return saidas;
}

inline const char* const conectar = R"({"op":"sessao","dados":{"tipo":"conectar","dados":{"token":"tk1","intents":61}}})";
inline const char* const abriu = R"({"op":"abriu"})";
inline const char* const hello = R"({"op":"quadro","dados":{"op":"hello","intervalo_ms":41250,"sessao":"s1"}})";
inline const char* const ready = R"({"op":"quadro","dados":{"op":"ready","conta":"77"}})";
inline const char* const tique = R"({"op":"tique_da_sessao"})";
inline const char* const ack = R"({"op":"quadro","dados":{"op":"heartbeat_ack"}})";

inline std::string evento(std::uint64_t seq) {
  return R"({"op":"quadro","dados":{"op":"evento","evento":"message.created","seq":)" + std::to_string(seq) +
         R"(,"dados":{"id":"1"}}})";
}

inline std::string fechou(const char* motivo) {
  return std::string(R"({"op":"fechou","dados":{"motivo":)") + (motivo ? "\"" + std::string(motivo) + "\"" : "null") + "}}";
}

}  // namespace teste
