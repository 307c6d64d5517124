#include "context/contexto.hpp"

#include "armazem/servir.hpp"
#include "context/atualizador.hpp"

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <charconv>

#ifndef PIRELA_IDENTIFICADOR
#error "PIRELA_IDENTIFICADOR comes from the build settings"
#endif

namespace pirela::contexto {

// The embedded 32-pixel icon, written by the build.
extern const std::uint8_t ICONE_32_PNG[];
extern const std::size_t ICONE_32_PNG_TAMANHO;

namespace {

// Four lower-case labels, 17 characters, as the vault and the data folder expect.
constexpr bool identificador_valido(std::string_view id) {
  if (id.size() != 17) return false;
  int rotulos = 1;
  bool vazio = true;
  for (char c : id) {
    if (c == '.') {
      if (vazio) return false;
      ++rotulos;
      vazio = true;
    } else if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-') {
      vazio = false;
    } else {
      return false;
    }
  }
  return !vazio && rotulos == 4;
}
static_assert(identificador_valido(PIRELA_IDENTIFICADOR), "the application identifier is four lower-case labels, 17 characters");

std::optional<std::uint64_t> numero(std::string_view s) {
  if (s.empty() || (s.size() > 1 && s.front() == '0')) return std::nullopt;
  std::uint64_t n = 0;
  auto [fim, erro] = std::from_chars(s.data(), s.data() + s.size(), n);
  if (erro != std::errc{} || fim != s.data() + s.size()) return std::nullopt;
  return n;
}

bool identificadores_validos(std::string_view s, bool numeros_sem_zero) {
  if (s.empty()) return false;
  std::size_t inicio = 0;
  while (true) {
    auto fim = s.find('.', inicio);
    auto parte = s.substr(inicio, fim == std::string_view::npos ? std::string_view::npos : fim - inicio);
    if (parte.empty()) return false;
    bool so_digitos = true;
    for (char c : parte) {
      const bool ok = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-';
      if (!ok) return false;
      if (c < '0' || c > '9') so_digitos = false;
    }
    if (numeros_sem_zero && so_digitos && parte.size() > 1 && parte.front() == '0') return false;
    if (fim == std::string_view::npos) return true;
    inicio = fim + 1;
  }
}

}  // namespace

std::optional<VersaoSemantica> analisar_versao(std::string_view texto) {
  VersaoSemantica v;
  if (auto mais = texto.find('+'); mais != std::string_view::npos) {
    if (!identificadores_validos(texto.substr(mais + 1), false)) return std::nullopt;
    v.metadados = std::string(texto.substr(mais + 1));
    texto = texto.substr(0, mais);
  }
  if (auto menos = texto.find('-'); menos != std::string_view::npos) {
    if (!identificadores_validos(texto.substr(menos + 1), true)) return std::nullopt;
    v.pre_lancamento = std::string(texto.substr(menos + 1));
    texto = texto.substr(0, menos);
  }
  auto p1 = texto.find('.');
  if (p1 == std::string_view::npos) return std::nullopt;
  auto p2 = texto.find('.', p1 + 1);
  if (p2 == std::string_view::npos) return std::nullopt;
  auto a = numero(texto.substr(0, p1));
  auto b = numero(texto.substr(p1 + 1, p2 - p1 - 1));
  auto c = numero(texto.substr(p2 + 1));
  if (!a || !b || !c) return std::nullopt;
  v.maior = *a;
  v.menor = *b;
  v.correcao = *c;
  return v;
}

