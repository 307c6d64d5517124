// The one build-time value the shell builds the application from: identity,
// version, configuration, default window icon, embedded files, capability tables.
#pragma once

#include "aplicacao/aplicacao.hpp"
#include "armazem/armazem.hpp"
#include "comum/resultado.hpp"
#include "context/capacidades.hpp"
#include "context/politica.hpp"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pirela::contexto {

inline constexpr std::string_view NOME_DO_PRODUTO = "Pirela";
inline constexpr std::string_view VERSAO = "0.3.4";

struct VersaoSemantica {
  std::uint64_t maior = 0;
  std::uint64_t menor = 0;
  std::uint64_t correcao = 0;
  std::string pre_lancamento;  // after "-", empty when none
  std::string metadados;       // after "+", empty when none
  friend bool operator==(const VersaoSemantica&, const VersaoSemantica&) = default;
};

// Strict "MAJOR.MINOR.PATCH[-pre][+build]"; nothing when the text is not one.
std::optional<VersaoSemantica> analisar_versao(std::string_view texto);

struct Configuracao {
  std::string nome_do_produto;
  std::string versao;
  std::string identificador;
  PoliticaDeConteudo politica;
  std::vector<std::string> capacidades;
  std::string pasta_da_web;
  std::vector<std::string> icones_do_instalador;
  Json servicos;  // {"updater": …}
};

struct Pacote {
  std::string nome;
  VersaoSemantica versao;
  std::string autores;
  std::string descricao;
  std::string nome_curto;
};

struct TabelasDeAcesso {
  const capacidades::Manifesto* manifesto_do_app = nullptr;
  std::span<const std::string_view> manifestos_sem_concessao;
  std::span<const capacidades::EntradaResolvida> tabela_resolvida;
};

struct ContextoDoApp {
  Configuracao configuracao;
  Pacote pacote;
  std::optional<plataforma::Icone> icone_padrao;
  std::unique_ptr<const armazem::ArquivosEmbutidos> arquivos;
  TabelasDeAcesso tabelas_de_acesso;
};

// Built once per process on the configuration thread, from literals and the
// store of embedded files. A Falha only when a literal does not parse.
plataforma::Talvez<ContextoDoApp> montar_contexto(armazem::ArquivosEmbutidos arquivos);

// The default window icon: the 32-pixel image of the program's own icon,
// embedded at build time; nothing when it does not decode.
std::optional<plataforma::Icone> icone_padrao();
// Decodes a PNG into RGBA; nothing when the bytes are not a PNG image.
std::optional<plataforma::Icone> decodificar_png(std::span<const std::uint8_t> png);

// What the shell takes from the context: identity, icon, service settings and
// the serving of the private origin from the embedded files.
plataforma::ConfiguracaoDoApp configuracao_da_plataforma(std::shared_ptr<const ContextoDoApp> contexto);

}  // namespace pirela::contexto
