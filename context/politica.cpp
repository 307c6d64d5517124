#include "context/politica.hpp"

#include "aleatorio/aleatorio.hpp"

#include <string>
#include <vector>

#ifndef PIRELA_ORIGEM_DA_WEB
#error "PIRELA_ORIGEM_DA_WEB comes from the build settings"
#endif
#ifndef PIRELA_ORIGEM_DO_GATEWAY
#error "PIRELA_ORIGEM_DO_GATEWAY comes from the build settings"
#endif

namespace pirela::contexto {

namespace {

using Fontes = std::vector<std::string>;

std::string ipc_por_http() { return "http://" + std::string(HOST_DE_IPC); }

bool espaco(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

Fontes separar(std::string_view texto) {
  Fontes fontes;
  std::size_t i = 0;
  while (i < texto.size()) {
    while (i < texto.size() && espaco(texto[i])) ++i;
    std::size_t inicio = i;
    while (i < texto.size() && !espaco(texto[i])) ++i;
    if (i > inicio) fontes.emplace_back(texto.substr(inicio, i - inicio));
  }
  return fontes;
}

// Replaces each occurrence of `marcador` by its own fresh nonce; the nonces
// made, in the order of the placeholders, or nothing when the random source
// failed.
std::optional<std::vector<std::string>> trocar_marcadores(std::string& texto, std::string_view marcador) {
  std::vector<std::string> nonces;
  std::size_t pos = 0;
  while ((pos = texto.find(marcador, pos)) != std::string::npos) {
    auto numero = aleatorio::numero_de_64_bits();
    if (!numero) return std::nullopt;
    std::string digitos = std::to_string(*numero);
    texto.replace(pos, marcador.size(), digitos);
    pos += digitos.size();
    nonces.push_back(std::move(digitos));
  }
  return nonces;
}

void acrescentar(std::map<std::string, Fontes, std::less<>>& diretivas, const std::string& nome,
                 const std::vector<std::string>& nonces, std::span<const std::string_view> hashes) {
  if (nonces.empty() && hashes.empty()) return;
  Fontes& fontes = diretivas[nome];
  bool tem_self = false;
  for (const auto& f : fontes) tem_self = tem_self || f == "'self'";
  if (!tem_self) fontes.emplace_back("'self'");
  for (const auto& n : nonces) fontes.push_back("'nonce-" + n + "'");
  for (auto h : hashes) fontes.emplace_back(h);
}

}  // namespace

PoliticaDeConteudo politica_de_conteudo() {
  const std::string web = PIRELA_ORIGEM_DA_WEB;
  const std::string gateway = PIRELA_ORIGEM_DO_GATEWAY;
  return {
      {"base-uri", "'none'"},
      {"connect-src", "'self' blob: " + std::string(ESQUEMA_DE_IPC) + ": " + ipc_por_http() + " " + web + " " + gateway},
      {"default-src", "'none'"},
      {"font-src", "'self'"},
      {"form-action", "'self'"},
      {"frame-src", "'none'"},
      {"img-src", "'self' data: blob: " + web},
      {"manifest-src", "'self'"},
      {"media-src", "'self' blob: mediastream:"},
      {"object-src", "'none'"},
      {"script-src", "'self' 'wasm-unsafe-eval'"},
      {"style-src", "'self' 'unsafe-inline'"},
  };
}

std::optional<std::string> estender_politica(const PoliticaDeConteudo& politica,
                                             std::span<const std::string_view> hashes,
                                             std::string& texto_da_pagina) {
  std::map<std::string, Fontes, std::less<>> diretivas;
  for (const auto& [nome, texto] : politica) diretivas.emplace(nome, separar(texto));

  auto de_script = trocar_marcadores(texto_da_pagina, MARCADOR_DE_NONCE_DE_SCRIPT);
  if (!de_script) return std::nullopt;
  acrescentar(diretivas, "script-src", *de_script, hashes);

  auto de_estilo = trocar_marcadores(texto_da_pagina, MARCADOR_DE_NONCE_DE_ESTILO);
  if (!de_estilo) return std::nullopt;
  acrescentar(diretivas, "style-src", *de_estilo, {});

  std::string cabecalho;
  for (const auto& [nome, fontes] : diretivas) {
    if (!cabecalho.empty()) cabecalho += "; ";
    cabecalho += nome;
    for (const auto& f : fontes) {
      cabecalho += ' ';
      cabecalho += f;
    }
  }
  return cabecalho;
}

}  // namespace pirela::contexto
