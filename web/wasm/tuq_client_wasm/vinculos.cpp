// The page's view of the library: embind exports with the names, argument
// types and thrown Error texts the page relies on. Page strings arrive as
// UTF-16 so that lone surrogates become U+FFFD instead of eating a neighbour.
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

// Every value is read as a string: strings as they are, anything else through String().
std::string texto_de(const val& v) {
  if (v.isString()) return tuq::de_utf16(v.as<std::u16string>());
  return tuq::de_utf16(val::global("String")(v).as<std::u16string>());
}

std::vector<std::string> textos_de(const val& lista, std::size_t maximo) {
  std::vector<std::string> r;
  if (!lista.isArray()) return r;
  const auto n = lista["length"].as<std::size_t>();
  for (std::size_t i = 0; i < n && i < maximo; ++i) r.push_back(texto_de(lista[i]));
  return r;
}

// The message lives outside every frame that the JS exception unwinds.
[[noreturn]] void lancar(std::string mensagem) {
  static std::string guardada;
  guardada = std::move(mensagem);
  val::global("Error").new_(guardada).throw_();
}

class ClienteJs {
 public:
  explicit ClienteJs(val semente)
      : c_(val::global("BigInt").call<val>("asUintN", 64, semente).as<std::uint64_t>()) {}

  std::string despachar(val entrada) {
    std::string erro;
    try {
      auto r = c_.despachar(texto_de(entrada));
      if (auto* s = std::get_if<std::string>(&r)) return std::move(*s);
      erro = std::get<tuq::ErroDeEntrada>(r).mensagem;
    } catch (const std::exception& e) {
      erro = e.what();
    }
    lancar(std::move(erro));
  }

  std::string marcacao(val texto) const {
    std::string erro;
    try {
      return c_.marcacao(texto_de(texto));
    } catch (const std::exception& e) {
      erro = e.what();
    }
    lancar(std::move(erro));
  }

 private:
  tuq::Cliente c_;
};

ClienteJs cliente_novo(val semente) { return ClienteJs(std::move(semente)); }
std::string cliente_despachar(ClienteJs& c, val entrada) { return c.despachar(std::move(entrada)); }
std::string cliente_marcacao(ClienteJs& c, val texto) { return c.marcacao(std::move(texto)); }

val procurar_prova(val desafio, int dificuldade, double inicio, unsigned quantidade) {
  std::string erro;
  try {
    const auto r = tuq::procurar_prova(texto_de(desafio), dificuldade, tuq::para_u64_saturado(inicio), quantidade);
    if (!r) return val::undefined();
    return val(static_cast<double>(*r));
  } catch (const std::exception& e) {
    erro = e.what();
  }
  lancar(std::move(erro));
}

std::string testar_automod(val texto, val regras, val termos) {
  std::string erro;
  try {
    // Only the first 100 terms count; rule names beyond a sane count are noise.
    return tuq::testar_automod(texto_de(texto), textos_de(regras, 1000), textos_de(termos, 100));
  } catch (const std::exception& e) {
    erro = e.what();
  }
  lancar(std::move(erro));
}

val validar_campo(val campo, val valor) {
  std::string erro;
  try {
    const std::string nome = texto_de(campo);
    auto r = tuq::validar_campo(nome, texto_de(valor));
    if (!r.campo_conhecido) {
      erro = "campo desconhecido: " + nome;
    } else {
      return r.mensagem ? val(*r.mensagem) : val::undefined();
    }
  } catch (const std::exception& e) {
    erro = e.what();
  }
  lancar(std::move(erro));
}

}  // namespace

EMSCRIPTEN_BINDINGS(tuq_client_wasm) {
  emscripten::class_<ClienteJs>("cliente")
      .constructor<val>()
      .function("despachar", &ClienteJs::despachar)
      .function("marcacao", &ClienteJs::marcacao);
  emscripten::function("cliente_novo", &cliente_novo);
  emscripten::function("cliente_despachar", &cliente_despachar);
  emscripten::function("cliente_marcacao", &cliente_marcacao);
  emscripten::function("procurar_prova", &procurar_prova);
  emscripten::function("testar_automod", &testar_automod);
  emscripten::function("validar_campo", &validar_campo);
}
