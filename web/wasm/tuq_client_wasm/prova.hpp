// Proof-of-work search: the smallest nonce of a window whose SHA-256 over
// "desafio:nonce" starts with enough zero bits.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace tuq {

// Leading zero bits of a 32-byte digest (256 when all are zero).
unsigned bits_zero_iniciais(const std::uint8_t (&resumo)[32]);

// Truncation toward zero with saturation: NaN and negatives give 0.
std::uint64_t para_u64_saturado(double v);

// Tests inicio <= nonce < inicio + quantidade; the end saturates at
// 2^64-1, which is itself never tested. Only the low 8 bits of dificuldade count.
std::optional<std::uint64_t> procurar_prova(std::string_view desafio, std::int32_t dificuldade,
                                            std::uint64_t inicio, std::uint32_t quantidade);

}  // namespace tuq
