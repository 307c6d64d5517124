// Credential vault: one secret text per (service, user) entry in the
// user's credential store, which outlives the process.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pirela::cofre {

// Names an entry; holds no secret and does no I/O.
struct Entrada {
  std::string servico;
  std::string usuario;
};

// The longest secret the store takes, in UTF-16 code units.
inline constexpr std::size_t LIMITE_DO_SEGREDO = 1280;

// None when the store cannot name an entry with these texts.
std::optional<Entrada> abrir_entrada(std::string servico, std::string usuario);

// Replaces any secret the entry holds. False when the store refuses: the text
// is not UTF-8, is longer than LIMITE_DO_SEGREDO, or the store fails.
bool guardar(const Entrada&, std::string_view segredo);

// The stored text; none when nothing is stored, the secret is not valid
// text, or the store fails.
std::optional<std::string> ler(const Entrada&);

// False when nothing was stored or the store fails.
bool apagar(const Entrada&);

}  // namespace pirela::cofre
