// Test support: throw-away minisign keys (real minisign tool), temporary
// folders, and the marked test installer.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace pirela::teste {

std::string ler(const std::filesystem::path& arquivo);
void gravar(const std::filesystem::path& arquivo, std::string_view conteudo);
std::string base64(std::string_view bytes);
std::string de_base64(std::string_view texto);
// Runs a program (looked up in PATH), its output dropped; its exit status.
int rodar(const std::vector<std::string>& argumentos);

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

class ChaveDeTeste {
 public:
  ChaveDeTeste();
  // base64 of the two-line public-key file, as the build setting holds it.
  const std::string& publica() const { return publica_; }
  // The text of the signature file that minisign writes for `bytes`.
  std::string assinar(std::string_view bytes, const std::string& comentario = "timestamp:0\tfile:pacote") const;

 private:
  PastaTemporaria pasta_;
  std::string publica_;
};

// The test installer program with the installer marker in place.
std::string pacote_instalador();

}  // namespace pirela::teste
