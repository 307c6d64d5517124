// The page's view of the library: embind exports with the names and
// argument types the page relies on. A failure comes back as an Error object
// that vinculos.js throws, so no exception crosses WebAssembly frames. Page
// strings arrive as UTF-16 so that lone surrogates become U+FFFD instead of
// eating a neighbour.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <exception>
#include <string>
#include <vector>

#include "cliente.hpp"
#include "marcacao.hpp"
#include "prova.hpp"
#include "texto.hpp"
#include "validadores.hpp"

using emscripten::val;

namespace {

val erro(const std::string& mensagem) { return val::global("Error").new_(mensagem); }

// vinculos.js hands over arrays of strings only.
std::vector<std::string> textos_de(const val& lista) {
  std::vector<std::string> r;
  const auto n = lista["length"].as<std::size_t>();
  r.reserve(n);
  for (std::size_t i = 0; i < n; ++i) r.push_back(tuq::de_utf16(lista[i].as<std::u16string>()));
  return r;
}

template <class F>
val protegido(F&& f) {
  try {
    return f();
  } catch (const std::exception& e) {
    return erro(e.what());
  } catch (...) {
    return erro("falha interna do núcleo");
  }
}

class ClienteJs {
 public:
  explicit ClienteJs(std::uint64_t semente) : c_(semente) {}

  val despachar(const std::u16string& entrada) {
    return protegido([&] {
      auto r = c_.despachar(tuq::de_utf16(entrada));
      if (auto* s = std::get_if<std::string>(&r)) return val(std::move(*s));
      return erro(std::get<tuq::ErroDeEntrada>(r).mensagem);
    });
  }

  val marcacao(const std::u16string& texto) const {
    return protegido([&] { return val(c_.marcacao(tuq::de_utf16(texto))); });
  }

 private:
  tuq::Cliente c_;
};

ClienteJs cliente_novo(std::uint64_t semente) { return ClienteJs(semente); }
val cliente_despachar(ClienteJs& c, const std::u16string& entrada) { return c.despachar(entrada); }
val cliente_marcacao(ClienteJs& c, const std::u16string& texto) { return c.marcacao(texto); }

val procurar_prova(const std::u16string& desafio, int dificuldade, double inicio, unsigned quantidade) {
  return protegido([&] {
    const auto r = tuq::procurar_prova(tuq::de_utf16(desafio), dificuldade, tuq::para_u64_saturado(inicio), quantidade);
    return r ? val(static_cast<double>(*r)) : val::undefined();
  });
}

val testar_automod(const std::u16string& texto, const val& regras, const val& termos) {
  return protegido([&] { return val(tuq::testar_automod(tuq::de_utf16(texto), textos_de(regras), textos_de(termos))); });
}

val validar_campo(const std::u16string& campo, const std::u16string& valor) {
  return protegido([&] {
    const std::string nome = tuq::de_utf16(campo);
    const auto r = tuq::validar_campo(nome, tuq::de_utf16(valor));
    if (!r.campo_conhecido) return erro("campo desconhecido: " + nome);
    return r.mensagem ? val(*r.mensagem) : val::undefined();
  });
}

}  // namespace

EMSCRIPTEN_BINDINGS(tuq_client_wasm) {
  emscripten::class_<ClienteJs>("cliente")
      .constructor<std::uint64_t>()
      .function("despachar", &ClienteJs::despachar)
      .function("marcacao", &ClienteJs::marcacao);
  emscripten::function("cliente_novo", &cliente_novo);
  emscripten::function("cliente_despachar", &cliente_despachar);
  emscripten::function("cliente_marcacao", &cliente_marcacao);
  emscripten::function("procurar_prova", &procurar_prova);
  emscripten::function("testar_automod", &testar_automod);
  emscripten::function("validar_campo", &validar_campo);
}
