// The page's view of the library, as raw embind exports that vinculos.js
// wraps into the `aparelho` class and the free functions. A failure comes
// back as an Error object that vinculos.js throws, so no exception crosses
// WebAssembly frames. Page strings arrive as UTF-16: identifiers take U+FFFD
// for a lone surrogate, texts to encrypt or seal refuse it.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <exception>
#include <string>
#include <vector>

#include "aparelho.hpp"
#include "recuperacao.hpp"

using emscripten::val;

namespace {

val erro(const std::string& m) { return val::global("Error").new_(m); }
val erro(const e2ee::Falha& f) { return erro(e2ee::mensagem(f)); }

template <class F>
val protegido(F&& f) {
  try {
    return f();
  } catch (const std::bad_alloc&) {
    return erro("memória esgotada");
  } catch (const std::exception& e) {
    return erro(e.what());
  } catch (...) {
    return erro("falha interna da biblioteca de criptografia");
  }
}

// UTF-16 to UTF-8; false on a lone surrogate unless it may become U+FFFD.
bool para_utf8(const std::u16string& s, std::string& r, bool substituir) {
  r.clear();
  r.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    std::uint32_t c = s[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (s[++i] - 0xDC00);
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      if (!substituir) return false;
      c = 0xFFFD;
    }
    if (c < 0x80) {
      r.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      r.push_back(static_cast<char>(0xC0 | (c >> 6)));
      r.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
      r.push_back(static_cast<char>(0xE0 | (c >> 12)));
      r.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      r.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      r.push_back(static_cast<char>(0xF0 | (c >> 18)));
      r.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
      r.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      r.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return true;
}

std::string id(const std::u16string& s) {
  std::string r;
  para_utf8(s, r, true);
  return r;
}

// vinculos.js hands over arrays of strings only.
std::vector<std::string> textos(const val& lista) {
  std::vector<std::string> r;
  const auto n = lista["length"].as<std::size_t>();
  r.reserve(n);
  for (std::size_t i = 0; i < n; ++i) r.push_back(id(lista[i].as<std::u16string>()));
  return r;
}

val lista(const std::vector<std::string>& v) {
  val r = val::array();
  for (const auto& x : v) r.call<void>("push", val(x));
  return r;
}

val bytes(const e2ee::Bytes& b) {
  return val::global("Uint8Array").new_(emscripten::typed_memory_view(b.size(), b.data()));
}

template <class T, class F>
val responder(e2ee::Resultado<T> r, F&& converter) {
  if (!r) return erro(r.falha());
  return converter(std::move(r).valor());
}
template <class T>
val responder(e2ee::Resultado<T> r) {
  return responder(std::move(r), [](T v) { return val(std::move(v)); });
}
val responder(e2ee::Resultado<e2ee::Nada> r) {
  return responder(std::move(r), [](e2ee::Nada) { return val::undefined(); });
}

val adicao(e2ee::Adicao a) {
  val o = val::object();
  o.set("commit", a.commit);
  o.set("welcome", a.welcome);
  o.set("epoca", static_cast<double>(a.epoca));
  return o;
}

class AparelhoJs {
 public:
  explicit AparelhoJs(e2ee::Aparelho a) : a_(std::move(a)) {}

  val exportar() const {
    return protegido([&] { return bytes(a_.exportar()); });
  }
  val pacote_de_chave() {
    return protegido([&] { return responder(a_.pacote_de_chave()); });
  }
  val abrir_conversa(const std::u16string& g, const val& pacotes) {
    return protegido([&] { return responder(a_.abrir_conversa(id(g), textos(pacotes))); });
  }
  val tem_conversa(const std::u16string& g) const {
    return protegido([&] { return val(a_.tem_conversa(id(g))); });
  }
  val entrar(const std::u16string& welcome) {
    return protegido([&] { return responder(a_.entrar(id(welcome))); });
  }
  val entrar_por_fora(const std::u16string& info) {
    return protegido([&] { return responder(a_.entrar_por_fora(id(info))); });
  }
  val info_do_grupo(const std::u16string& g) {
    return protegido([&] { return responder(a_.info_do_grupo(id(g))); });
  }
  val epoca(const std::u16string& g) const {
    return protegido([&] { return responder(a_.epoca(id(g)), [](std::uint64_t e) { return val(static_cast<double>(e)); }); });
  }
  val identidades(const std::u16string& g) const {
    return protegido([&] { return responder(a_.identidades(id(g)), [](const std::vector<std::string>& v) { return lista(v); }); });
  }
  val adicionar(const std::u16string& g, const val& pacotes) {
    return protegido([&] { return responder(a_.adicionar(id(g), textos(pacotes)), adicao); });
  }
  val remover(const std::u16string& g, const val& dispositivos) {
    return protegido([&] { return responder(a_.remover(id(g), textos(dispositivos)), adicao); });
  }
  val confirmar_adicao(const std::u16string& g) {
    return protegido([&] { return responder(a_.confirmar_adicao(id(g))); });
  }
  val descartar_adicao(const std::u16string& g) {
    return protegido([&] { return responder(a_.descartar_adicao(id(g))); });
  }
  val esquecer_conversa(const std::u16string& g) {
    return protegido([&] {
      a_.esquecer_conversa(id(g));
      return val::undefined();
    });
  }
  val cifrar(const std::u16string& g, const std::u16string& t) {
    return protegido([&] {
      std::string texto;
      if (!a_.tem_conversa(id(g))) return erro(e2ee::Falha{e2ee::ErroE2ee::conversa_desconhecida, {}});
      if (!para_utf8(t, texto, false)) return erro(e2ee::Falha{e2ee::ErroE2ee::mensagem_nao_texto, {}});
      return responder(a_.cifrar(id(g), texto));
    });
  }
  val receber(const std::u16string& g, const std::u16string& payload) {
    return protegido([&] {
      return responder(a_.receber(id(g), id(payload)), [](e2ee::Recebimento r) {
        val o = val::object();
        o.set("tipo", r.tipo);
        if (r.texto) o.set("texto", *r.texto);
        o.set("entraram", lista(r.entraram));
        o.set("remetente", r.remetente);
        return o;
      });
    });
  }
  val decifrar(const std::u16string& g, const std::u16string& payload) {
    return protegido([&] {
      return responder(a_.decifrar(id(g), id(payload)),
                       [](std::optional<std::string> t) { return t ? val(std::move(*t)) : val::undefined(); });
    });
  }
  val codigo_de_verificacao(const std::u16string& g) const {
    return protegido([&] { return responder(a_.codigo_de_verificacao(id(g))); });
  }

 private:
  e2ee::Aparelho a_;
};

val aparelho_novo(const std::u16string& dispositivo) {
  return protegido([&] {
    return responder(e2ee::Aparelho::novo(id(dispositivo)), [](e2ee::Aparelho a) { return val(AparelhoJs(std::move(a))); });
  });
}

val aparelho_importar(const val& estado) {
  return protegido([&] {
    const auto b = emscripten::convertJSArrayToNumberVector<std::uint8_t>(estado);
    return responder(e2ee::Aparelho::importar(b), [](e2ee::Aparelho a) { return val(AparelhoJs(std::move(a))); });
  });
}

val nova_chave_de_recuperacao() {
  return protegido([] { return responder(e2ee::nova_chave_de_recuperacao()); });
}

val selar_historico(const std::u16string& chave, const std::u16string& t) {
  return protegido([&] {
    std::string texto;
    if (!para_utf8(t, texto, false)) return erro(e2ee::Falha{e2ee::ErroE2ee::mensagem_nao_texto, {}});
    return responder(e2ee::selar_historico(id(chave), texto));
  });
}

val abrir_historico(const std::u16string& chave, const std::u16string& cofre) {
  return protegido([&] { return responder(e2ee::abrir_historico(id(chave), id(cofre))); });
}

}  // namespace

EMSCRIPTEN_BINDINGS(tuq_e2ee_wasm) {
  emscripten::class_<AparelhoJs>("aparelho_bruto")
      .function("exportar", &AparelhoJs::exportar)
      .function("pacoteDeChave", &AparelhoJs::pacote_de_chave)
      .function("abrirConversa", &AparelhoJs::abrir_conversa)
      .function("temConversa", &AparelhoJs::tem_conversa)
      .function("entrar", &AparelhoJs::entrar)
      .function("entrarPorFora", &AparelhoJs::entrar_por_fora)
      .function("infoDoGrupo", &AparelhoJs::info_do_grupo)
      .function("epoca", &AparelhoJs::epoca)
      .function("identidades", &AparelhoJs::identidades)
      .function("adicionar", &AparelhoJs::adicionar)
      .function("remover", &AparelhoJs::remover)
      .function("confirmarAdicao", &AparelhoJs::confirmar_adicao)
      .function("descartarAdicao", &AparelhoJs::descartar_adicao)
      .function("esquecerConversa", &AparelhoJs::esquecer_conversa)
      .function("cifrar", &AparelhoJs::cifrar)
      .function("receber", &AparelhoJs::receber)
      .function("decifrar", &AparelhoJs::decifrar)
      .function("codigoDeVerificacao", &AparelhoJs::codigo_de_verificacao);
  emscripten::function("aparelho_novo", &aparelho_novo);
  emscripten::function("aparelho_importar", &aparelho_importar);
  emscripten::function("novaChaveDeRecuperacao", &nova_chave_de_recuperacao);
  emscripten::function("selarHistorico", &selar_historico);
  emscripten::function("abrirHistorico", &abrir_historico);
}
