// One device of one account: its group-messaging state and the operations the
// page calls on it. Byte strings in and out are standard base64, as the page
// sees them; failures are values carrying the page's error kinds.
#pragma once

#include <memory>
#include <optional>

#include "erros.hpp"
#include "texto.hpp"

namespace mls {
class Provedor;
class Armazem;
class Cliente;
}  // namespace mls

namespace e2ee {

// A membership change made here and not yet applied.
struct Adicao {
  std::string commit;   // base64 MLSMessage with the Commit
  std::string welcome;  // base64 MLSMessage with the Welcome; empty when nobody is added
  std::uint64_t epoca = 0;  // the epoch the commit was made in
};

struct Recebimento {
  std::string tipo;                    // "texto", "entraram" or "controle"
  std::optional<std::string> texto;    // only for "texto"
  std::vector<std::string> entraram;   // identities a commit added
  std::string remetente;               // credential identity of the authenticated sender
};

class Aparelho {
 public:
  static Resultado<Aparelho> novo(std::string_view dispositivo);
  static Resultado<Aparelho> importar(Vista estado);
  Aparelho(Aparelho&&) noexcept;
  Aparelho& operator=(Aparelho&&) noexcept;
  ~Aparelho();

  Bytes exportar() const;
  const std::string& identidade() const { return identidade_; }

  Resultado<std::string> pacote_de_chave();
  // Answers the base64 Welcome; "" when `pacotes` is empty (the group starts with this device alone).
  Resultado<std::string> abrir_conversa(std::string_view grupo, const std::vector<std::string>& pacotes);
  bool tem_conversa(std::string_view grupo) const;
  Resultado<bool> entrar(std::string_view welcome);
  Resultado<std::string> entrar_por_fora(std::string_view group_info);
  Resultado<std::string> info_do_grupo(std::string_view grupo);
  Resultado<std::uint64_t> epoca(std::string_view grupo) const;
  Resultado<std::vector<std::string>> identidades(std::string_view grupo) const;
  Resultado<Adicao> adicionar(std::string_view grupo, const std::vector<std::string>& pacotes);
  Resultado<Adicao> remover(std::string_view grupo, const std::vector<std::string>& dispositivos);
  Resultado<Nada> confirmar_adicao(std::string_view grupo);
  Resultado<Nada> descartar_adicao(std::string_view grupo);
  void esquecer_conversa(std::string_view grupo);
  Resultado<std::string> cifrar(std::string_view grupo, std::string_view texto);
  Resultado<Recebimento> receber(std::string_view grupo, std::string_view payload);
  Resultado<std::optional<std::string>> decifrar(std::string_view grupo, std::string_view payload);
  Resultado<std::string> codigo_de_verificacao(std::string_view grupo) const;

 private:
  Aparelho();
  std::unique_ptr<mls::Provedor> provedor_;
  std::unique_ptr<mls::Armazem> armazem_;
  std::unique_ptr<mls::Cliente> cliente_;
  std::string identidade_;
};

// Six groups of five digits from the members' signature public keys: the same
// on every member, different once the membership changes.
std::string codigo_de_verificacao(std::vector<Bytes> chaves_publicas, const mls::Provedor& provedor);

}  // namespace e2ee
