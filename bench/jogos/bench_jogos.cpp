// jogo_aberto with 500 names against a synthetic machine of 2,000 processes,
// and the bare walk of /proc that each real call pays for, in one run.
#include "jogos/jogo_aberto.hpp"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using Relogio = std::chrono::steady_clock;

template <class F>
double mediana_us(int vezes, F&& f) {
  std::vector<double> t;
  for (int i = 0; i < vezes; ++i) {
    auto a = Relogio::now();
    f();
    t.push_back(std::chrono::duration<double, std::micro>(Relogio::now() - a).count());
  }
  std::sort(t.begin(), t.end());
  return t[t.size() / 2];
}

}  // namespace

int main() {
  using pirela::processos::Processo;
  std::vector<std::string> nomes;
  for (int i = 0; i < 500; ++i) nomes.push_back("JOGO-" + std::to_string(i) + ".EXE");
  std::vector<Processo> maquina;
  for (std::uint32_t i = 0; i < 2000; ++i) {
    // Mostly ordinary processes; a few non-ASCII names and two running games.
    std::string nome = i % 97 == 0 ? "Serviço-" + std::to_string(i) : "processo-" + std::to_string(i);
    if (i == 700) nome = "Jogo-250.exe";
    if (i == 1900) nome = "jogo-42.exe";
    maquina.push_back({i + 1, nome});
  }
  std::string achado;
  const double com_tabela = mediana_us(200, [&] {
    auto r = pirela::jogos::jogo_aberto(nomes, [&] { return maquina; });
    achado = r.valor().is_string() ? r.valor().get<std::string>() : "null";
  });
  std::size_t reais = 0;
  const double proc = mediana_us(200, [&] { reais = pirela::processos::instantaneo().size(); });
  const double completo = mediana_us(200, [&] { (void)pirela::jogos::jogo_aberto(nomes); });

  std::printf("jogo_aberto, 500 names, 2000 synthetic processes: %.1f us (answer %s)\n", com_tabela, achado.c_str());
  std::printf("bare /proc walk (%zu processes here): %.1f us\n", reais, proc);
  std::printf("jogo_aberto against the real /proc: %.1f us\n", completo);
  std::printf("ratio matching/walk: %.2f\n", com_tabela / proc);
}
