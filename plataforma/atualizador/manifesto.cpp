#include "atualizador/manifesto.hpp"

#include "comum/json_de_fora.hpp"

#include <nlohmann/json.hpp>

namespace pirela::atualizacao {

bool endereco_seguro(std::string_view endereco) {
  constexpr std::string_view kEsquema = "https://";
  if (endereco.size() <= kEsquema.size()) return false;
  for (std::size_t i = 0; i < kEsquema.size(); ++i) {
    char c = endereco[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != kEsquema[i]) return false;
  }
  return true;
}

namespace {

SaidaDoAtualizador<std::optional<Atualizacao>> ler(std::string_view corpo, const VersaoSemantica& em_execucao,
                                                   const std::vector<std::string>& chaves) {
  if (!json_de_fora::cabe(corpo)) return Falha::manifesto_invalido;
  // Not allowing exceptions: an unreadable document is a discarded value.
  auto m = nlohmann::json::parse(corpo.begin(), corpo.end(), nullptr, false);
  if (m.is_discarded() || !m.is_object()) return Falha::manifesto_invalido;

  auto versao = m.find("version");
  if (versao == m.end() || !versao->is_string()) return Falha::manifesto_invalido;
  auto anunciada = ler_versao(versao->get_ref<const std::string&>());
  if (!anunciada) return Falha::manifesto_invalido;
  if (comparar(*anunciada, em_execucao) != std::strong_ordering::greater) return std::optional<Atualizacao>{};

  Atualizacao a;
  a.versao = versao->get<std::string>();
  if (auto notas = m.find("notes"); notas != m.end() && !notas->is_null()) {
    if (!notas->is_string()) return Falha::manifesto_invalido;
    a.notas = notas->get<std::string>();
  }

  const nlohmann::json* entrada = &m;
  if (auto plataformas = m.find("platforms"); plataformas != m.end()) {
    if (!plataformas->is_object()) return Falha::manifesto_invalido;
    entrada = nullptr;
    for (const auto& chave : chaves) {
      if (auto e = plataformas->find(chave); e != plataformas->end()) {
        entrada = &*e;
        break;
      }
    }
    if (!entrada || !entrada->is_object()) return Falha::manifesto_invalido;
  }
  auto url = entrada->find("url");
  auto assinatura = entrada->find("signature");
  if (url == entrada->end() || !url->is_string() || assinatura == entrada->end() || !assinatura->is_string())
    return Falha::manifesto_invalido;
  a.url = url->get<std::string>();
  a.assinatura = assinatura->get<std::string>();
  // A package that would come over plain http could never be installed.
  if (!endereco_seguro(a.url)) return Falha::endereco_inseguro;
  return std::optional<Atualizacao>(std::move(a));
}

}  // namespace

SaidaDoAtualizador<std::optional<Atualizacao>> ler_manifesto(std::string_view corpo, const VersaoSemantica& em_execucao,
                                                             const std::vector<std::string>& chaves) {
  try {
    return ler(corpo, em_execucao, chaves);
  } catch (const std::exception&) {  // allocation failures of the JSON reader
    return Falha::manifesto_invalido;
  }
}

}  // namespace pirela::atualizacao
