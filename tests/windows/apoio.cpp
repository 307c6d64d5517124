#include "apoio.hpp"

#include "rede/rede.hpp"

#include <cstdlib>

#include <fstream>
#include <random>
#include <sstream>

namespace pirela::testes {

namespace fs = std::filesystem;

PastaTemporaria::PastaTemporaria() {
  std::random_device aleatorio;
  caminho_ = fs::temp_directory_path() /
             ("pirela-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(aleatorio()));
  fs::create_directories(caminho_);
}

PastaTemporaria::~PastaTemporaria() {
  std::error_code erro;
  fs::remove_all(caminho_, erro);
}

Filho::Filho(const fs::path& programa, const std::wstring& argumentos, const fs::path& pasta) {
  std::wstring linha = L"\"" + programa.wstring() + L"\"";
  if (!argumentos.empty()) linha += L" " + argumentos;
  STARTUPINFOW inicio{};
  inicio.cb = sizeof inicio;
  if (!CreateProcessW(programa.c_str(), linha.data(), nullptr, nullptr, FALSE, 0, nullptr,
                      pasta.empty() ? nullptr : pasta.c_str(), &inicio, &info_)) {
    info_ = {};
  }
}

Filho::~Filho() {
  if (!info_.hProcess) return;
  if (WaitForSingleObject(info_.hProcess, 0) == WAIT_TIMEOUT) {
    TerminateProcess(info_.hProcess, 1);
    WaitForSingleObject(info_.hProcess, 5000);
  }
  CloseHandle(info_.hThread);
  CloseHandle(info_.hProcess);
}

DWORD Filho::esperar(DWORD milissegundos) {
  if (!info_.hProcess) return STILL_ACTIVE;
  WaitForSingleObject(info_.hProcess, milissegundos);
  DWORD codigo = STILL_ACTIVE;
  GetExitCodeProcess(info_.hProcess, &codigo);
  return codigo;
}

std::optional<std::string> esperar_arquivo(const fs::path& arquivo, DWORD milissegundos) {
  const ULONGLONG limite = GetTickCount64() + milissegundos;
  for (;;) {
    std::error_code erro;
    if (fs::exists(arquivo, erro)) {
      std::ifstream f(arquivo, std::ios::binary);
      std::stringstream s;
      s << f.rdbuf();
      return s.str();
    }
    if (GetTickCount64() >= limite) return std::nullopt;
    Sleep(20);
  }
}

ApiDeTeste::ApiDeTeste(const char* variavel_da_base, const char* variavel_da_ca) {
  const char* b = std::getenv(variavel_da_base);
  const char* c = std::getenv(variavel_da_ca);
  base_ = b ? b : "";
  ca_ = c ? c : "";
}

nlohmann::json ApiDeTeste::controlar(const std::string& metodo, const std::string& caminho,
                                     const nlohmann::json& corpo) const {
  auto cliente = rede::Cliente::criar({std::chrono::seconds(20), ca_});
  if (!cliente) return nullptr;
  auto t = cliente->enviar({metodo, base_ + "/__controle/" + caminho, {{"Content-Type", "application/json"}},
                            metodo == "POST" ? std::optional<std::string>(corpo.dump()) : std::nullopt});
  auto* r = std::get_if<rede::Resposta>(&t);
  return r ? nlohmann::json::parse(r->corpo, nullptr, false) : nlohmann::json();
}

void ApiDeTeste::roteiro(const nlohmann::json& regras) const { controlar("POST", "roteiro", {{"regras", regras}}); }
void ApiDeTeste::limpar() const { controlar("POST", "limpar", nlohmann::json::object()); }
nlohmann::json ApiDeTeste::requisicoes() const { return controlar("GET", "requisicoes", nullptr); }

fs::path pasta_dos_programas() {
  std::wstring caminho(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = GetModuleFileNameW(nullptr, caminho.data(), static_cast<DWORD>(caminho.size()));
    if (n < caminho.size()) {
      caminho.resize(n);
      break;
    }
    caminho.resize(caminho.size() * 2);
  }
  return fs::path(caminho).parent_path();
}

}  // namespace pirela::testes
