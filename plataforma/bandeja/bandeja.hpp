// A tray icon with a menu, shown by the desktop's status-notifier host.
#pragma once

#include "aplicacao/tipos.hpp"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace pirela::plataforma {

class Aplicacao;
class Bandeja;

struct ItemDoMenu {
  std::string id;
  std::string texto;
  bool ativo = true;
};

struct EventoDoMenu {
  std::string id;  // the chosen item's id
};

struct EventoDoIcone {
  enum class Tipo { clique, clique_duplo, entrou, moveu, saiu };
  enum class Botao { esquerdo, direito, meio };
  enum class Estado { solto, apertado };
  Tipo tipo = Tipo::clique;
  Botao botao = Botao::esquerdo;
  Estado estado = Estado::solto;
  std::string id;  // the tray icon's id
};

struct ConfiguracaoDaBandeja {
  std::string id;
  std::string dica;  // tooltip
  std::optional<Icone> icone;
  std::vector<ItemDoMenu> menu;
  // false: the menu opens on a right click only and a left click reaches ao_icone.
  bool menu_no_clique_esquerdo = false;
  std::function<void(Bandeja&, const EventoDoMenu&)> ao_menu;
  std::function<void(Bandeja&, const EventoDoIcone&)> ao_icone;
};

class Bandeja {
 public:
  struct Impl;
  // Fails only on an unusable configuration (empty id, an item without id);
  // with no status-notifier host running the icon shows once one appears.
  static Talvez<std::unique_ptr<Bandeja>> criar(ConfiguracaoDaBandeja configuracao,
                                                Aplicacao* aplicacao = nullptr);
  ~Bandeja();
  Bandeja(const Bandeja&) = delete;
  Bandeja& operator=(const Bandeja&) = delete;

  const std::string& id() const;
  Aplicacao* aplicacao() const;
  // The name the icon owns on the session bus (empty without a bus).
  std::string nome_no_barramento() const;

 private:
  explicit Bandeja(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace pirela::plataforma
