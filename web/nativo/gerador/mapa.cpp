#include "mapa.hpp"

#include "armazem/armazem.hpp"

#include <algorithm>

namespace pirela::gerador {

namespace {

constexpr std::size_t CHAVES_POR_PAR = 5;

std::optional<MapaConstruido> tentar(const std::vector<std::string>& chaves, std::uint64_t semente) {
  const std::size_t n = chaves.size();
  const std::size_t npares = std::max<std::size_t>(1, (n + CHAVES_POR_PAR - 1) / CHAVES_POR_PAR);
  std::vector<armazem::HashDaChave> hashes;
  std::vector<std::vector<std::size_t>> grupos(npares);
  for (std::size_t i = 0; i < n; ++i) {
    hashes.push_back(armazem::hash_da_chave(chaves[i], semente));
    grupos[hashes.back().g % npares].push_back(i);
  }
  std::vector<std::size_t> ordem(npares);
  for (std::size_t i = 0; i < npares; ++i) ordem[i] = i;
  std::stable_sort(ordem.begin(), ordem.end(),
                   [&](std::size_t a, std::size_t b) { return grupos[a].size() > grupos[b].size(); });

  MapaConstruido mapa;
  mapa.semente = semente;
  mapa.pares.assign(npares * 2, 0);
  constexpr std::size_t LIVRE = static_cast<std::size_t>(-1);
  mapa.ocupante.assign(n, LIVRE);
  std::vector<std::uint32_t> posicoes;
  for (std::size_t grupo : ordem) {
    const auto& membros = grupos[grupo];
    if (membros.empty()) continue;
    bool colocado = false;
    for (std::uint32_t d1 = 0; d1 < n && !colocado; ++d1) {
      for (std::uint32_t d2 = 0; d2 < n && !colocado; ++d2) {
        posicoes.clear();
        bool cabe = true;
        for (std::size_t m : membros) {
          std::uint32_t p = armazem::posicao_no_mapa(hashes[m], d1, d2, n);
          if (mapa.ocupante[p] != LIVRE || std::find(posicoes.begin(), posicoes.end(), p) != posicoes.end()) {
            cabe = false;
            break;
          }
          posicoes.push_back(p);
        }
        if (!cabe) continue;
        for (std::size_t k = 0; k < membros.size(); ++k) mapa.ocupante[posicoes[k]] = membros[k];
        mapa.pares[grupo * 2] = d1;
        mapa.pares[grupo * 2 + 1] = d2;
        colocado = true;
      }
    }
    if (!colocado) return std::nullopt;
  }
  return mapa;
}

}  // namespace

std::optional<MapaConstruido> construir_mapa(const std::vector<std::string>& chaves) {
  // A fixed sequence of seeds keeps the output of two builds identical.
  std::uint64_t semente = 0x5049524c41ULL;
  for (int tentativa = 0; tentativa < 64; ++tentativa) {
    if (auto mapa = tentar(chaves, semente)) return mapa;
    semente = semente * 6364136223846793005ULL + 1442695040888963407ULL;
  }
  return std::nullopt;
}

}  // namespace pirela::gerador
