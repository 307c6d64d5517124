// Windows backend: a value named after the application identifier under the
// user's Run key, holding the quoted program path and the launch arguments.
#include "autoinicio/autoinicio.hpp"
#include "texto/texto.hpp"

#include <windows.h>

#include <algorithm>

namespace pirela::plataforma {
namespace {

constexpr const wchar_t* kChaveRun = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
// Where the system's start-up settings turn an entry off without removing it.
constexpr const wchar_t* kChaveAprovados = L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\StartupApproved\\Run";

class Chave {
 public:
  Chave() = default;
  ~Chave() {
    if (h_) RegCloseKey(h_);
  }
  Chave(const Chave&) = delete;
  Chave& operator=(const Chave&) = delete;
  HKEY* endereco() { return &h_; }
  HKEY get() const { return h_; }

 private:
  HKEY h_ = nullptr;
};

std::string executavel_proprio() {
  std::wstring caminho(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = GetModuleFileNameW(nullptr, caminho.data(), static_cast<DWORD>(caminho.size()));
    if (n == 0) return {};
    if (n < caminho.size()) {
      caminho.resize(n);
      return texto::utf8(caminho).value_or(std::string());
    }
    caminho.resize(caminho.size() * 2);
  }
}


std::string erro_do_registro(const char* o_que, LSTATUS codigo) {
  return std::string(o_que) + " (erro " + std::to_string(codigo) + ")";
}

}  // namespace

AutoInicio::AutoInicio(std::vector<std::string> argumentos) : argumentos_(std::move(argumentos)) {}

AutoInicio::AutoInicio(std::vector<std::string> argumentos, std::string identificador, std::string nome,
                       std::string executavel)
    : argumentos_(std::move(argumentos)),
      identificador_(std::move(identificador)),
      nome_(std::move(nome)),
      executavel_(std::move(executavel)) {}

InicioDoServico AutoInicio::iniciar(Aplicacao& app) {
  identificador_ = app.configuracao().identificador;
  nome_ = app.configuracao().nome_do_produto;
  executavel_ = executavel_proprio();
  return InicioDoServico::seguir();
}

std::string AutoInicio::caminho_da_entrada() const {
  if (identificador_.empty()) return {};
  return "HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Run\\" + identificador_;
}

Resultado AutoInicio::ativar() {
  const auto nome = texto::utf16(identificador_);
  const auto programa = texto::utf16(executavel_);
  if (identificador_.empty() || executavel_.empty() || !nome || !programa)
    return Falha{"serviço de início automático sem configuração"};
  std::wstring linha = texto::citar_argumento(*programa);
  for (const auto& a : argumentos_) {
    auto largo = texto::utf16(a);
    if (!largo) return Falha{"argumento que não é texto"};
    linha += L" " + texto::citar_argumento(*largo);
  }
  Chave run;
  LSTATUS r = RegCreateKeyExW(HKEY_CURRENT_USER, kChaveRun, 0, nullptr, 0, KEY_SET_VALUE, nullptr, run.endereco(),
                              nullptr);
  if (r != ERROR_SUCCESS) return Falha{erro_do_registro("não foi possível abrir a chave Run", r)};
  r = RegSetValueExW(run.get(), nome->c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(linha.c_str()),
                     static_cast<DWORD>((linha.size() + 1) * sizeof(wchar_t)));
  if (r != ERROR_SUCCESS) return Falha{erro_do_registro("não foi possível gravar a entrada de início automático", r)};
  // Turned on again here: an earlier "off" in the start-up settings no longer holds.
  Chave aprovados;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, kChaveAprovados, 0, KEY_SET_VALUE, aprovados.endereco()) == ERROR_SUCCESS)
    RegDeleteValueW(aprovados.get(), nome->c_str());
  return sucesso();
}

Resultado AutoInicio::desativar() {
  const auto nome = texto::utf16(identificador_);
  if (identificador_.empty() || !nome) return Falha{"serviço de início automático sem configuração"};
  Chave run;
  LSTATUS r = RegOpenKeyExW(HKEY_CURRENT_USER, kChaveRun, 0, KEY_SET_VALUE, run.endereco());
  if (r == ERROR_FILE_NOT_FOUND) return sucesso();
  if (r != ERROR_SUCCESS) return Falha{erro_do_registro("não foi possível abrir a chave Run", r)};
  r = RegDeleteValueW(run.get(), nome->c_str());
  if (r != ERROR_SUCCESS && r != ERROR_FILE_NOT_FOUND)
    return Falha{erro_do_registro("não foi possível remover a entrada de início automático", r)};
  return sucesso();
}

Talvez<bool> AutoInicio::ativo() const {
  const auto nome = texto::utf16(identificador_);
  if (identificador_.empty() || !nome) return Falha{"serviço de início automático sem configuração"};
  LSTATUS r = RegGetValueW(HKEY_CURRENT_USER, kChaveRun, nome->c_str(), RRF_RT_REG_SZ | RRF_RT_REG_EXPAND_SZ |
                                                                            RRF_NOEXPAND, nullptr, nullptr, nullptr);
  if (r == ERROR_FILE_NOT_FOUND) return false;
  if (r != ERROR_SUCCESS) return Falha{erro_do_registro("não foi possível ler a entrada", r)};
  // The first byte of the start-up settings' value is odd when the user turned it off there.
  BYTE aprovado[12] = {};
  DWORD tamanho = sizeof aprovado;
  r = RegGetValueW(HKEY_CURRENT_USER, kChaveAprovados, nome->c_str(), RRF_RT_REG_BINARY, nullptr, aprovado,
                   &tamanho);
  if (r == ERROR_SUCCESS && tamanho > 0 && (aprovado[0] & 1) != 0) return false;
  return true;
}

}  // namespace pirela::plataforma
