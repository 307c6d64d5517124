#include "arvore.hpp"

#include <algorithm>
#include <bit>

namespace mls {

namespace indices {
std::uint32_t nivel(std::uint32_t x) {
  if ((x & 1) == 0) return 0;
  std::uint32_t k = 0;
  while (((x >> k) & 1) == 1) ++k;
  return k;
}
std::uint32_t largura(std::uint32_t folhas) { return folhas == 0 ? 0 : 2 * (folhas - 1) + 1; }
std::uint32_t raiz(std::uint32_t folhas) {
  auto w = largura(folhas);
  return (1u << (std::bit_width(w) - 1)) - 1;
}
std::uint32_t esquerda(std::uint32_t x) {
  auto k = nivel(x);
  exigir(k > 0, "folha não tem filhos");
  return x ^ (1u << (k - 1));
}
std::uint32_t direita(std::uint32_t x) {
  auto k = nivel(x);
  exigir(k > 0, "folha não tem filhos");
  return x ^ (3u << (k - 1));
}
std::uint32_t pai(std::uint32_t x, std::uint32_t folhas) {
  exigir(x != raiz(folhas), "a raiz não tem pai");
  auto k = nivel(x);
  auto b = (x >> (k + 1)) & 1;
  return (x | (1u << k)) ^ (b << (k + 1));
}
std::uint32_t irmao(std::uint32_t x, std::uint32_t folhas) {
  auto p = pai(x, folhas);
  return x < p ? direita(p) : esquerda(p);
}
std::vector<std::uint32_t> caminho_direto(std::uint32_t x, std::uint32_t folhas) {
  exigir(folhas > 0 && folhas <= (1u << 30) && x < largura(folhas), "nó fora da árvore");
  std::vector<std::uint32_t> r;
  auto topo = raiz(folhas);
  while (x != topo) {
    exigir(nivel(x) < nivel(topo), "nó fora da árvore");
    x = pai(x, folhas);
    r.push_back(x);
  }
  return r;
}
bool descende(std::uint32_t x, std::uint32_t a) {
  auto k = nivel(a);
  auto inicio = a - ((1u << k) - 1), fim = a + ((1u << k) - 1);
  return x >= inicio && x <= fim;
}
}  // namespace indices

Arvore Arvore::de_codificada(const ArvoreCodificada& a) {
  exigir(!a.empty() && a.size() % 2 == 1, "árvore com número de nós inválido");
  exigir(a.back().has_value(), "árvore termina em nó vazio");
  exigir(a.size() <= (1u << 31), "árvore grande demais");
  std::uint32_t folhas = static_cast<std::uint32_t>((a.size() + 1) / 2);
  std::uint32_t cheias = std::bit_ceil(folhas);
  Arvore r;
  r.nos_.assign(indices::largura(cheias), std::nullopt);
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i]) exigir(a[i]->folha() == (i % 2 == 0), "tipo de nó fora do lugar");
    r.nos_[i] = a[i];
  }
  return r;
}

ArvoreCodificada Arvore::codificada() const {
  ArvoreCodificada r(nos_.begin(), nos_.end());
  while (!r.empty() && !r.back()) r.pop_back();
  return r;
}

std::span<const NoOpcional> Arvore::nos_codificados() const {
  std::size_t n = nos_.size();
  while (n > 0 && !nos_[n - 1]) --n;
  return {nos_.data(), n};
}

const FolhaDoNo* Arvore::folha(std::uint32_t i) const {
  if (2 * static_cast<std::uint64_t>(i) >= nos_.size() || !nos_[2 * i]) return nullptr;
  return &std::get<FolhaDoNo>(nos_[2 * i]->valor);
}
FolhaDoNo* Arvore::folha(std::uint32_t i) {
  if (2 * static_cast<std::uint64_t>(i) >= nos_.size() || !nos_[2 * i]) return nullptr;
  return &std::get<FolhaDoNo>(nos_[2 * i]->valor);
}
const NoPai* Arvore::no_pai(std::uint32_t x) const {
  if (x >= nos_.size() || !nos_[x] || nos_[x]->folha()) return nullptr;
  return &std::get<NoPai>(nos_[x]->valor);
}
NoPai* Arvore::no_pai(std::uint32_t x) {
  if (x >= nos_.size() || !nos_[x] || nos_[x]->folha()) return nullptr;
  return &std::get<NoPai>(nos_[x]->valor);
}

