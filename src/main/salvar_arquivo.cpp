#include "main/salvar_arquivo.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <vector>

namespace pirela::sistema {
namespace {

int valor_hex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Strict UTF-8: no overlong forms, no surrogates, nothing past U+10FFFF.
std::optional<std::u32string> decodificar_utf8(std::string_view s) {
  std::u32string saida;
  std::size_t i = 0;
  while (i < s.size()) {
    auto b0 = static_cast<unsigned char>(s[i]);
    std::size_t n;
    char32_t c;
    if (b0 < 0x80) {
      n = 1;
      c = b0;
    } else if (b0 >= 0xC2 && b0 <= 0xDF) {
      n = 2;
      c = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
      n = 3;
      c = b0 & 0x0F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
      n = 4;
      c = b0 & 0x07;
    } else {
      return std::nullopt;
    }
    if (i + n > s.size()) return std::nullopt;
    for (std::size_t k = 1; k < n; ++k) {
      auto b = static_cast<unsigned char>(s[i + k]);
      if ((b & 0xC0) != 0x80) return std::nullopt;
      c = (c << 6) | (b & 0x3F);
    }
    if ((n == 3 && c < 0x800) || (n == 4 && (c < 0x10000 || c > 0x10FFFF)) || (c >= 0xD800 && c <= 0xDFFF))
      return std::nullopt;
    saida += c;
    i += n;
  }
  return saida;
}

std::string codificar_utf8(std::u32string_view s) {
  std::string saida;
  for (char32_t c : s) {
    if (c < 0x80) {
      saida += static_cast<char>(c);
    } else if (c < 0x800) {
      saida += static_cast<char>(0xC0 | (c >> 6));
      saida += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      saida += static_cast<char>(0xE0 | (c >> 12));
      saida += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      saida += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      saida += static_cast<char>(0xF0 | (c >> 18));
      saida += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      saida += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      saida += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return saida;
}

// The path's bytes as UTF-8, with every undecodable byte as U+FFFD.
std::string texto_do_caminho(const std::string& bytes) {
  std::string saida;
  std::size_t i = 0;
  while (i < bytes.size()) {
    std::size_t fim = i + 1;
    while (fim <= bytes.size() && fim - i <= 4) {
      if (decodificar_utf8(std::string_view(bytes).substr(i, fim - i))) break;
      ++fim;
    }
    if (fim <= bytes.size() && fim - i <= 4) {
      saida.append(bytes, i, fim - i);
      i = fim;
    } else {
      saida += "\xEF\xBF\xBD";
      ++i;
    }
  }
  return saida;
}

bool espaco_branco(char32_t c) {
  return c == 0x20 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 ||
         c == 0x202F || c == 0x205F || c == 0x3000 || (c >= 0x09 && c <= 0x0D) || c == 0x85;
}

bool reservado(std::u32string_view nome) {
  auto parte = nome.substr(0, nome.find(U'.'));
  std::string p;
  for (char32_t c : parte) {
    if (c >= U'a' && c <= U'z') c -= 32;
    if (c >= 0x80) return false;
    p += static_cast<char>(c);
  }
  if (p == "CON" || p == "PRN" || p == "AUX" || p == "NUL") return true;
  return p.size() == 4 && (p.starts_with("COM") || p.starts_with("LPT")) && p[3] >= '0' && p[3] <= '9';
}

// The longest prefix of UTF-8 `s` of at most `limite` bytes, never cutting a sequence.
std::string cortar_em_bytes(const std::string& s, std::size_t limite) {
  if (s.size() <= limite) return s;
  std::size_t fim = limite;
  while (fim > 0 && (static_cast<unsigned char>(s[fim]) & 0xC0) == 0x80) --fim;
  return s.substr(0, fim);
}

// A candidate name that the file system can hold: 180 characters may be more
// bytes than a name may have here, so the stem gives way, the extension stays.
std::string candidato(const std::string& tronco, const std::string& sufixo, std::size_t limite) {
  if (tronco.size() + sufixo.size() <= limite) return tronco + sufixo;
  if (sufixo.size() < limite) return cortar_em_bytes(tronco, limite - sufixo.size()) + sufixo;
  return cortar_em_bytes(tronco + sufixo, limite);
}

enum class Abertura { aberto, existe, falhou };

Abertura criar_exclusivo(const std::filesystem::path& caminho, int& fd) {
  for (;;) {
    fd = ::open(caminho.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) return Abertura::aberto;
    if (errno == EINTR) continue;
    return errno == EEXIST ? Abertura::existe : Abertura::falhou;
  }
}

bool gravar_tudo(int fd, std::span<const std::uint8_t> corpo) {
  std::size_t feito = 0;
  while (feito < corpo.size()) {
    auto n = ::write(fd, corpo.data() + feito, corpo.size() - feito);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    feito += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

std::string limpar_nome_de_arquivo(std::optional<std::string_view> valor) {
  const std::string padrao(NOME_PADRAO);
  if (!valor) return padrao;
  for (char ch : *valor) {
    auto b = static_cast<unsigned char>(ch);
    if (!(b == '\t' || (b >= 0x20 && b <= 0x7E))) return padrao;
  }
  std::string bytes;
  for (std::size_t i = 0; i < valor->size(); ++i) {
    char ch = (*valor)[i];
    if (ch != '%') {
      bytes += ch;
      continue;
    }
    if (i + 2 >= valor->size()) return padrao;
    int a = valor_hex((*valor)[i + 1]), b = valor_hex((*valor)[i + 2]);
    if (a < 0 || b < 0) return padrao;
    bytes += static_cast<char>(a * 16 + b);
    i += 2;
  }
  auto texto = decodificar_utf8(bytes);
  if (!texto) return padrao;
  std::u32string nome = std::move(*texto);
  if (auto barra = nome.find_last_of(U"/\\"); barra != std::u32string::npos) nome.erase(0, barra + 1);
  for (char32_t& c : nome) {
    if (c == U'"' || c == U'*' || c == U':' || c == U'<' || c == U'>' || c == U'?' || c == U'|' || c <= 0x1F ||
        (c >= 0x7F && c <= 0x9F))
      c = U'_';
  }
  if (nome.size() > LIMITE_DO_NOME) nome.resize(LIMITE_DO_NOME);
  std::size_t ini = 0, fim = nome.size();
  while (ini < fim && espaco_branco(nome[ini])) ++ini;
  while (fim > ini && espaco_branco(nome[fim - 1])) --fim;
  nome = nome.substr(ini, fim - ini);
  while (!nome.empty() && (nome.back() == U'.' || nome.back() == U' ')) nome.pop_back();
  if (nome.find_first_not_of(U'.') == std::u32string::npos) return padrao;
  if (reservado(nome)) nome.insert(nome.begin(), U'_');
  return codificar_utf8(nome);
}

Resultado<Json> salvar_bytes(std::span<const std::uint8_t> corpo, std::optional<std::string_view> nome,
                             const PastaDeDownloads& pasta_de_downloads) {
  if (corpo.size() > LIMITE_DO_ARQUIVO) return falha("GRANDE_DEMAIS");
  std::string limpo = limpar_nome_de_arquivo(nome);
  auto pasta = pasta_de_downloads ? pasta_de_downloads() : std::nullopt;
  if (!pasta) return falha("SEM_PASTA");
  std::error_code erro;
  std::filesystem::create_directories(*pasta, erro);
  if (erro || !std::filesystem::is_directory(*pasta, erro)) return falha("SEM_PASTA");

  // The destination is created exclusively: a name that appears between two
  // tries is never overwritten, the next number is taken instead.
  std::string tronco = limpo, extensao;
  if (auto ponto = limpo.rfind('.'); ponto != std::string::npos && ponto != 0) {
    tronco = limpo.substr(0, ponto);
    extensao = limpo.substr(ponto);
  }
  long maximo = ::pathconf(pasta->c_str(), _PC_NAME_MAX);
  std::size_t limite = maximo > 0 ? static_cast<std::size_t>(maximo) : 255;
  std::filesystem::path destino = *pasta / candidato(tronco, extensao, limite);
  int fd = -1;
  auto aberto = criar_exclusivo(destino, fd);
  for (int n = 1; aberto == Abertura::existe && n <= 9999; ++n) {
    destino = *pasta / candidato(tronco, " (" + std::to_string(n) + ")" + extensao, limite);
    aberto = criar_exclusivo(destino, fd);
  }
  if (aberto != Abertura::aberto) return falha("NAO_GRAVOU");
  bool gravou = gravar_tudo(fd, corpo);
  if (::close(fd) != 0 && errno != EINTR) gravou = false;
  if (!gravou) return falha("NAO_GRAVOU");
  return Json(texto_do_caminho(destino.string()));
}

Resultado<Json> salvar_arquivo(const ipc::Carga& carga, const ipc::Cabecalhos& cabecalhos,
                               const PastaDeDownloads& pasta) {
  const auto* corpo = std::get_if<ipc::Bytes>(&carga);
  if (!corpo) return falha("FORMATO");
  std::optional<std::string_view> nome;
  if (auto it = cabecalhos.find("x-nome"); it != cabecalhos.end()) nome = it->second;
  return salvar_bytes(*corpo, nome, pasta);
}

}  // namespace pirela::sistema
