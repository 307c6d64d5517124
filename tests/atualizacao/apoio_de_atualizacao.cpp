#include "apoio_de_atualizacao.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

extern char** environ;

namespace pirela::teste {

std::string ler(const std::filesystem::path& arquivo) {
  std::ifstream e(arquivo, std::ios::binary);
  std::ostringstream s;
  s << e.rdbuf();
  return s.str();
}

void gravar(const std::filesystem::path& arquivo, std::string_view conteudo) {
  std::ofstream s(arquivo, std::ios::binary | std::ios::trunc);
  s.write(conteudo.data(), static_cast<std::streamsize>(conteudo.size()));
  if (!s) throw std::runtime_error("não gravou " + arquivo.string());
}

std::string base64(std::string_view bytes) {
  static constexpr char kTabela[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string s;
  std::size_t i = 0;
  for (; i + 2 < bytes.size(); i += 3) {
    const unsigned v = static_cast<unsigned char>(bytes[i]) << 16 | static_cast<unsigned char>(bytes[i + 1]) << 8 |
                       static_cast<unsigned char>(bytes[i + 2]);
    s += {kTabela[v >> 18], kTabela[(v >> 12) & 63], kTabela[(v >> 6) & 63], kTabela[v & 63]};
  }
  if (i + 1 == bytes.size()) {
    const unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
    s += {kTabela[v >> 18], kTabela[(v >> 12) & 63], '=', '='};
  } else if (i + 2 == bytes.size()) {
    const unsigned v = static_cast<unsigned char>(bytes[i]) << 16 | static_cast<unsigned char>(bytes[i + 1]) << 8;
    s += {kTabela[v >> 18], kTabela[(v >> 12) & 63], kTabela[(v >> 6) & 63], '='};
  }
  return s;
}

std::string de_base64(std::string_view texto) {
  std::string s;
  unsigned v = 0;
  int bits = 0;
  for (char c : texto) {
    int d = c >= 'A' && c <= 'Z' ? c - 'A' : c >= 'a' && c <= 'z' ? c - 'a' + 26 : c >= '0' && c <= '9' ? c - '0' + 52
            : c == '+' ? 62 : c == '/' ? 63 : -1;
    if (d < 0) continue;
    v = (v << 6) | static_cast<unsigned>(d);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      s += static_cast<char>((v >> bits) & 0xFF);
    }
  }
  return s;
}

int rodar(const std::vector<std::string>& argumentos) {
  std::vector<char*> argv;
  for (const auto& a : argumentos) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t acoes;
  posix_spawn_file_actions_init(&acoes);
  posix_spawn_file_actions_addopen(&acoes, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&acoes, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  const int erro = posix_spawnp(&pid, argv[0], &acoes, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&acoes);
  if (erro != 0) return -1;
  int estado = 0;
  if (waitpid(pid, &estado, 0) != pid || !WIFEXITED(estado)) return -1;
  return WEXITSTATUS(estado);
}

PastaTemporaria::PastaTemporaria() {
  std::string modelo = (std::filesystem::temp_directory_path() / "pirela-teste-atualizacao-XXXXXX").string();
  if (!mkdtemp(modelo.data())) throw std::runtime_error("mkdtemp");
  caminho_ = modelo;
}

PastaTemporaria::~PastaTemporaria() {
  std::error_code ec;
  std::filesystem::remove_all(caminho_, ec);
}

ChaveDeTeste::ChaveDeTeste() {
  const auto p = pasta_.caminho();
  if (rodar({"minisign", "-G", "-W", "-p", (p / "chave.pub").string(), "-s", (p / "chave.sec").string()}) != 0)
    throw std::runtime_error("minisign -G falhou");
  publica_ = base64(ler(p / "chave.pub"));
}

std::string ChaveDeTeste::assinar(std::string_view bytes, const std::string& comentario) const {
  const auto p = pasta_.caminho();
  gravar(p / "pacote", bytes);
  std::filesystem::remove(p / "pacote.minisig");
  if (rodar({"minisign", "-S", "-s", (p / "chave.sec").string(), "-m", (p / "pacote").string(), "-x",
             (p / "pacote.minisig").string(), "-t", comentario}) != 0)
    throw std::runtime_error("minisign -S falhou");
  return ler(p / "pacote.minisig");
}

std::string pacote_instalador() {
  std::string bytes = ler(PIRELA_INSTALADOR_DE_TESTE);
  if (bytes.size() < 16) throw std::runtime_error("instalador de teste ausente");
  bytes[8] = 'A';
  bytes[9] = 'I';
  bytes[10] = '\x02';
  return bytes;
}

}  // namespace pirela::teste
