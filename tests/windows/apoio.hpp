// What the Windows tests share: throw-away folders and child processes.
#pragma once

#include <windows.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace pirela::testes {

// A new empty folder under the temporary folder, removed with the object.
class PastaTemporaria {
 public:
  PastaTemporaria();
  ~PastaTemporaria();
  PastaTemporaria(const PastaTemporaria&) = delete;
  PastaTemporaria& operator=(const PastaTemporaria&) = delete;
  const std::filesystem::path& caminho() const { return caminho_; }

 private:
  std::filesystem::path caminho_;
};

// A started program, ended and closed with the object.
class Filho {
 public:
  // argumentos: what follows the quoted program on the command line. pasta: the
  // child's working folder, empty for this process's own.
  Filho(const std::filesystem::path& programa, const std::wstring& argumentos = {},
        const std::filesystem::path& pasta = {});
  ~Filho();
  Filho(const Filho&) = delete;
  Filho& operator=(const Filho&) = delete;
  bool iniciou() const { return info_.hProcess != nullptr; }
  DWORD numero() const { return info_.dwProcessId; }
  // Waits for the end and gives the exit code; STILL_ACTIVE after the time.
  DWORD esperar(DWORD milissegundos = 30000);

 private:
  PROCESS_INFORMATION info_{};
};

// The file's whole content once it exists; none after the time.
std::optional<std::string> esperar_arquivo(const std::filesystem::path& arquivo, DWORD milissegundos = 20000);

// The test program's own folder (helper programs are built beside it).
std::filesystem::path pasta_dos_programas();

}  // namespace pirela::testes
