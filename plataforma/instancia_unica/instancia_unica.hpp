// One running instance per user: a second launch hands its command line and
// working folder to the first and ends with code 0 before any window exists.
#pragma once

#include "aplicacao/aplicacao.hpp"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace pirela::plataforma {

// What a launch found out about itself.
enum class Papel {
  primeira,  // no other instance: this one keeps the guard and hears later launches
  segunda,   // another instance runs and has been told
  sem_guarda // the guard could not be set up: this one runs unguarded
};

using AoChegarOutraInstancia = std::function<void(std::vector<std::string> argumentos, std::string pasta)>;

// The guard of one identifier; held for the life of the first instance.
class GuardaDeInstancia {
 public:
  struct Impl;
  ~GuardaDeInstancia();
  GuardaDeInstancia(GuardaDeInstancia&&) noexcept;
  GuardaDeInstancia& operator=(GuardaDeInstancia&&) noexcept;

  // The first instance hears later launches through `ao_chegar`, on the main
  // loop's thread; a later launch hands over `argumentos` and `pasta` and
  // learns that it is the second.
  static GuardaDeInstancia reivindicar(std::string_view identificador, const std::vector<std::string>& argumentos,
                                       const std::string& pasta, AoChegarOutraInstancia ao_chegar);
  Papel papel() const;

 private:
  explicit GuardaDeInstancia(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

// The service form, registered first: the second launch ends the build with code 0.
class InstanciaUnica : public Servico {
 public:
  using AoAbrirOutra =
      std::function<void(Aplicacao&, const std::vector<std::string>& argumentos, const std::string& pasta)>;
  explicit InstanciaUnica(AoAbrirOutra ao_abrir_outra);
  ~InstanciaUnica() override;

  std::string_view nome() const override { return "instancia_unica"; }
  InicioDoServico iniciar(Aplicacao& app) override;
  void encerrar(Aplicacao& app) override;

 private:
  AoAbrirOutra ao_abrir_outra_;
  std::unique_ptr<GuardaDeInstancia> guarda_;
};

}  // namespace pirela::plataforma
