// The update service's steps every platform shares: the settings, the check
// and the order of download, verification and install. The backend
// (backend.hpp) does the platform's part.
#include "atualizador/atualizador.hpp"
#include "atualizador/backend.hpp"
#include "atualizador/manifesto.hpp"
#include "atualizador/minisign.hpp"
#include "atualizador/versao.hpp"

#include <cstdio>
#include <cstdlib>

namespace pirela::atualizacao {

const char* texto(Falha falha) {
  switch (falha) {
    case Falha::endereco_ausente: return "No updater endpoint is configured.";
    case Falha::endereco_inseguro: return "The configured updater endpoint must use a secure protocol like `https`.";
    case Falha::programa_desconhecido: return "The running program cannot be identified.";
    case Falha::sem_rede: return "The update server could not be reached.";
    case Falha::status: return "The update server answered with a failure.";
    case Falha::manifesto_invalido: return "The update manifest cannot be read.";
    case Falha::chave_invalida: return "The update public key cannot be read.";
    case Falha::assinatura_invalida: return "The package's signature does not verify.";
    case Falha::instalador_desconhecido: return "The package is no installer of this platform.";
    case Falha::nao_gravou: return "The installer cannot be written out.";
    case Falha::nao_iniciou: return "The installer cannot be started.";
  }
  return "";
}

AjustesDoAtualizador ajustes_de_compilacao() {
  AjustesDoAtualizador a;
  a.enderecos = {PIRELA_ATUALIZADOR_ENDERECO};
  a.chave_publica = PIRELA_ATUALIZADOR_CHAVE;
  a.modo_de_instalacao = "passive";
  a.versao_em_execucao = PIRELA_ATUALIZADOR_VERSAO;
  a.ca_extra = PIRELA_ATUALIZADOR_CA_EXTRA;
  return a;
}

ServicoDeAtualizacao::ServicoDeAtualizacao(AjustesDoAtualizador ajustes)
    : ajustes_(std::make_shared<const AjustesDoAtualizador>(std::move(ajustes))) {}

ServicoDeAtualizacao::~ServicoDeAtualizacao() = default;

SaidaDoAtualizador<Verificador> ServicoDeAtualizacao::fazer_verificador() const {
  if (ajustes_->enderecos.empty() || ajustes_->enderecos.front().empty()) return Falha::endereco_ausente;
  if (!endereco_seguro(ajustes_->enderecos.front())) return Falha::endereco_inseguro;
  if (!backend::programa_conhecido()) return Falha::programa_desconhecido;
  if (!ler_versao(ajustes_->versao_em_execucao)) return Falha::programa_desconhecido;
  return Verificador(ajustes_);
}

SaidaDoAtualizador<std::optional<Atualizacao>> Verificador::verificar() const {
  auto em_execucao = ler_versao(ajustes_->versao_em_execucao);
  if (!em_execucao) return Falha::programa_desconhecido;
  auto r = backend::obter(*ajustes_, ajustes_->enderecos.front(), "Accept: application/json", nullptr);
  if (!r.ok()) return r.falha();
  if (r.valor().status == 204) return std::optional<Atualizacao>{};  // nothing published
  if (r.valor().status < 200 || r.valor().status > 299) return Falha::status;
  return ler_manifesto(r.valor().corpo, *em_execucao, backend::chaves_da_plataforma());
}

std::optional<Falha> ServicoDeAtualizacao::baixar_e_instalar(const Atualizacao& atualizacao, const Progresso& progresso,
                                                             const Fim& fim) const {
  if (!endereco_seguro(atualizacao.url)) return Falha::endereco_inseguro;
  auto r = backend::obter(*ajustes_, atualizacao.url, "Accept: application/octet-stream", &progresso);
  if (!r.ok()) return r.falha();
  if (r.valor().status < 200 || r.valor().status > 299) return Falha::status;
  if (fim) fim();
  const std::string& pacote = r.valor().corpo;
  if (auto f = verificar_assinatura(pacote, atualizacao.assinatura, ajustes_->chave_publica)) return f;
  auto instalador = backend::gravar_instalador(pacote);
  if (!instalador.ok()) return instalador.falha();
  if (ajustes_->limpar_antes_de_sair) ajustes_->limpar_antes_de_sair();
  if (!backend::iniciar(instalador.valor(), *ajustes_)) {
    backend::apagar(instalador.valor());
    return Falha::nao_iniciou;
  }
  if (ajustes_->encerrar) {
    ajustes_->encerrar();
    return std::nullopt;
  }
  std::fflush(nullptr);
  std::_Exit(0);
}

}  // namespace pirela::atualizacao
