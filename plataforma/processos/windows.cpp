// Windows backend: a fresh Toolhelp snapshot of every process per call, each
// named by the image name Windows gives it.
#include "processos/processos.hpp"
#include "texto/texto.hpp"

#include <windows.h>
#include <tlhelp32.h>

#include <cwchar>

namespace pirela::processos {
namespace {

struct Instantaneo {
  HANDLE h;
  ~Instantaneo() {
    if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
  }
};

// The names Windows shows for processes it lists without an image name.
std::string nome_sem_imagem(std::uint32_t numero) {
  if (numero == 0) return "Idle";
  if (numero == 4) return "System";
  return "<no name> Process " + std::to_string(numero);
}

}  // namespace

std::vector<Processo> instantaneo() {
  std::vector<Processo> tabela;
  Instantaneo foto{CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0)};
  if (foto.h == INVALID_HANDLE_VALUE) return tabela;
  PROCESSENTRY32W entrada{};
  entrada.dwSize = sizeof entrada;
  for (BOOL ha = Process32FirstW(foto.h, &entrada); ha; ha = Process32NextW(foto.h, &entrada)) {
    const auto numero = static_cast<std::uint32_t>(entrada.th32ProcessID);
    const std::wstring_view imagem(entrada.szExeFile, wcsnlen(entrada.szExeFile, MAX_PATH));
    if (imagem.empty()) {
      tabela.push_back({numero, nome_sem_imagem(numero)});
      continue;
    }
    // A name with an unpaired surrogate is no text: no game can match it.
    if (auto nome = texto::utf8(imagem)) tabela.push_back({numero, std::move(*nome)});
  }
  return tabela;
}

}  // namespace pirela::processos
