// Serving every stored file, against plain brotli decompression of the same
// streams: how much the lookup, the content type and the page policy add.
//
//   bench_armazem [voltas]
#include "armazem/arquivos_embutidos.hpp"
#include "armazem/servir.hpp"

#include <brotli/decode.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using Relogio = std::chrono::steady_clock;

double segundos(Relogio::duration d) { return std::chrono::duration<double>(d).count(); }

// The key as the window would ask for it (percent-encoded where needed).
std::string como_url(std::string_view chave) {
  static constexpr char hex[] = "0123456789ABCDEF";
  std::string url;
  for (unsigned char c : chave) {
    bool livre = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                 std::string_view("/-._~").find(static_cast<char>(c)) != std::string_view::npos;
    if (livre) {
      url += static_cast<char>(c);
    } else {
      url += '%';
      url += hex[c >> 4];
      url += hex[c & 15];
    }
  }
  return url;
}

}  // namespace

int main(int argc, char** argv) {
  const int voltas = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  const auto arquivos = pirela::armazem::arquivos_embutidos();
  const auto politica = pirela::contexto::politica_de_conteudo();
  std::vector<std::string> urls;
  std::size_t guardados = 0, originais = 0;
  for (const auto& a : arquivos) {
    urls.push_back(como_url(a.chave));
    guardados += a.bytes.size();
    originais += a.tamanho_original;
  }

  std::size_t soma = 0;  // keeps the work observable
  auto t0 = Relogio::now();
  for (int v = 0; v < voltas; ++v) {
    for (const auto& a : arquivos) {
      std::vector<std::uint8_t> saida(a.tamanho_original + 1);
      std::size_t tamanho = saida.size();
      if (BrotliDecoderDecompress(a.bytes.size(), a.bytes.data(), &tamanho, saida.data()) !=
          BROTLI_DECODER_RESULT_SUCCESS) {
        std::fprintf(stderr, "corrente inválida: %.*s\n", static_cast<int>(a.chave.size()), a.chave.data());
        return 1;
      }
      soma += tamanho;
    }
  }
  auto t1 = Relogio::now();
  for (int v = 0; v < voltas; ++v) {
    for (const auto& url : urls) soma += pirela::armazem::servir(arquivos, politica, url).corpo.size();
  }
  auto t2 = Relogio::now();
  for (int v = 0; v < voltas; ++v) {
    for (const auto& a : arquivos) soma += arquivos.procurar(a.chave) != nullptr;
  }
  auto t3 = Relogio::now();

  const double n = static_cast<double>(voltas) * static_cast<double>(urls.size());
  std::printf("arquivos: %zu, guardados: %zu bytes, descomprimidos: %zu bytes, voltas: %d\n", urls.size(), guardados,
              originais, voltas);
  std::printf("brotli puro:        %8.3f ms por volta, %7.1f MB/s\n", 1e3 * segundos(t1 - t0) / voltas,
              static_cast<double>(originais) * voltas / segundos(t1 - t0) / 1e6);
  std::printf("servir:             %8.3f ms por volta, %7.1f MB/s\n", 1e3 * segundos(t2 - t1) / voltas,
              static_cast<double>(originais) * voltas / segundos(t2 - t1) / 1e6);
  std::printf("procura por chave:  %8.1f ns por chave\n", 1e9 * segundos(t3 - t2) / n);
  std::printf("razão servir / brotli puro: %.3f\n", segundos(t2 - t1) / segundos(t1 - t0));
  return soma == 0;
}
