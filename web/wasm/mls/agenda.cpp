#include "agenda.hpp"

#include "arvore.hpp"

namespace mls {

Bytes segredo_de_entrada(const Suite& s, Vista inicio, Vista commit, const ContextoDoGrupo& ctx) {
  return s.expandir_com_rotulo(s.extrair(inicio, commit), "joiner", codificar(ctx), Suite::nh);
}

static Bytes segredo_de_membro(const Suite& s, Vista entrada, Vista psk) { return s.extrair(entrada, psk); }

Bytes segredo_de_boas_vindas(const Suite& s, Vista entrada, Vista psk) {
  return s.derivar_segredo(segredo_de_membro(s, entrada, psk), "welcome");
}

SegredosDaEpoca agendar(const Suite& s, Vista entrada, Vista psk, const ContextoDoGrupo& ctx) {
  SegredosDaEpoca r;
  r.entrada.assign(entrada.begin(), entrada.end());
  auto membro = segredo_de_membro(s, entrada, psk);
  r.boas_vindas = s.derivar_segredo(membro, "welcome");
  r.epoca = s.expandir_com_rotulo(membro, "epoch", codificar(ctx), Suite::nh);
  r.remetente = s.derivar_segredo(r.epoca, "sender data");
  r.cifra = s.derivar_segredo(r.epoca, "encryption");
  r.exportador = s.derivar_segredo(r.epoca, "exporter");
  r.externo = s.derivar_segredo(r.epoca, "external");
  r.confirmacao = s.derivar_segredo(r.epoca, "confirm");
  r.membro = s.derivar_segredo(r.epoca, "membership");
  r.retomada = s.derivar_segredo(r.epoca, "resumption");
  r.autenticador = s.derivar_segredo(r.epoca, "authentication");
  r.inicio = s.derivar_segredo(r.epoca, "init");
  return r;
}

Bytes segredo_de_psk(const Suite& s, const std::vector<std::pair<IdDePsk, Bytes>>& psks) {
  Bytes segredo(Suite::nh, 0);
  const Bytes zeros(Suite::nh, 0);
  for (std::size_t i = 0; i < psks.size(); ++i) {
    auto extraido = s.extrair(zeros, psks[i].second);
    Escritor rotulo;
    psks[i].first.escrever(rotulo);
    rotulo.u16(static_cast<std::uint16_t>(i));
    rotulo.u16(static_cast<std::uint16_t>(psks.size()));
    auto entrada = s.expandir_com_rotulo(extraido, "derived psk", rotulo.dados(), Suite::nh);
    segredo = s.extrair(entrada, segredo);
  }
  return segredo;
}

Bytes exportar_segredo(const Suite& s, Vista exportador, Vista rotulo, Vista contexto, std::size_t n) {
  // The label is opaque bytes here, so derive by hand rather than through a text label.
  Escritor e;
  e.u16(static_cast<std::uint16_t>(Suite::nh));
  auto r = bytes_de("MLS 1.0 ");
  r.insert(r.end(), rotulo.begin(), rotulo.end());
  e.vetor(r);
  e.vetor({});
  auto derivado = s.provedor().hkdf_expandir(exportador, e.dados(), Suite::nh);
  return s.expandir_com_rotulo(derivado, "exported", s.hash(contexto), n);
}

Bytes hash_confirmado(const Suite& s, Vista interino, const ConteudoAutenticado& c) {
  Escritor e;
  e.cru(interino);
  e.u16(static_cast<std::uint16_t>(c.formato));
  c.conteudo.escrever(e);
  e.vetor(c.autenticacao.assinatura);
  return s.hash(e.dados());
}

Bytes hash_interino(const Suite& s, Vista confirmado, Vista etiqueta) {
  Escritor e;
  e.cru(confirmado);
  e.vetor(etiqueta);
  return s.hash(e.dados());
}

ChaveENonce Catraca::derivar(const Suite& s) const {
  exigir(!segredo_.empty(), "catraca esgotada");
  return ChaveENonce{s.derivar_segredo_da_arvore(segredo_, "key", geracao_, Suite::nk),
                     s.derivar_segredo_da_arvore(segredo_, "nonce", geracao_, Suite::nn), geracao_};
}

void Catraca::avancar(const Suite& s) {
  exigir(geracao_ < 0xffffffffu, "catraca esgotada");
  segredo_ = s.derivar_segredo_da_arvore(segredo_, "secret", geracao_, Suite::nh);
  ++geracao_;
}

ChaveENonce Catraca::proxima(const Suite& s) {
  auto r = derivar(s);
  avancar(s);
  return r;
}

ChaveENonce Catraca::para(const Suite& s, std::uint32_t geracao, std::uint32_t tolerancia, std::uint32_t distancia) {
  if (geracao < geracao_) {
    auto it = guardadas_.find(geracao);
    exigir(it != guardadas_.end(), "geração já usada ou antiga demais");
    auto r = it->second;
    guardadas_.erase(it);
    return r;
  }
  exigir(geracao - geracao_ <= distancia, "geração adiante demais");
  while (geracao_ < geracao) {
    guardadas_[geracao_] = derivar(s);
    avancar(s);
  }
  auto r = derivar(s);
  avancar(s);
  // Only the last few skipped generations stay decryptable.
  while (!guardadas_.empty() && static_cast<std::uint64_t>(guardadas_.begin()->first) + tolerancia + 1 < geracao_) guardadas_.erase(guardadas_.begin());
  return r;
}

void Catraca::escrever(Escritor& e) const {
  e.vetor(segredo_);
  e.u32(geracao_);
  e.lista([&](Escritor& d) {
    for (const auto& [g, k] : guardadas_) {
      d.u32(g);
      d.vetor(k.chave);
      d.vetor(k.nonce);
    }
  });
}

Catraca Catraca::ler(Leitor& l) {
  Catraca c;
  c.segredo_ = l.vetor();
  c.geracao_ = l.u32();
  l.lista([&](Leitor& d) {
    auto g = d.u32();
    auto chave = d.vetor();
    auto nonce = d.vetor();
    c.guardadas_[g] = ChaveENonce{std::move(chave), std::move(nonce), g};
  });
  return c;
}

ArvoreDeSegredos::ArvoreDeSegredos(Bytes segredo, std::uint32_t folhas) : folhas_(folhas) {
  nos_[indices::raiz(folhas)] = std::move(segredo);
}

void ArvoreDeSegredos::descer(const Suite& s, std::uint32_t folha) {
  auto caminho = indices::caminho_direto(2 * folha, folhas_);
  std::vector<std::uint32_t> de_cima(caminho.rbegin(), caminho.rend());
  de_cima.push_back(2 * folha);
  // Find the lowest node on the path whose secret is still held, then walk down from it.
  std::size_t i = 0;
  while (i < de_cima.size() && !nos_.count(de_cima[i])) ++i;
  exigir(i < de_cima.size(), "segredo da folha já consumido");
  for (; i + 1 < de_cima.size(); ++i) {
    auto x = de_cima[i];
    auto segredo = nos_[x];
    nos_[indices::esquerda(x)] = s.expandir_com_rotulo(segredo, "tree", bytes_de("left"), Suite::nh);
    nos_[indices::direita(x)] = s.expandir_com_rotulo(segredo, "tree", bytes_de("right"), Suite::nh);
    nos_.erase(x);
  }
}

Catraca& ArvoreDeSegredos::catraca(const Suite& s, std::uint32_t folha, TipoDeCatraca tipo) {
  exigir(folha < folhas_, "remetente fora da árvore");
  auto it = catracas_.find(folha);
  if (it == catracas_.end()) {
    descer(s, folha);
    auto segredo = nos_.at(2 * folha);
    nos_.erase(2 * folha);
    Catraca h(s.expandir_com_rotulo(segredo, "handshake", {}, Suite::nh));
    Catraca a(s.expandir_com_rotulo(segredo, "application", {}, Suite::nh));
    it = catracas_.emplace(folha, std::make_pair(std::move(h), std::move(a))).first;
  }
  return tipo == TipoDeCatraca::handshake ? it->second.first : it->second.second;
}

void ArvoreDeSegredos::escrever(Escritor& e) const {
  e.u32(folhas_);
  e.lista([&](Escritor& d) {
    for (const auto& [x, segredo] : nos_) {
      d.u32(x);
      d.vetor(segredo);
    }
  });
  e.lista([&](Escritor& d) {
    for (const auto& [f, par] : catracas_) {
      d.u32(f);
      par.first.escrever(d);
      par.second.escrever(d);
    }
  });
}

ArvoreDeSegredos ArvoreDeSegredos::ler(Leitor& l) {
  ArvoreDeSegredos a;
  a.folhas_ = l.u32();
  exigir_formato(a.folhas_ > 0 && a.folhas_ <= (1u << 30) && (a.folhas_ & (a.folhas_ - 1)) == 0,
                 "árvore de segredos com tamanho inválido");
  l.lista([&](Leitor& d) {
    auto x = d.u32();
    a.nos_[x] = d.vetor();
  });
  l.lista([&](Leitor& d) {
    auto f = d.u32();
    auto h = Catraca::ler(d);
    auto ap = Catraca::ler(d);
    a.catracas_.emplace(f, std::make_pair(std::move(h), std::move(ap)));
  });
  return a;
}

ChaveENonce chave_dos_dados_do_remetente(const Suite& s, Vista segredo, Vista cifrado) {
  auto amostra = cifrado.subspan(0, std::min(cifrado.size(), Suite::nh));
  return ChaveENonce{s.expandir_com_rotulo(segredo, "key", amostra, Suite::nk),
                     s.expandir_com_rotulo(segredo, "nonce", amostra, Suite::nn), 0};
}

}  // namespace mls
