// Native notifications with a title and a body, the desktop's defaults for
// everything else.
#pragma once

#include "aplicacao/aplicacao.hpp"

#include <string>
#include <string_view>

namespace pirela::plataforma {

class Notificacoes : public Servico {
 public:
  // nome_do_app: how the desktop names the sender.
  explicit Notificacoes(std::string nome_do_app);

  std::string_view nome() const override { return "notificacoes"; }
  // Gives every page the service's stand-in for the web Notification object.
  InicioDoServico iniciar(Aplicacao& app) override;

  // The page's Notification: it reports "granted" without asking, and both
  // creating a notification and asking for permission go to this service's
  // own commands, which the page is not allowed to call. The page shows
  // native notifications through its bridge command instead.
  static const std::string& script_da_pagina();

  // Hands the notification to the desktop without waiting; a failure to show
  // it is dropped.
  void mostrar(const std::string& titulo, const std::string& corpo) const;

 private:
  std::string nome_do_app_;
};

}  // namespace pirela::plataforma
