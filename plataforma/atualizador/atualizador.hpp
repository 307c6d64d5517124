// The update service: finds a newer signed version, downloads it, verifies its
// minisign signature and starts its installer, then ends the program.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace pirela::atualizacao {

// Everything a later install needs of a found update. The notes stay whole.
struct Atualizacao {
  std::string versao;
  std::optional<std::string> notas;
  std::string url;
  std::string assinatura;  // text of the package's minisign signature file
};

enum class Falha {
  endereco_ausente,
  endereco_inseguro,     // the endpoint is not https
  programa_desconhecido, // the running program's path cannot be found
  sem_rede,              // no answer, broken connection
  status,                // a status outside 200..299 (204 is "nothing published")
  manifesto_invalido,
  chave_invalida,
  assinatura_invalida,
  instalador_desconhecido,  // a signed package that is no installer of this platform
  nao_gravou,
  nao_iniciou,
};

// The failure's text; nothing shows or logs it.
const char* texto(Falha);

template <class T>
class SaidaDoAtualizador {
 public:
  SaidaDoAtualizador(T valor) : estado_(std::in_place_index<0>, std::move(valor)) {}
  SaidaDoAtualizador(Falha falha) : estado_(std::in_place_index<1>, falha) {}
  [[nodiscard]] bool ok() const { return estado_.index() == 0; }
  T& valor() { return std::get<0>(estado_); }
  Falha falha() const { return std::get<1>(estado_); }

 private:
  std::variant<T, Falha> estado_;
};

struct AjustesDoAtualizador {
  std::vector<std::string> enderecos;      // the manifest endpoints; the first is used
  std::string chave_publica;               // base64 of the two-line minisign public-key file
  std::string modo_de_instalacao = "passive";
  std::string versao_em_execucao;          // e.g. "0.3.4"
  std::vector<std::string> argumentos;     // launch arguments, without the program path
  std::string ca_extra;                    // extra CA bundle trusted besides the system's; empty: none
  // Runs the shell's clean-up just before the installer starts.
  std::function<void()> limpar_antes_de_sair;
  // Ends the program with exit code 0; empty: the process exits at once.
  std::function<void()> encerrar;
};

// The build's own settings (endpoint, key, version and test CA from the
// build); the caller adds the launch arguments and the clean-up hook.
AjustesDoAtualizador ajustes_de_compilacao();

class Verificador;

class ServicoDeAtualizacao {
 public:
  explicit ServicoDeAtualizacao(AjustesDoAtualizador ajustes);
  ~ServicoDeAtualizacao();
  ServicoDeAtualizacao(const ServicoDeAtualizacao&) = delete;
  ServicoDeAtualizacao& operator=(const ServicoDeAtualizacao&) = delete;

  // A checker for one check; fails when the settings cannot be used.
  SaidaDoAtualizador<Verificador> fazer_verificador() const;

  using Progresso = std::function<void(std::size_t pedaco, std::optional<std::size_t> total)>;
  using Fim = std::function<void()>;
  // Downloads, verifies and starts the installer, then ends the program.
  // Returns only on failure, or when an injected end step returns.
  std::optional<Falha> baixar_e_instalar(const Atualizacao& atualizacao, const Progresso& progresso,
                                         const Fim& fim) const;

 private:
  std::shared_ptr<const AjustesDoAtualizador> ajustes_;
  friend class Verificador;
};

class Verificador {
 public:
  // Fetches the manifest: an update when the announced version is newer,
  // nullopt when nothing newer is published.
  SaidaDoAtualizador<std::optional<Atualizacao>> verificar() const;

 private:
  explicit Verificador(std::shared_ptr<const AjustesDoAtualizador> ajustes) : ajustes_(std::move(ajustes)) {}
  std::shared_ptr<const AjustesDoAtualizador> ajustes_;
  friend class ServicoDeAtualizacao;
};

}  // namespace pirela::atualizacao
