// URL splitting shared by every backend: WHATWG rules for scheme and host.
#include "janela/janela.hpp"

#include <glib.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <memory>

namespace pirela::plataforma {
namespace {

bool especial(std::string_view esquema) {
  static constexpr std::array<std::string_view, 6> lista{"http", "https", "ws", "wss", "ftp", "file"};
  return std::find(lista.begin(), lista.end(), esquema) != lista.end();
}

std::string minusculas(std::string_view s) {
  std::string r(s);
  for (char& c : r) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return r;
}

// Percent-decodes a host before its ASCII form is taken, as the parser does.
std::string decodificar(std::string_view s) {
  std::unique_ptr<char, decltype(&g_free)> d(g_uri_unescape_segment(s.data(), s.data() + s.size(), nullptr), g_free);
  return d ? std::string(d.get()) : std::string(s);
}

}  // namespace

std::optional<UrlDaNavegacao> analisar_url(std::string_view texto) {
  // Leading and trailing C0 controls and spaces are dropped by the parser.
  while (!texto.empty() && static_cast<unsigned char>(texto.front()) <= 0x20) texto.remove_prefix(1);
  while (!texto.empty() && static_cast<unsigned char>(texto.back()) <= 0x20) texto.remove_suffix(1);
  auto dois_pontos = texto.find(':');
  if (dois_pontos == std::string_view::npos || dois_pontos == 0) return std::nullopt;
  if (!std::isalpha(static_cast<unsigned char>(texto[0]))) return std::nullopt;
  for (std::size_t i = 1; i < dois_pontos; ++i) {
    unsigned char c = static_cast<unsigned char>(texto[i]);
    if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return std::nullopt;
  }
  UrlDaNavegacao url;
  url.esquema = minusculas(texto.substr(0, dois_pontos));
  std::string_view resto = texto.substr(dois_pontos + 1);
  const bool e_especial = especial(url.esquema);

  std::size_t barras = 0;
  if (e_especial) {
    while (barras < resto.size() && (resto[barras] == '/' || resto[barras] == '\\')) ++barras;
  } else if (resto.substr(0, 2) == "//") {
    barras = 2;
  }
  if (url.esquema == "file" && barras != 2) {
    // file:/p and file:///p have an empty host.
    std::string caminho(resto.substr(barras));
    url.texto = "file:///" + caminho;
    return url;
  }
  if (barras == 0) {
    // No authority: mailto:, data:, about:blank, blob:…
    if (e_especial) return std::nullopt;
    url.texto = url.esquema + ":" + std::string(resto);
    return url;
  }
  std::string_view depois = resto.substr(barras);
  std::string_view fim_da_autoridade = e_especial ? "/\\?#" : "/?#";
  std::size_t fim = depois.find_first_of(fim_da_autoridade);
  std::string_view autoridade = depois.substr(0, fim);
  std::string_view caminho = fim == std::string_view::npos ? std::string_view{} : depois.substr(fim);

  std::string_view usuario;
  if (auto arroba = autoridade.rfind('@'); arroba != std::string_view::npos) {
    usuario = autoridade.substr(0, arroba + 1);
    autoridade.remove_prefix(arroba + 1);
  }
  std::string_view host = autoridade;
  std::string_view porta;
  auto fecha = autoridade.rfind(']');
  auto ultimo = autoridade.rfind(':');
  if (ultimo != std::string_view::npos && (fecha == std::string_view::npos || ultimo > fecha)) {
    host = autoridade.substr(0, ultimo);
    porta = autoridade.substr(ultimo);
  }
  std::string host_final;
  if (e_especial) {
    if (host.empty()) {
      if (url.esquema != "file") return std::nullopt;
    } else if (host.front() == '[') {
      host_final = minusculas(host);
    } else {
      std::string decodificado = decodificar(host);
      std::unique_ptr<char, decltype(&g_free)> ascii(g_hostname_to_ascii(decodificado.c_str()), g_free);
      if (!ascii) return std::nullopt;
      host_final = ascii.get();
    }
    // The default port is dropped from the serialised form.
    const bool padrao = (porta == ":80" && (url.esquema == "http" || url.esquema == "ws")) ||
                        (porta == ":443" && (url.esquema == "https" || url.esquema == "wss")) ||
                        porta == ":";
    if (padrao) porta = {};
  } else {
    host_final = std::string(host);
  }
  if (!(url.esquema == "file" && host_final.empty())) url.host = host_final;
  std::string caminho_final(caminho);
  if (e_especial) {
    auto fim_do_caminho = std::min(caminho_final.find_first_of("?#"), caminho_final.size());
    std::replace(caminho_final.begin(), caminho_final.begin() + static_cast<std::ptrdiff_t>(fim_do_caminho), '\\', '/');
  }
  if (e_especial && (caminho_final.empty() || caminho_final.front() != '/')) caminho_final.insert(0, "/");
  url.texto = url.esquema + "://" + std::string(usuario) + host_final + std::string(porta) + caminho_final;
  return url;
}

}  // namespace pirela::plataforma
