#include "cliente.hpp"

#include <algorithm>

namespace mls {

namespace {

Bytes prefixado(std::string_view prefixo, Vista v) {
  Bytes r = bytes_de(prefixo);
  r.insert(r.end(), v.begin(), v.end());
  return r;
}

class FalhaDeTipo : public FalhaMls {
 public:
  using FalhaMls::FalhaMls;
};
class FalhaDeGrupo : public FalhaMls {
 public:
  using FalhaMls::FalhaMls;
};

template <class F>
auto executar(F&& f) -> Resultado<decltype(f())> {
  try {
    return f();
  } catch (const FalhaDeTipo& e) {
    return Erro{TipoDeErro::tipo_inesperado, e.what()};
  } catch (const FalhaDeGrupo& e) {
    return Erro{TipoDeErro::grupo_desconhecido, e.what()};
  } catch (...) {
    return erro_da_falha();
  }
}

MensagemMls ler_mensagem(Vista v) { return decodificar<MensagemMls>(v); }

void escrever_chaves_do_pacote(Escritor& e, const ChavesDoPacote& c) {
  c.pacote.escrever(e);
  e.vetor(c.privada_de_inicio);
  e.vetor(c.privada_da_folha);
}
ChavesDoPacote ler_chaves_do_pacote(Leitor& l) {
  ChavesDoPacote c;
  c.pacote = PacoteDeChave::ler(l);
  c.privada_de_inicio = l.vetor();
  c.privada_da_folha = l.vetor();
  return c;
}

}  // namespace

Bytes chave_de_assinatura_no_armazem(Vista publica) { return prefixado("assinatura/", publica); }
Bytes chave_de_grupo_no_armazem(Vista id) { return prefixado("grupo/", id); }
Bytes chave_de_pacote_no_armazem(Vista ref) { return prefixado("pacote/", ref); }

std::optional<Bytes> Armazem::ler(Vista chave) const {
  auto it = entradas_.find(Bytes(chave.begin(), chave.end()));
  if (it == entradas_.end()) return std::nullopt;
  return it->second;
}

Resultado<Cliente> Cliente::novo(const Provedor& p, Armazem& a, Bytes identidade) {
  return executar([&] {
    exigir(!identidade.empty(), "identidade vazia");
    Suite s(p);
    auto par = s.par_de_assinatura();
    a.gravar(chave_de_assinatura_no_armazem(par.publica), par.privada);
    Credencial c;
    c.identidade = std::move(identidade);
    return Cliente(p, a, std::move(c), std::move(par));
  });
}

Resultado<Cliente> Cliente::carregar(const Provedor& p, Armazem& a, Bytes identidade, Bytes publica) {
  return executar([&] {
    exigir(!identidade.empty(), "identidade vazia");
    auto privada = a.ler(chave_de_assinatura_no_armazem(publica));
    exigir(privada.has_value(), "par de assinatura ausente do armazenamento");
    exigir(privada->size() == 32 && p.ed25519_publica(*privada) == publica, "par de assinatura inválido");
    Credencial c;
    c.identidade = std::move(identidade);
    return Cliente(p, a, std::move(c), ParDeChaves{*privada, publica});
  });
}

Grupo Cliente::carregar_grupo(Vista id) const {
  auto b = armazem_->ler(chave_de_grupo_no_armazem(id));
  if (!b) throw FalhaDeGrupo("grupo desconhecido");
  return decodificar_guardado(*b);
}

Grupo Cliente::decodificar_guardado(Vista b) const {
  auto g = decodificar_inteiro<Grupo>(b, Grupo::ler);
  conferir_guardado(suite_, g, assinatura_.publica);
  return g;
}

void Cliente::guardar_grupo(const Grupo& g) {
  Escritor e;
  g.escrever(e);
  auto chave = chave_de_grupo_no_armazem(g.contexto.id_do_grupo);
  fechar(chave);
  armazem_->gravar(std::move(chave), std::move(e).dados());
}

Cliente::GrupoAberto& Cliente::abrir(Vista id) {
  auto chave = chave_de_grupo_no_armazem(id);
  const auto& entradas = armazem_->entradas();
  const auto guardado = entradas.find(chave);
  auto aberto = std::find_if(abertos_.begin(), abertos_.end(), [&](const GrupoAberto& a) { return a.chave == chave; });
  if (guardado == entradas.end()) {
    if (aberto != abertos_.end()) abertos_.erase(aberto);
    throw FalhaDeGrupo("grupo desconhecido");
  }
  if (aberto != abertos_.end() && aberto->guardado == guardado->second) {
    std::rotate(aberto, aberto + 1, abertos_.end());
    return abertos_.back();
  }
  if (aberto != abertos_.end()) abertos_.erase(aberto);
  auto g = decodificar_guardado(guardado->second);
  if (abertos_.size() >= grupos_abertos) abertos_.erase(abertos_.begin());
  abertos_.push_back(GrupoAberto{std::move(chave), guardado->second, std::move(g)});
  return abertos_.back();
}

void Cliente::fechar(Vista chave) {
  std::erase_if(abertos_, [&](const GrupoAberto& a) { return std::equal(a.chave.begin(), a.chave.end(), chave.begin(), chave.end()); });
}

template <class F>
auto Cliente::no_grupo_aberto(Vista id, F&& f) {
  auto& a = abrir(id);
  const auto chave = a.chave;
  try {
    auto r = f(a.grupo);
    Escritor e;
    e.reservar(a.guardado.size() + 1024);
    a.grupo.escrever(e);
    a.guardado = std::move(e).dados();
    armazem_->gravar(a.chave, a.guardado);
    return r;
  } catch (...) {
    // A refused message may have moved the copy on: the stored state holds.
    fechar(chave);
    throw;
  }
}

Resultado<Bytes> Cliente::novo_pacote(std::uint64_t agora) {
  return executar([&] {
    auto p = criar_pacote(suite_, credencial_, assinatura_, agora);
    armazem_->gravar(chave_de_pacote_no_armazem(suite_.ref_de_pacote(p.pacote)), [&] {
      Escritor e;
      escrever_chaves_do_pacote(e, ChavesDoPacote{p.pacote, p.privada_de_inicio, p.privada_da_folha});
      return std::move(e).dados();
    }());
    return codificar(p.pacote);
  });
}

Resultado<Nada> Cliente::criar_grupo(Vista id, std::uint64_t agora) {
  return executar([&] {
    exigir(!tem_grupo(id), "grupo já existe");
    guardar_grupo(mls::criar_grupo(suite_, Bytes(id.begin(), id.end()), credencial_, assinatura_, agora));
    return Nada{};
  });
}

bool Cliente::tem_grupo(Vista id) const { return armazem_->ler(chave_de_grupo_no_armazem(id)).has_value(); }

void Cliente::esquecer(Vista id) {
  const auto chave = chave_de_grupo_no_armazem(id);
  fechar(chave);
  armazem_->apagar(chave);
}

static CommitPendente preparar_pendente(const Suite& s, Grupo& g, const std::vector<Proposta>& propostas,
                                        const ParDeChaves& assinatura, std::uint64_t agora) {
  // A new commit replaces one still pending; the ratchet step it used stays spent.
  auto criado = criar_commit(s, g, propostas, assinatura, agora);
  Escritor e;
  criado.seguinte.escrever(e);
  g.pendente_grupo = std::move(e).dados();
  g.pendente_commit = criado.mensagem;
  g.pendente_boas_vindas = criado.boas_vindas;
  return CommitPendente{criado.mensagem, criado.boas_vindas, g.contexto.epoca};
}

Resultado<CommitPendente> Cliente::adicionar(Vista id, const std::vector<Bytes>& pacotes, std::uint64_t agora) {
  return executar([&] {
    auto g = carregar_grupo(id);
    std::vector<Proposta> propostas;
    for (const auto& b : pacotes) {
      auto kp = decodificar<PacoteDeChave>(b);
      validar_pacote(suite_, kp, agora);
      propostas.push_back(Proposta{PropostaAdd{std::move(kp)}});
    }
    exigir(!propostas.empty(), "nenhum pacote de chave");
    auto r = preparar_pendente(suite_, g, propostas, assinatura_, agora);
    guardar_grupo(g);
    return r;
  });
}

Resultado<CommitPendente> Cliente::remover(Vista id, const std::vector<Bytes>& identidades, std::uint64_t agora) {
  return executar([&] {
    auto g = carregar_grupo(id);
    std::vector<Proposta> propostas;
    for (std::uint32_t i = 0; i < g.arvore.folhas(); ++i) {
      const auto* f = g.arvore.folha(i);
      if (!f || i == g.eu) continue;
      if (std::find(identidades.begin(), identidades.end(), f->credencial.identidade) != identidades.end())
        propostas.push_back(Proposta{PropostaRemove{i}});
    }
    if (propostas.empty()) throw FalhaDeTipo("nenhum membro com essas identidades");
    auto r = preparar_pendente(suite_, g, propostas, assinatura_, agora);
    guardar_grupo(g);
    return r;
  });
}

Resultado<Nada> Cliente::confirmar(Vista id) {
  return executar([&] {
    auto novo = aplicar_pendente(carregar_grupo(id));
    conferir_guardado(suite_, novo, assinatura_.publica);
    guardar_grupo(novo);
    return Nada{};
  });
}

Resultado<Nada> Cliente::descartar(Vista id) {
  return executar([&] {
    auto g = carregar_grupo(id);
    g.pendente_grupo.clear();
    g.pendente_commit.clear();
    g.pendente_boas_vindas.clear();
    guardar_grupo(g);
    return Nada{};
  });
}

Resultado<Bytes> Cliente::entrar(Vista boas_vindas) {
  return executar([&] {
    auto m = ler_mensagem(boas_vindas);
    const auto* b = std::get_if<BoasVindas>(&m.corpo);
    if (!b) throw FalhaDeTipo("o pacote não é uma mensagem de boas-vindas");
    std::optional<ChavesDoPacote> chaves;
    Bytes chave_do_pacote;
    for (const auto& x : b->segredos) {
      auto guardado = armazem_->ler(chave_de_pacote_no_armazem(x.novo_membro));
      if (!guardado) continue;
      chaves = decodificar_inteiro<ChavesDoPacote>(*guardado, ler_chaves_do_pacote);
      chave_do_pacote = chave_de_pacote_no_armazem(x.novo_membro);
      break;
    }
    exigir(chaves.has_value(), "boas-vindas não são para nenhum pacote deste membro");
    auto g = entrar_por_boas_vindas(suite_, *b, *chaves);
    exigir(g.arvore.folha(g.eu)->chave_de_assinatura == assinatura_.publica, "pacote de chave de outro par");
    exigir(!tem_grupo(g.contexto.id_do_grupo), "grupo já existe");
    guardar_grupo(g);
    armazem_->apagar(chave_do_pacote);
    return g.contexto.id_do_grupo;
  });
}

Resultado<Cliente::Externa> Cliente::entrar_por_fora(Vista info, std::uint64_t agora) {
  return executar([&] {
    auto m = ler_mensagem(info);
    const auto* gi = std::get_if<InfoDoGrupo>(&m.corpo);
    if (!gi) throw FalhaDeTipo("o pacote não é uma informação de grupo");
    auto r = mls::entrar_por_fora(suite_, *gi, credencial_, assinatura_, agora);
    exigir(!tem_grupo(r.grupo.contexto.id_do_grupo), "grupo já existe");
    guardar_grupo(r.grupo);
    return Externa{r.grupo.contexto.id_do_grupo, r.mensagem};
  });
}

Resultado<Bytes> Cliente::info_do_grupo(Vista id) {
  return executar([&] {
    auto g = carregar_grupo(id);
    return codificar(MensagemMls{versao_mls10, mls::info_do_grupo(suite_, g, assinatura_)});
  });
}

Resultado<std::uint64_t> Cliente::epoca(Vista id) const {
  return executar([&] { return carregar_grupo(id).contexto.epoca; });
}

Resultado<std::vector<Membro>> Cliente::membros(Vista id) const {
  return executar([&] {
    auto g = carregar_grupo(id);
    std::vector<Membro> r;
    for (std::uint32_t i = 0; i < g.arvore.folhas(); ++i)
      if (const auto* f = g.arvore.folha(i)) r.push_back(Membro{i, f->credencial.identidade, f->chave_de_assinatura});
    return r;
  });
}

Resultado<Bytes> Cliente::cifrar(Vista id, Vista dados) {
  return executar([&] {
    return no_grupo_aberto(id, [&](Grupo& g) { return cifrar_aplicacao(suite_, g, dados, assinatura_); });
  });
}

Resultado<Recebido> Cliente::receber(Vista id, Vista mensagem, std::uint64_t agora) {
  return executar([&] {
    auto m = ler_mensagem(mensagem);
    if (m.formato() != FormatoDeFio::public_message && m.formato() != FormatoDeFio::private_message)
      throw FalhaDeTipo("o pacote não é uma mensagem de grupo");
    return no_grupo_aberto(id, [&](Grupo& g) {
      auto p = processar(suite_, g, m, agora);
      Recebido r;
      r.tipo = p.tipo;
      r.dados = std::move(p.dados);
      r.removido = p.removido;
      r.remetente = std::move(p.remetente);
      for (auto i : p.removido ? std::vector<std::uint32_t>{} : p.adicionadas)
        if (const auto* f = g.arvore.folha(i)) r.entraram.push_back(f->credencial.identidade);
      return r;
    });
  });
}

}  // namespace mls
