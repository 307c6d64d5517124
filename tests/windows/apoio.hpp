// What the Windows tests share: throw-away folders and child processes.
#pragma once

#include <nlohmann/json.hpp>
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

// A stand-in REST API the runner started (scripts/windows/testar): its
// address and CA come from the environment; its control requests go through
// the HTTPS client.
class ApiDeTeste {
 public:
  // Empty texts when the runner did not set the variables.
  ApiDeTeste(const char* variavel_da_base, const char* variavel_da_ca);
  bool existe() const { return !base_.empty() && !ca_.empty(); }
  const std::string& raiz() const { return base_; }  // "https://localhost:PORT"
  std::string base() const { return base_ + "/api/v1"; }
  const std::string& ca() const { return ca_; }
  void roteiro(const nlohmann::json& regras) const;
  void limpar() const;
  nlohmann::json requisicoes() const;

 private:
  nlohmann::json controlar(const std::string& metodo, const std::string& caminho, const nlohmann::json& corpo) const;
  std::string base_, ca_;
};

// The test program's own folder (helper programs are built beside it).
std::filesystem::path pasta_dos_programas();

}  // namespace pirela::testes
