#include "prova.hpp"

#include <gtest/gtest.h>
#include <nettle/sha2.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

std::string hex(const std::string& m) {
  sha256_ctx c;
  sha256_init(&c);
  sha256_update(&c, m.size(), reinterpret_cast<const std::uint8_t*>(m.data()));
  std::uint8_t d[32];
  sha256_digest(&c, 32, d);
  std::string s;
  for (auto b : d) {
    static const char* h = "0123456789abcdef";
    s += h[b >> 4];
    s += h[b & 15];
  }
  return s;
}

TEST(Sha256, VetoresConhecidos) {
  EXPECT_EQ(hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  EXPECT_EQ(hex("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
            "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
}

TEST(BitsZeroIniciais, ContaDoBitMaisAlto) {
  std::uint8_t d[32] = {};
  EXPECT_EQ(tuq::bits_zero_iniciais(d), 256u);
  d[0] = 0x80;
  EXPECT_EQ(tuq::bits_zero_iniciais(d), 0u);
  d[0] = 0x00;
  d[1] = 0x01;
  EXPECT_EQ(tuq::bits_zero_iniciais(d), 15u);
}

struct Conversao {
  double entrada;
  std::uint64_t saida;
};

class ParaU64 : public testing::TestWithParam<Conversao> {};
TEST_P(ParaU64, TruncaESatura) { EXPECT_EQ(tuq::para_u64_saturado(GetParam().entrada), GetParam().saida); }
INSTANTIATE_TEST_SUITE_P(
    Casos, ParaU64,
    testing::Values(Conversao{std::nan(""), 0}, Conversao{-1.5, 0}, Conversao{-0.0, 0}, Conversao{0.9, 0},
                    Conversao{41.99, 41}, Conversao{9007199254740993.0, 9007199254740992ull},
                    Conversao{18446744073709549568.0, 18446744073709549568ull},
                    Conversao{18446744073709551616.0, UINT64_MAX},
                    Conversao{std::numeric_limits<double>::infinity(), UINT64_MAX},
                    Conversao{-std::numeric_limits<double>::infinity(), 0}));

// The reference: each nonce hashed from scratch with the test's own SHA-256.
std::optional<std::uint64_t> referencia(const std::string& d, unsigned bits, std::uint64_t de, std::uint64_t ate) {
  for (std::uint64_t n = de; n < ate; ++n) {
    const std::string h = hex(d + ":" + std::to_string(n));
    unsigned z = 0;
    for (char c : h) {
      const int v = c <= '9' ? c - '0' : c - 'a' + 10;
      if (v == 0) {
        z += 4;
        continue;
      }
      z += v < 2 ? 3 : v < 4 ? 2 : v < 8 ? 1 : 0;
      break;
    }
    if (z >= bits) return n;
  }
  return std::nullopt;
}

TEST(ProcurarProva, MenorNonceDaJanela) {
  for (unsigned bits : {1u, 4u, 8u, 12u}) {
    const auto r = tuq::procurar_prova("desafio-é", static_cast<std::int32_t>(bits), 0, 100000);
    EXPECT_EQ(r, referencia("desafio-é", bits, 0, 100000)) << bits;
  }
  // A window that starts after the first hit answers the next one.
  const auto primeiro = tuq::procurar_prova("x", 8, 0, 100000).value();
  EXPECT_EQ(tuq::procurar_prova("x", 8, primeiro + 1, 100000), referencia("x", 8, primeiro + 1, primeiro + 100001));
}

TEST(ProcurarProva, BordasDaDificuldadeEDaJanela) {
  EXPECT_EQ(tuq::procurar_prova("a", 0, 7, 1), 7u);
  EXPECT_EQ(tuq::procurar_prova("a", 256, 7, 1), 7u);       // only the low 8 bits count
  EXPECT_EQ(tuq::procurar_prova("a", -256, 9, 3), 9u);
  EXPECT_EQ(tuq::procurar_prova("a", 0, 7, 0), std::nullopt);
  EXPECT_EQ(tuq::procurar_prova("a", 255, 0, 2000), std::nullopt);
  // The end saturates at 2^64-1, which is never tested.
  EXPECT_EQ(tuq::procurar_prova("a", 0, UINT64_MAX - 1, 10), UINT64_MAX - 1);
  EXPECT_EQ(tuq::procurar_prova("a", 0, UINT64_MAX, 10), std::nullopt);
  EXPECT_EQ(tuq::procurar_prova("a", 1, UINT64_MAX - 3, 100), referencia("a", 1, UINT64_MAX - 3, UINT64_MAX));
}

}  // namespace
