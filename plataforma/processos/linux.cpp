// Linux backend. A process's image name is the file name of its program, read
// from /proc/<pid>/exe. Two exceptions:
//  - a Windows program run under a compatibility layer has the layer's loader
//    as its executable; its name is the file name of the Windows program taken
//    from the command line, split at backslashes as well as slashes, so that
//    "game.exe" matches as it would on Windows;
//  - a process whose executable cannot be read (kernel threads, or processes
//    of other users) is named by its short command name, /proc/<pid>/comm.
#include "processos/processos.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <memory>
#include <string_view>

namespace pirela::processos {
namespace {

struct FechaPasta {
  void operator()(DIR* pasta) const { closedir(pasta); }
};

constexpr std::array<std::string_view, 4> kCarregadores = {"wine-preloader", "wine64-preloader", "wine", "wine64"};

bool e_carregador(std::string_view nome) {
  for (auto c : kCarregadores)
    if (nome == c) return true;
  return false;
}

std::string_view depois_da_ultima(std::string_view caminho, std::string_view separadores) {
  auto pos = caminho.find_last_of(separadores);
  return pos == std::string_view::npos ? caminho : caminho.substr(pos + 1);
}

bool ler_arquivo(const std::string& caminho, std::string& conteudo) {
  int fd = open(caminho.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  conteudo.clear();
  std::array<char, 4096> bloco;
  for (;;) {
    ssize_t n = read(fd, bloco.data(), bloco.size());
    if (n < 0) {
      close(fd);
      return false;
    }
    if (n == 0) break;
    conteudo.append(bloco.data(), static_cast<std::size_t>(n));
  }
  close(fd);
  return true;
}

// The Windows program a loader runs: the first command-line entry that is not
// the loader itself.
std::string nome_sob_carregador(const std::string& pasta) {
  std::string linha;
  if (!ler_arquivo(pasta + "/cmdline", linha)) return {};
  std::string_view resto = linha;
  while (!resto.empty()) {
    auto fim = resto.find('\0');
    std::string_view entrada = resto.substr(0, fim);
    resto = fim == std::string_view::npos ? std::string_view{} : resto.substr(fim + 1);
    if (entrada.empty()) continue;
    auto nome = depois_da_ultima(entrada, "/\\");
    if (!e_carregador(nome)) return std::string(nome);
  }
  return {};
}

bool nome_do_processo(const std::string& pasta, std::string& nome) {
  std::array<char, 4096> alvo;
  ssize_t n = readlink((pasta + "/exe").c_str(), alvo.data(), alvo.size());
  if (n > 0 && static_cast<std::size_t>(n) < alvo.size()) {
    std::string_view caminho(alvo.data(), static_cast<std::size_t>(n));
    constexpr std::string_view kApagado = " (deleted)";
    if (caminho.ends_with(kApagado)) caminho.remove_suffix(kApagado.size());
    auto arquivo = depois_da_ultima(caminho, "/");
    if (e_carregador(arquivo)) {
      auto windows = nome_sob_carregador(pasta);
      if (!windows.empty()) {
        nome = std::move(windows);
        return true;
      }
    }
    nome.assign(arquivo);
    return true;
  }
  std::string comm;
  if (!ler_arquivo(pasta + "/comm", comm)) return false;  // the process has gone
  if (!comm.empty() && comm.back() == '\n') comm.pop_back();
  nome = std::move(comm);
  return true;
}

}  // namespace

std::vector<Processo> instantaneo() {
  std::vector<Processo> tabela;
  std::unique_ptr<DIR, FechaPasta> proc(opendir("/proc"));
  if (!proc) return tabela;
  while (dirent* entrada = readdir(proc.get())) {
    std::string_view d = entrada->d_name;
    if (d.empty() || d.find_first_not_of("0123456789") != std::string_view::npos) continue;
    std::uint32_t numero = 0;
    for (char c : d) numero = numero * 10 + static_cast<std::uint32_t>(c - '0');
    std::string nome;
    if (nome_do_processo("/proc/" + std::string(d), nome)) tabela.push_back({numero, std::move(nome)});
  }
  return tabela;
}

}  // namespace pirela::processos
