// XDG autostart backend: $XDG_CONFIG_HOME/autostart/<identifier>.desktop.
#include "autoinicio/autoinicio.hpp"

#include <glib.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <system_error>

namespace pirela::plataforma {
namespace {

std::string executavel_proprio() {
  std::error_code erro;
  auto caminho = std::filesystem::read_symlink("/proc/self/exe", erro);
  return erro ? std::string() : caminho.string();
}

// One argument of an Exec line: quoted, with the characters the desktop-entry
// format reserves escaped, then escaped again as a string value.
std::string citar(const std::string& argumento) {
  std::string dentro;
  for (char c : argumento) {
    if (c == '"' || c == '`' || c == '$' || c == '\\') dentro += '\\';
    if (c == '%') dentro += '%';
    dentro += c;
  }
  std::string valor = "\"";
  for (char c : dentro) {
    if (c == '\\') valor += '\\';
    valor += c;
  }
  return valor + "\"";
}

// The value of a text key: no line breaks.
std::string sem_quebras(std::string texto) {
  for (char& c : texto) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  return texto;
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
  return (std::filesystem::path(g_get_user_config_dir()) / "autostart" / (identificador_ + ".desktop")).string();
}

Resultado AutoInicio::ativar() {
  const std::string caminho = caminho_da_entrada();
  if (caminho.empty() || executavel_.empty()) return Falha{"serviço de início automático sem configuração"};
  // A line break would start a new key of the entry.
  auto quebra = [](const std::string& s) { return s.find_first_of("\r\n") != std::string::npos; };
  if (quebra(executavel_) || std::any_of(argumentos_.begin(), argumentos_.end(), quebra))
    return Falha{"caminho ou argumento com quebra de linha"};
  std::error_code erro;
  std::filesystem::create_directories(std::filesystem::path(caminho).parent_path(), erro);
  if (erro) return Falha{"não foi possível criar a pasta de início automático: " + erro.message()};
  std::string exec = citar(executavel_);
  for (const auto& a : argumentos_) exec += " " + citar(a);
  const std::string conteudo = "[Desktop Entry]\nType=Application\nName=" + sem_quebras(nome_) +
                               "\nExec=" + exec + "\nTerminal=false\nX-GNOME-Autostart-enabled=true\n";
  // Written beside and renamed, so a crash never leaves half an entry.
  const std::string temporario = caminho + ".tmp";
  {
    std::ofstream saida(temporario, std::ios::binary | std::ios::trunc);
    saida << conteudo;
    saida.close();
    if (!saida) {
      std::filesystem::remove(temporario, erro);
      return Falha{"não foi possível gravar a entrada de início automático"};
    }
  }
  std::filesystem::rename(temporario, caminho, erro);
  if (erro) {
    std::error_code ignorado;
    std::filesystem::remove(temporario, ignorado);
    return Falha{"não foi possível gravar a entrada de início automático: " + erro.message()};
  }
  return sucesso();
}

Resultado AutoInicio::desativar() {
  const std::string caminho = caminho_da_entrada();
  if (caminho.empty()) return Falha{"serviço de início automático sem configuração"};
  std::error_code erro;
  std::filesystem::remove(caminho, erro);
  if (erro) return Falha{"não foi possível remover a entrada de início automático: " + erro.message()};
  return sucesso();
}

Talvez<bool> AutoInicio::ativo() const {
  const std::string caminho = caminho_da_entrada();
  if (caminho.empty()) return Falha{"serviço de início automático sem configuração"};
  std::error_code erro;
  const bool existe = std::filesystem::is_regular_file(caminho, erro);
  if (erro && erro != std::errc::no_such_file_or_directory) return Falha{"não foi possível ler a entrada: " + erro.message()};
  if (!existe) return false;
  // The desktop's own switch turns an entry off without removing it.
  std::unique_ptr<GKeyFile, decltype(&g_key_file_free)> arquivo(g_key_file_new(), g_key_file_free);
  if (!g_key_file_load_from_file(arquivo.get(), caminho.c_str(), G_KEY_FILE_NONE, nullptr)) return true;
  auto sim = [&](const char* chave) {
    return g_key_file_get_boolean(arquivo.get(), G_KEY_FILE_DESKTOP_GROUP, chave, nullptr) == TRUE;
  };
  auto tem = [&](const char* chave) {
    return g_key_file_has_key(arquivo.get(), G_KEY_FILE_DESKTOP_GROUP, chave, nullptr) == TRUE;
  };
  if (sim("Hidden")) return false;
  if (tem("X-GNOME-Autostart-enabled") && !sim("X-GNOME-Autostart-enabled")) return false;
  return true;
}

}  // namespace pirela::plataforma
