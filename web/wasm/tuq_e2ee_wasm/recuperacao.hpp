// The recovery key (32 random bytes in a 32-letter alphabet without I, O, 0
// and 1, in 13 groups of 4) and the history vault sealed under it with
// AES-256-GCM.
#pragma once

#include <array>

#include "erros.hpp"
#include "texto.hpp"

namespace e2ee {

using ChaveDeRecuperacao = std::array<std::uint8_t, 32>;

// The written form of 32 key bytes: 52 letters, dashes every four.
std::string escrever_chave_de_recuperacao(const ChaveDeRecuperacao& chave);
// Whitespace and dashes are skipped, lower case is accepted; anything else
// outside the alphabet, or a count other than 32 bytes, is malformed.
std::optional<ChaveDeRecuperacao> ler_chave_de_recuperacao(std::string_view texto);

// Fails only when the system's random source does.
Resultado<std::string> nova_chave_de_recuperacao();
Resultado<std::string> selar_historico(std::string_view chave, std::string_view texto);
Resultado<std::string> abrir_historico(std::string_view chave, std::string_view cofre);

// Fills `destino` from the system's random source.
bool sortear(std::span<std::uint8_t> destino);

}  // namespace e2ee
