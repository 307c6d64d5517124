#include "main/argumentos.hpp"

#include "comum/json_de_fora.hpp"

#include <cmath>

namespace pirela::argumentos {
namespace {

// The value under `nome`, or the text of why there is none. Null when the
// key is missing and that is allowed.
std::variant<const Json*, std::string> localizar(std::string_view comando, std::string_view nome,
                                                 const ipc::Carga& carga, bool opcional) {
  std::string c(comando), n(nome);
  if (std::holds_alternative<ipc::Bytes>(carga))
    return "invalid args `" + n + "` for command `" + c + "`: the command was called with a bytes payload";
  const auto& json = std::get<Json>(carga);
  auto it = json.is_object() ? json.find(n) : json.end();
  if (it == json.end()) {
    if (opcional) return static_cast<const Json*>(nullptr);
    return "invalid args `" + n + "` for command `" + c + "`: command " + c + " missing required key " + n;
  }
  // Checked before any puller looks at the value or quotes it.
  if (!json_de_fora::cabe(*it))
    return "invalid args `" + n + "` for command `" + c + "`: the value nests deeper than " +
           std::to_string(json_de_fora::kProfundidadeMaxima) + " levels";
  return &*it;
}

std::string tipo_errado(std::string_view comando, std::string_view nome, std::string_view esperado,
                        const Json& valor) {
  return "invalid args `" + std::string(nome) + "` for command `" + std::string(comando) + "`: invalid type: " +
         valor.type_name() + ", expected " + std::string(esperado);
}

}  // namespace

Puxado<std::string> puxar_texto(std::string_view comando, std::string_view nome, const ipc::Carga& carga) {
  auto achado = localizar(comando, nome, carga, false);
  if (auto* e = std::get_if<std::string>(&achado)) return Puxado<std::string>::falha(*e);
  const Json& v = *std::get<const Json*>(achado);
  if (!v.is_string()) return Puxado<std::string>::falha(tipo_errado(comando, nome, "a string", v));
  return v.get<std::string>();
}

Puxado<bool> puxar_booleano(std::string_view comando, std::string_view nome, const ipc::Carga& carga) {
  auto achado = localizar(comando, nome, carga, false);
  if (auto* e = std::get_if<std::string>(&achado)) return Puxado<bool>::falha(*e);
  const Json& v = *std::get<const Json*>(achado);
  if (!v.is_boolean()) return Puxado<bool>::falha(tipo_errado(comando, nome, "a boolean", v));
  return v.get<bool>();
}

Puxado<std::vector<std::string>> puxar_lista_de_textos(std::string_view comando, std::string_view nome,
                                                       const ipc::Carga& carga) {
  using P = Puxado<std::vector<std::string>>;
  auto achado = localizar(comando, nome, carga, false);
  if (auto* e = std::get_if<std::string>(&achado)) return P::falha(*e);
  const Json& v = *std::get<const Json*>(achado);
  if (!v.is_array()) return P::falha(tipo_errado(comando, nome, "a sequence of strings", v));
  std::vector<std::string> lista;
  lista.reserve(v.size());
  for (const auto& item : v) {
    if (!item.is_string()) return P::falha(tipo_errado(comando, nome, "a string in the sequence", item));
    lista.push_back(item.get<std::string>());
  }
  return lista;
}

Puxado<std::optional<std::uint32_t>> puxar_u32_opcional(std::string_view comando, std::string_view nome,
                                                         const ipc::Carga& carga) {
  using P = Puxado<std::optional<std::uint32_t>>;
  auto achado = localizar(comando, nome, carga, true);
  if (auto* e = std::get_if<std::string>(&achado)) return P::falha(*e);
  const Json* v = std::get<const Json*>(achado);
  if (v == nullptr || v->is_null()) return std::optional<std::uint32_t>{};
  constexpr std::uint64_t kMaximo = 4294967295u;
  if (v->is_number_unsigned()) {
    auto n = v->get<std::uint64_t>();
    if (n <= kMaximo) return std::optional<std::uint32_t>{static_cast<std::uint32_t>(n)};
  } else if (v->is_number_integer()) {
    auto n = v->get<std::int64_t>();
    if (n >= 0 && static_cast<std::uint64_t>(n) <= kMaximo)
      return std::optional<std::uint32_t>{static_cast<std::uint32_t>(n)};
  } else if (v->is_number_float()) {
    // 1e3 is written as a float but is still a whole number.
    auto d = v->get<double>();
    if (std::isfinite(d) && d >= 0 && d <= static_cast<double>(kMaximo) && std::floor(d) == d)
      return std::optional<std::uint32_t>{static_cast<std::uint32_t>(d)};
  }
  return P::falha("invalid args `" + std::string(nome) + "` for command `" + std::string(comando) +
                  "`: expected nothing, null or a whole number from 0 to 4294967295, got " + json_de_fora::citar(*v));
}

}  // namespace pirela::argumentos