std::vector<std::uint32_t> Arvore::resolucao(std::uint32_t x, const std::set<std::uint32_t>& sem) const {
  if (x % 2 == 0) {
    if (vazio(x) || sem.count(x / 2)) return {};
    return {x};
  }
  if (vazio(x)) {
    auto r = resolucao(indices::esquerda(x), sem);
    auto d = resolucao(indices::direita(x), sem);
    r.insert(r.end(), d.begin(), d.end());
    return r;
  }
  std::vector<std::uint32_t> r{x};
  for (auto f : no_pai(x)->folhas_nao_mescladas)
    if (!sem.count(f)) r.push_back(2 * f);
  return r;
}

std::vector<std::uint32_t> Arvore::caminho_filtrado(std::uint32_t f) const {
  std::vector<std::uint32_t> r;
  auto n = folhas();
  std::uint32_t filho = 2 * f;
  for (auto p : indices::caminho_direto(2 * f, n)) {
    auto copath = indices::irmao(filho, n);
    if (!resolucao(copath).empty()) r.push_back(p);
    filho = p;
  }
  return r;
}

Bytes Arvore::hash_do_no(const Suite& s, std::uint32_t x, const std::set<std::uint32_t>& sem) const {
  Escritor e;
  if (x % 2 == 0) {
    e.u8(1);
    e.u32(x / 2);
    bool presente = !vazio(x) && !sem.count(x / 2);
    e.u8(presente ? 1 : 0);
    if (presente) std::get<FolhaDoNo>(nos_[x]->valor).escrever(e);
  } else {
    e.u8(2);
    e.u8(vazio(x) ? 0 : 1);
    if (!vazio(x)) {
      NoPai p = *no_pai(x);
      std::erase_if(p.folhas_nao_mescladas, [&](std::uint32_t f) { return sem.count(f) > 0; });
      p.escrever(e);
    }
    e.vetor(hash_do_no(s, indices::esquerda(x), sem));
    e.vetor(hash_do_no(s, indices::direita(x), sem));
  }
  return s.hash(e.dados());
}

Bytes Arvore::hash(const Suite& s) const { return hash_do_no(s, indices::raiz(folhas())); }

std::vector<Bytes> Arvore::hashes_de_todos(const Suite& s) const {
  std::vector<Bytes> r(nos_.size());
  for (std::uint32_t nivel = 0; (1u << nivel) <= nos_.size(); ++nivel) {
    for (std::uint32_t x = (1u << nivel) - 1; x < nos_.size(); x += (1u << (nivel + 1))) {
      Escritor e;
      if (nivel == 0) {
        e.u8(1);
        e.u32(x / 2);
        e.u8(vazio(x) ? 0 : 1);
        if (!vazio(x)) std::get<FolhaDoNo>(nos_[x]->valor).escrever(e);
      } else {
        e.u8(2);
        e.u8(vazio(x) ? 0 : 1);
        if (!vazio(x)) no_pai(x)->escrever(e);
        e.vetor(r[indices::esquerda(x)]);
        e.vetor(r[indices::direita(x)]);
      }
      r[x] = s.hash(e.dados());
    }
  }
  return r;
}

Bytes Arvore::hash_de_pai(const Suite& s, std::uint32_t p, std::uint32_t filho) const {
  const NoPai* no = no_pai(p);
  exigir(no != nullptr, "hash de pai de um nó vazio");
  auto irmao = filho == indices::esquerda(p) ? indices::direita(p) : indices::esquerda(p);
  std::set<std::uint32_t> sem(no->folhas_nao_mescladas.begin(), no->folhas_nao_mescladas.end());
  Escritor e;
  e.vetor(no->chave_de_cifra);
  e.vetor(no->hash_do_pai);
  e.vetor(hash_do_no(s, irmao, sem));
  return s.hash(e.dados());
}

