// Form-field validators and the AutoMod test: the same rules the service
// applies, run before anything is sent. Pure functions over valid UTF-8.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "texto.hpp"

namespace tuq {

Pontos limpar_texto(std::u32string_view texto);
Pontos cortar_em_grafemas(std::u32string_view texto, std::size_t limite);
bool eh_senha_fraca(std::u32string_view senha);
// Eleven ASCII digits whose two check digits hold (not all the same digit).
bool cpf_valido(std::string_view digitos);

struct Validacao {
  bool campo_conhecido = true;
  std::optional<std::string> mensagem;  // final form: capitalised, closed with "."
};
Validacao validar_campo(std::string_view campo, std::string_view valor);

// The JSON text {nivel, frase, texto?}.
std::string testar_automod(std::string_view texto, const std::vector<std::string>& regras,
                           const std::vector<std::string>& termos);

}  // namespace tuq