std::optional<plataforma::Icone> decodificar_png(std::span<const std::uint8_t> png) {
  if (png.empty()) return std::nullopt;
  GdkPixbufLoader* leitor = gdk_pixbuf_loader_new_with_type("png", nullptr);
  if (!leitor) return std::nullopt;
  std::optional<plataforma::Icone> icone;
  if (gdk_pixbuf_loader_write(leitor, png.data(), png.size(), nullptr) && gdk_pixbuf_loader_close(leitor, nullptr)) {
    if (GdkPixbuf* imagem = gdk_pixbuf_loader_get_pixbuf(leitor)) {
      GdkPixbuf* rgba = gdk_pixbuf_get_has_alpha(imagem) ? GDK_PIXBUF(g_object_ref(imagem))
                                                          : gdk_pixbuf_add_alpha(imagem, FALSE, 0, 0, 0);
      if (rgba && gdk_pixbuf_get_bits_per_sample(rgba) == 8 && gdk_pixbuf_get_n_channels(rgba) == 4) {
        plataforma::Icone i;
        i.largura = gdk_pixbuf_get_width(rgba);
        i.altura = gdk_pixbuf_get_height(rgba);
        const int passo = gdk_pixbuf_get_rowstride(rgba);
        const guint8* pixels = gdk_pixbuf_read_pixels(rgba);
        i.rgba.reserve(static_cast<std::size_t>(i.largura) * i.altura * 4);
        for (int y = 0; y < i.altura; ++y) {
          const guint8* linha = pixels + static_cast<std::ptrdiff_t>(y) * passo;
          i.rgba.insert(i.rgba.end(), linha, linha + static_cast<std::ptrdiff_t>(i.largura) * 4);
        }
        icone = std::move(i);
      }
      if (rgba) g_object_unref(rgba);
    }
  } else {
    gdk_pixbuf_loader_close(leitor, nullptr);
  }
  g_object_unref(leitor);
  return icone;
}

std::optional<plataforma::Icone> icone_padrao() {
  return decodificar_png({ICONE_32_PNG, ICONE_32_PNG_TAMANHO});
}

plataforma::Talvez<ContextoDoApp> montar_contexto(armazem::ArquivosEmbutidos arquivos) {
  ContextoDoApp c;
  auto& cfg = c.configuracao;
  cfg.nome_do_produto = std::string(NOME_DO_PRODUTO);
  cfg.versao = std::string(VERSAO);
  cfg.identificador = PIRELA_IDENTIFICADOR;
  cfg.politica = politica_de_conteudo();
  cfg.capacidades = {"janela"};
  cfg.pasta_da_web = "../../web/out";
  cfg.icones_do_instalador = {"icons/icon.ico", "icons/icon.png"};
  cfg.servicos = atualizador::configuracao_dos_servicos();
  c.arquivos = std::make_unique<const armazem::ArquivosEmbutidos>(arquivos);
  c.icone_padrao = icone_padrao();
  auto versao = analisar_versao(VERSAO);
  if (!versao) return plataforma::Falha{"a versão do build não é uma versão semântica: " + std::string(VERSAO)};
  c.pacote = Pacote{std::string(NOME_DO_PRODUTO), std::move(*versao), "",
                    "O app desktop do Pirela: a web embutida numa janela nativa, sem código remoto.", "pirela"};
  c.tabelas_de_acesso = TabelasDeAcesso{&capacidades::manifesto_do_app(), capacidades::manifestos_sem_concessao(),
                                        capacidades::tabela_resolvida()};
  return c;
}

plataforma::ConfiguracaoDoApp configuracao_da_plataforma(std::shared_ptr<const ContextoDoApp> contexto) {
  plataforma::ConfiguracaoDoApp p;
  p.nome_do_produto = contexto->configuracao.nome_do_produto;
  p.versao = contexto->configuracao.versao;
  p.identificador = contexto->configuracao.identificador;
  p.icone_padrao = contexto->icone_padrao;
  p.servicos = contexto->configuracao.servicos;
  p.servir = [contexto](const std::string& caminho) {
    auto r = armazem::servir(*contexto->arquivos, contexto->configuracao.politica, caminho);
    return plataforma::RespostaDoEsquema{r.status, std::move(r.tipo_de_conteudo), std::move(r.cabecalhos),
                                         std::move(r.corpo)};
  };
  return p;
}

}  // namespace pirela::contexto
