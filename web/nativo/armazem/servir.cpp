#include "armazem/servir.hpp"

#include <array>
#include <cstring>

namespace pirela::armazem {

namespace {

int valor_hex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "%XX" becomes its byte; a "%" not followed by two hex digits stays.
std::string decodificar_percentual(std::string_view texto) {
  std::string saida;
  saida.reserve(texto.size());
  for (std::size_t i = 0; i < texto.size(); ++i) {
    if (texto[i] == '%' && i + 2 < texto.size()) {
      int alto = valor_hex(texto[i + 1]);
      int baixo = valor_hex(texto[i + 2]);
      if (alto >= 0 && baixo >= 0) {
        saida.push_back(static_cast<char>(alto * 16 + baixo));
        i += 2;
        continue;
      }
    }
    saida.push_back(texto[i]);
  }
  return saida;
}

bool comeca_com(std::string_view texto, std::string_view prefixo) { return texto.substr(0, prefixo.size()) == prefixo; }
bool termina_com(std::string_view texto, std::string_view sufixo) {
  return texto.size() >= sufixo.size() && texto.substr(texto.size() - sufixo.size()) == sufixo;
}

// Known file signatures (leading bytes); the first kind that matches wins.
struct Assinatura {
  std::size_t deslocamento;
  std::string_view bytes;
  std::string_view tipo;
};

using namespace std::string_view_literals;

constexpr std::array assinaturas{
    Assinatura{0, "\0asm"sv, "application/wasm"},
    Assinatura{0, "\x89PNG\r\n\x1a\n"sv, "image/png"},
    Assinatura{0, "\xff\xd8\xff"sv, "image/jpeg"},
    Assinatura{0, "GIF87a"sv, "image/gif"},
    Assinatura{0, "GIF89a"sv, "image/gif"},
    Assinatura{0, "\0\0\1\0"sv, "image/vnd.microsoft.icon"},
    Assinatura{0, "wOFF"sv, "application/font-woff"},
    Assinatura{0, "wOF2"sv, "application/font-woff"},
    Assinatura{0, "%PDF-"sv, "application/pdf"},
    Assinatura{0, "PK\3\4"sv, "application/zip"},
    Assinatura{0, "\x1f\x8b\x08"sv, "application/gzip"},
    Assinatura{0, "\x1a\x45\xdf\xa3"sv, "video/webm"},
    Assinatura{0, "OggS"sv, "audio/ogg"},
    Assinatura{0, "ID3"sv, "audio/mpeg"},
    Assinatura{0, "fLaC"sv, "audio/x-flac"},
};

std::string_view como_texto(std::span<const std::uint8_t> b) {
  return {reinterpret_cast<const char*>(b.data()), b.size()};
}

char maiuscula(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool parece_html(std::string_view texto) {
  std::size_t i = 0;
  while (i < texto.size() && (texto[i] == '\t' || texto[i] == '\n' || texto[i] == '\f' || texto[i] == '\r' || texto[i] == ' ')) ++i;
  texto.remove_prefix(i);
  // Openings of an HTML document or fragment, each followed by a space or ">".
  static constexpr std::array aberturas{"<!DOCTYPE HTML"sv, "<HTML"sv,  "<HEAD"sv, "<SCRIPT"sv, "<IFRAME"sv, "<H1"sv,
                                        "<DIV"sv,           "<FONT"sv,  "<TABLE"sv, "<A"sv,     "<STYLE"sv,  "<TITLE"sv,
                                        "<B"sv,             "<BODY"sv,  "<BR"sv,   "<P"sv,      "<!--"sv};
  for (std::string_view abertura : aberturas) {
    if (texto.size() <= abertura.size()) continue;
    bool igual = true;
    for (std::size_t k = 0; k < abertura.size() && igual; ++k) igual = maiuscula(texto[k]) == abertura[k];
    char depois = texto[abertura.size()];
    if (igual && (depois == ' ' || depois == '>')) return true;
  }
  return false;
}

std::optional<std::string_view> tipo_pela_assinatura(std::span<const std::uint8_t> conteudo) {
  std::string_view texto = como_texto(conteudo);
  for (const Assinatura& a : assinaturas) {
    if (texto.size() >= a.deslocamento + a.bytes.size() && texto.substr(a.deslocamento, a.bytes.size()) == a.bytes) {
      return a.tipo;
    }
  }
  if (texto.size() >= 12 && comeca_com(texto, "RIFF")) {
    if (texto.substr(8, 4) == "WEBP") return "image/webp";
    if (texto.substr(8, 4) == "WAVE") return "audio/x-wav";
  }
  if (texto.size() >= 12 && texto.substr(4, 4) == "ftyp") {
    if (texto.substr(8, 4) == "avif") return "image/avif";
    return "video/mp4";
  }
  if (parece_html(texto)) return "text/html";
  if (comeca_com(texto, "<?xml")) return "text/xml";
  return std::nullopt;
}

std::string_view tipo_pela_extensao(std::string_view caminho) {
  std::size_t ponto = caminho.rfind('.');
  if (ponto == std::string_view::npos) return "application/octet-stream";
  std::string_view extensao = caminho.substr(ponto + 1);
  struct Par {
    std::string_view extensao, tipo;
  };
  static constexpr std::array tabela{
      Par{"css", "text/css"},           Par{"less", "text/css"},
      Par{"sass", "text/css"},          Par{"styl", "text/css"},
      Par{"csv", "text/csv"},           Par{"html", "text/html"},
      Par{"ico", "image/vnd.microsoft.icon"}, Par{"js", "text/javascript"},
      Par{"mjs", "text/javascript"},    Par{"json", "application/json"},
      Par{"jsonld", "application/ld+json"}, Par{"mp4", "video/mp4"},
      Par{"bin", "application/octet-stream"}, Par{"rtf", "application/rtf"},
      Par{"svg", "image/svg+xml"},      Par{"txt", "text/plain"},
  };
  for (const Par& p : tabela) {
    if (p.extensao == extensao) return p.tipo;
  }
  return "text/html";
}

// Bytes as UTF-8 text, each invalid sequence (maximal subpart) replaced by U+FFFD.
std::string utf8_com_substituicao(std::string_view bytes) {
  static constexpr std::string_view substituto = "\xef\xbf\xbd";
  std::string saida;
  saida.reserve(bytes.size());
  std::size_t i = 0;
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(bytes[k]); };
  while (i < bytes.size()) {
    unsigned char c = byte(i);
    if (c < 0x80) {
      saida.push_back(static_cast<char>(c));
      ++i;
      continue;
    }
    std::size_t tamanho = 0;
    unsigned char min2 = 0x80, max2 = 0xbf;
    if (c >= 0xc2 && c <= 0xdf) {
      tamanho = 2;
    } else if (c >= 0xe0 && c <= 0xef) {
      tamanho = 3;
      if (c == 0xe0) min2 = 0xa0;
      if (c == 0xed) max2 = 0x9f;
    } else if (c >= 0xf0 && c <= 0xf4) {
      tamanho = 4;
      if (c == 0xf0) min2 = 0x90;
      if (c == 0xf4) max2 = 0x8f;
    }
    if (tamanho == 0) {
      saida += substituto;
      ++i;
      continue;
    }
    std::size_t k = 1;
    for (; k < tamanho && i + k < bytes.size(); ++k) {
      unsigned char d = byte(i + k);
      unsigned char lo = k == 1 ? min2 : 0x80, hi = k == 1 ? max2 : 0xbf;
      if (d < lo || d > hi) break;
    }
    if (k == tamanho) {
      saida.append(bytes.substr(i, tamanho));
    } else {
      saida += substituto;
    }
    i += k;
  }
  return saida;
}

}  // namespace

std::string caminho_pedido(std::string_view caminho_da_url) {
  // The query and the fragment never name a file (the page runtime asks
  // for its data files with "?_rsc=…").
  std::size_t corte = caminho_da_url.find_first_of("?#");
  if (corte != std::string_view::npos) caminho_da_url = caminho_da_url.substr(0, corte);
  if (termina_com(caminho_da_url, "/")) caminho_da_url.remove_suffix(1);
  std::string caminho = utf8_com_substituicao(decodificar_percentual(caminho_da_url));
  if (comeca_com(caminho, "/")) caminho.erase(0, 1);
  if (caminho.empty()) caminho = "index.html";
  return caminho;
}

std::string chave_do_caminho(std::string_view caminho) {
  std::string chave;
  std::size_t i = 0;
  while (i <= caminho.size()) {
    std::size_t fim = caminho.find_first_of("/\\", i);
    if (fim == std::string_view::npos) fim = caminho.size();
    std::string_view componente = caminho.substr(i, fim - i);
    if (!componente.empty() && componente != ".") {
      chave += '/';
      chave += componente;
    }
    i = fim + 1;
  }
  if (chave.empty()) chave.push_back('/');
  return chave;
}

std::string chave_encontrada(const ArquivosEmbutidos& arquivos, std::string_view chave) {
  std::string candidato(chave);
  if (arquivos.contem(candidato)) return candidato;
  candidato = std::string(chave) + ".html";
  if (arquivos.contem(candidato)) return candidato;
  candidato = std::string(chave) + "/index.html";
  if (arquivos.contem(candidato)) return candidato;
  return "/index.html";
}

std::string_view tipo_de_conteudo(std::string_view caminho, std::span<const std::uint8_t> conteudo) {
  if (termina_com(caminho, ".svg")) return "image/svg+xml";
  if (auto tipo = tipo_pela_assinatura(conteudo); tipo && *tipo != "text/plain") return *tipo;
  return tipo_pela_extensao(caminho);
}

RespostaDoArmazem servir(const ArquivosEmbutidos& arquivos, const contexto::PoliticaDeConteudo& politica,
                         std::string_view caminho_da_url) {
  RespostaDoArmazem resposta;
  std::string caminho = caminho_pedido(caminho_da_url);
  std::string chave = chave_encontrada(arquivos, chave_do_caminho(caminho));
  auto conteudo = arquivos.obter_arquivo(chave);
  if (!conteudo) {
    // Only a store without its start page (or with a damaged stream) gets here.
    resposta.status = 404;
    resposta.tipo_de_conteudo = "text/plain";
    return resposta;
  }
  resposta.tipo_de_conteudo = std::string(tipo_de_conteudo(caminho, *conteudo));
  if (!termina_com(chave, ".html")) {
    resposta.corpo = std::move(*conteudo);
    return resposta;
  }
  std::string texto = utf8_com_substituicao(como_texto(*conteudo));
  std::vector<std::string_view> hashes = arquivos.hashes_da_pagina(chave);
  auto cabecalho = contexto::estender_politica(politica, hashes, texto);
  if (!cabecalho) {
    // A page is never sent without its policy.
    resposta = RespostaDoArmazem{};
    resposta.status = 500;
    resposta.tipo_de_conteudo = "text/plain";
    return resposta;
  }
  resposta.cabecalhos.emplace_back("Content-Security-Policy", std::move(*cabecalho));
  resposta.corpo.assign(texto.begin(), texto.end());
  return resposta;
}

}  // namespace pirela::armazem
