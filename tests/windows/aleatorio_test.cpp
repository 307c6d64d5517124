// The system's random source, as the nonces use it.
#include "aleatorio/aleatorio.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <vector>

namespace {

using namespace pirela::aleatorio;

TEST(Aleatorio, PreencheBuffersDeQualquerTamanho) {
  EXPECT_TRUE(preencher({}));
  // Larger than one read of the kernel's source may deliver.
  std::vector<std::uint8_t> grande(4 << 20, 0);
  ASSERT_TRUE(preencher(grande));
  std::array<std::size_t, 256> contagem{};
  for (auto b : grande) ++contagem[b];
  // Every byte value shows up, none wildly more often than the others.
  EXPECT_GT(*std::min_element(contagem.begin(), contagem.end()), grande.size() / 256 / 2);
  EXPECT_LT(*std::max_element(contagem.begin(), contagem.end()), grande.size() / 256 * 2);
}

TEST(Aleatorio, NumerosDe64BitsNaoSeRepetem) {
  std::set<std::uint64_t> vistos;
  for (int i = 0; i < 1000; ++i) {
    auto n = numero_de_64_bits();
    ASSERT_TRUE(n);
    vistos.insert(*n);
  }
  EXPECT_EQ(vistos.size(), 1000u);
}

}  // namespace
