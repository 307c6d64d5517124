#include "prova.hpp"

#include <nettle/sha2.h>

#include <cmath>
#include <string>

namespace tuq {

unsigned bits_zero_iniciais(const std::uint8_t (&resumo)[32]) {
  unsigned n = 0;
  for (std::uint8_t b : resumo) {
    if (b == 0) {
      n += 8;
      continue;
    }
    for (int bit = 7; bit >= 0 && !(b >> bit & 1); --bit) ++n;
    break;
  }
  return n;
}

std::uint64_t para_u64_saturado(double v) {
  if (!(v > 0)) return 0;                     // NaN, zero and negatives
  if (v >= 18446744073709551616.0) return UINT64_MAX;  // 2^64 and beyond
  return static_cast<std::uint64_t>(v);
}

std::optional<std::uint64_t> procurar_prova(std::string_view desafio, std::int32_t dificuldade,
                                            std::uint64_t inicio, std::uint32_t quantidade) {
  const unsigned exigidos = static_cast<std::uint32_t>(dificuldade) & 0xFF;
  const std::uint64_t fim = inicio > UINT64_MAX - quantidade ? UINT64_MAX : inicio + quantidade;
  std::string mensagem(desafio);
  mensagem += ':';
  const std::size_t prefixo = mensagem.size();
  char digitos[20];
  for (std::uint64_t nonce = inicio; nonce < fim; ++nonce) {
    std::size_t n = 0;
    std::uint64_t v = nonce;
    do {
      digitos[n++] = static_cast<char>('0' + v % 10);
      v /= 10;
    } while (v);
    mensagem.resize(prefixo);
    while (n) mensagem += digitos[--n];

    sha256_ctx ctx;
    sha256_init(&ctx);
    sha256_update(&ctx, mensagem.size(), reinterpret_cast<const std::uint8_t*>(mensagem.data()));
    std::uint8_t resumo[32];
    sha256_digest(&ctx, sizeof resumo, resumo);
    if (bits_zero_iniciais(resumo) >= exigidos) return nonce;
  }
  return std::nullopt;
}

}  // namespace tuq
