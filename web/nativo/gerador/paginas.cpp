#include "paginas.hpp"

#include <openssl/evp.h>
#include <openssl/sha.h>

namespace pirela::gerador {

namespace {

char minuscula(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool letra(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

bool espaco(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

bool nome_igual(std::string_view html, std::size_t pos, std::string_view nome) {
  if (pos + nome.size() > html.size()) return false;
  for (std::size_t i = 0; i < nome.size(); ++i) {
    if (minuscula(html[pos + i]) != nome[i]) return false;
  }
  return true;
}

// "<name" (or "</name") at pos, followed by what ends a tag name.
bool abre_tag(std::string_view html, std::size_t pos, std::string_view nome) {
  if (!nome_igual(html, pos, nome)) return false;
  std::size_t depois = pos + nome.size();
  return depois >= html.size() || espaco(html[depois]) || html[depois] == '/' || html[depois] == '>';
}

struct Tag {
  std::size_t fim;  // one past the closing ">" (or the end of the text)
  bool tem_src = false;
};

// Reads the attributes of a start tag whose name ends at pos.
Tag ler_atributos(std::string_view html, std::size_t pos) {
  Tag tag;
  std::size_t i = pos;
  while (i < html.size()) {
    while (i < html.size() && (espaco(html[i]) || html[i] == '/')) ++i;
    if (i >= html.size()) break;
    if (html[i] == '>') {
      tag.fim = i + 1;
      return tag;
    }
    std::size_t inicio = i;
    while (i < html.size() && !espaco(html[i]) && html[i] != '/' && html[i] != '>' && html[i] != '=') ++i;
    std::string nome;
    for (std::size_t k = inicio; k < i; ++k) nome.push_back(minuscula(html[k]));
    if (nome.empty()) ++i;  // a stray "=" where a name should be
    if (nome == "src") tag.tem_src = true;
    while (i < html.size() && espaco(html[i])) ++i;
    if (i < html.size() && html[i] == '=') {
      ++i;
      while (i < html.size() && espaco(html[i])) ++i;
      if (i < html.size() && (html[i] == '"' || html[i] == '\'')) {
        char aspa = html[i];
        std::size_t fecha = html.find(aspa, i + 1);
        i = fecha == std::string_view::npos ? html.size() : fecha + 1;
      } else {
        while (i < html.size() && !espaco(html[i]) && html[i] != '>') ++i;
      }
    }
  }
  tag.fim = html.size();
  return tag;
}

// Start of the end tag "</name" at or after pos, or the end of the text.
std::size_t fim_do_texto(std::string_view html, std::size_t pos, std::string_view fechamento) {
  for (std::size_t i = html.find('<', pos); i != std::string_view::npos; i = html.find('<', i + 1)) {
    if (abre_tag(html, i + 1, fechamento)) return i;
  }
  return html.size();
}

}  // namespace

std::string fonte_de_hash(std::string_view texto_do_script) {
  unsigned char digesto[SHA256_DIGEST_LENGTH];
  SHA256(reinterpret_cast<const unsigned char*>(texto_do_script.data()), texto_do_script.size(), digesto);
  unsigned char base64[4 * ((SHA256_DIGEST_LENGTH + 2) / 3) + 1];
  int n = EVP_EncodeBlock(base64, digesto, SHA256_DIGEST_LENGTH);
  return "'sha256-" + std::string(reinterpret_cast<const char*>(base64), static_cast<std::size_t>(n)) + "'";
}

PaginaPreparada preparar_pagina(std::string_view html, std::string_view marcador_de_estilo) {
  PaginaPreparada pagina;
  std::string& saida = pagina.texto;
  saida.reserve(html.size() + 64);
  std::size_t i = 0;
  while (i < html.size()) {
    std::size_t menor = html.find('<', i);
    if (menor == std::string_view::npos) {
      saida.append(html.substr(i));
      break;
    }
    saida.append(html.substr(i, menor - i));
    i = menor;
    if (html.substr(i, 4) == "<!--") {
      std::size_t fecha = html.find("-->", i + 4);
      std::size_t fim = fecha == std::string_view::npos ? html.size() : fecha + 3;
      saida.append(html.substr(i, fim - i));
      i = fim;
    } else if (abre_tag(html, i + 1, "script")) {
      Tag tag = ler_atributos(html, i + 7);
      std::size_t fim = fim_do_texto(html, tag.fim, "/script");
      std::string_view texto = html.substr(tag.fim, fim - tag.fim);
      if (!tag.tem_src && !texto.empty()) pagina.hashes.push_back(fonte_de_hash(texto));
      saida.append(html.substr(i, fim - i));
      i = fim;
    } else if (abre_tag(html, i + 1, "style")) {
      Tag tag = ler_atributos(html, i + 6);
      std::size_t fim = fim_do_texto(html, tag.fim, "/style");
      saida.append(html.substr(i, 6));
      // First among the attributes, so it wins over any nonce already there.
      saida.append(" nonce=\"");
      saida.append(marcador_de_estilo);
      saida.append("\"");
      saida.append(html.substr(i + 6, fim - (i + 6)));
      i = fim;
    } else if (i + 1 < html.size() && letra(html[i + 1])) {
      // Any other start tag is copied whole, so that a "<" inside one of
      // its quoted attribute values is never taken for a tag.
      std::size_t nome = i + 1;
      while (nome < html.size() && !espaco(html[nome]) && html[nome] != '/' && html[nome] != '>') ++nome;
      Tag tag = ler_atributos(html, nome);
      saida.append(html.substr(i, tag.fim - i));
      i = tag.fim;
    } else {
      saida.push_back('<');
      ++i;
    }
  }
  return pagina;
}

}  // namespace pirela::gerador