static const Bytes* hash_de_pai_guardado(const Arvore& a, std::uint32_t x) {
  if (x % 2 == 0) {
    auto* f = a.folha(x / 2);
    if (!f || f->origem != OrigemDaFolha::commit) return nullptr;
    return &f->hash_do_pai;
  }
  auto* p = a.no_pai(x);
  return p ? &p->hash_do_pai : nullptr;
}

bool Arvore::hashes_de_pai_validos(const Suite& s) const {
  // Subtree hashes are shared by every check; only parents with unmerged leaves need their own.
  auto hashes = hashes_de_todos(s);
  for (std::uint32_t p = 1; p < tamanho(); p += 2) {
    const NoPai* no = no_pai(p);
    if (!no) continue;
    bool valido = false;
    for (auto filho : {indices::esquerda(p), indices::direita(p)}) {
      Bytes esperado;
      if (no->folhas_nao_mescladas.empty()) {
        auto irmao = filho == indices::esquerda(p) ? indices::direita(p) : indices::esquerda(p);
        Escritor e;
        e.vetor(no->chave_de_cifra);
        e.vetor(no->hash_do_pai);
        e.vetor(hashes[irmao]);
        esperado = s.hash(e.dados());
      } else {
        esperado = hash_de_pai(s, p, filho);
      }
      auto res = resolucao(filho);
      std::vector<std::uint32_t> nao_mescladas_abaixo;
      for (auto f : no->folhas_nao_mescladas)
        if (indices::descende(2 * f, filho)) nao_mescladas_abaixo.push_back(2 * f);
      std::sort(nao_mescladas_abaixo.begin(), nao_mescladas_abaixo.end());
      for (auto d : res) {
        auto* guardado = hash_de_pai_guardado(*this, d);
        if (!guardado || *guardado != esperado) continue;
        std::vector<std::uint32_t> resto;
        for (auto x : res)
          if (x != d) resto.push_back(x);
        std::sort(resto.begin(), resto.end());
        if (resto == nao_mescladas_abaixo) valido = true;
      }
      if (valido) break;
    }
    if (!valido) return false;
  }
  return true;
}

std::uint32_t Arvore::adicionar(FolhaDoNo f) {
  std::uint32_t indice = folhas();
  for (std::uint32_t i = 0; i < folhas(); ++i)
    if (vazio(2 * i)) {
      indice = i;
      break;
    }
  if (indice == folhas()) {
    exigir(folhas() < (1u << 30), "árvore grande demais");
    auto novas = folhas() == 0 ? 1 : 2 * folhas();
    nos_.resize(indices::largura(novas));
  }
  nos_[2 * indice] = No{std::move(f)};
  for (auto p : indices::caminho_direto(2 * indice, folhas()))
    if (auto* no = no_pai(p)) {
      no->folhas_nao_mescladas.push_back(indice);
      std::sort(no->folhas_nao_mescladas.begin(), no->folhas_nao_mescladas.end());
    }
  return indice;
}

void Arvore::esvaziar_caminho(std::uint32_t indice) {
  for (auto p : indices::caminho_direto(2 * indice, folhas())) nos_[p].reset();
}

void Arvore::remover(std::uint32_t indice) {
  exigir(folha(indice) != nullptr, "remoção de folha vazia");
  nos_[2 * indice].reset();
  esvaziar_caminho(indice);
  truncar();
}

void Arvore::atualizar(std::uint32_t indice, FolhaDoNo f) {
  exigir(folha(indice) != nullptr, "atualização de folha vazia");
  nos_[2 * indice] = No{std::move(f)};
  esvaziar_caminho(indice);
}

void Arvore::truncar() {
  while (folhas() > 1) {
    auto meio = nos_.size() / 2;
    bool direita_vazia = true;
    for (std::size_t i = meio; i < nos_.size(); ++i)
      if (nos_[i]) direita_vazia = false;
    if (!direita_vazia) break;
    nos_.resize(meio);
  }
}

}  // namespace mls
