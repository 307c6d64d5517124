// Secret Service backend through libsecret.
#include "cofre/cofre.hpp"

#include "comum/utf8.hpp"

#include <libsecret/secret.h>

#include <cstdint>
#include <memory>

namespace pirela::cofre {

namespace {

// Items are found by the two plain attributes alone, so an entry is the same
// whichever tool wrote it (secret-tool lookup service ID username refresh).
const SecretSchema* esquema() {
  static const SecretSchema s = [] {
    SecretSchema e{};
    e.name = "br.com.pirela.Cofre";
    e.flags = SECRET_SCHEMA_DONT_MATCH_NAME;
    e.attributes[0] = {"service", SECRET_SCHEMA_ATTRIBUTE_STRING};
    e.attributes[1] = {"username", SECRET_SCHEMA_ATTRIBUTE_STRING};
    e.attributes[2] = {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING};
    return e;
  }();
  return &s;
}

struct LiberaErro {
  void operator()(GError* e) const { g_error_free(e); }
};
struct LiberaValor {
  void operator()(SecretValue* v) const { secret_value_unref(v); }
};

// UTF-16 code units of a UTF-8 text, or none when it is not UTF-8
// (overlong forms, surrogates and values above U+10FFFF included).
std::optional<std::size_t> unidades_utf16(std::string_view t) {
  std::size_t unidades = 0;
  for (std::size_t i = 0; i < t.size();) {
    const auto cp = pirela::utf8::ler_ponto(t, i);
    if (!cp) return std::nullopt;
    unidades += *cp >= 0x10000 ? 2 : 1;
  }
  return unidades;
}

bool texto_valido(std::string_view t) { return unidades_utf16(t).has_value(); }

}  // namespace

std::optional<Entrada> abrir_entrada(std::string servico, std::string usuario) {
  // Attribute values travel over D-Bus as UTF-8 strings without NUL.
  for (const std::string* t : {&servico, &usuario}) {
    if (t->empty() || t->find('\0') != std::string::npos || !texto_valido(*t)) return std::nullopt;
  }
  return Entrada{std::move(servico), std::move(usuario)};
}

bool guardar(const Entrada& e, std::string_view segredo) {
  const auto unidades = unidades_utf16(segredo);
  if (!unidades || *unidades > LIMITE_DO_SEGREDO) return false;
  std::unique_ptr<SecretValue, LiberaValor> valor(
      secret_value_new(segredo.data(), static_cast<gssize>(segredo.size()), "text/plain"));
  const std::string rotulo = e.usuario + "." + e.servico;
  GError* erro = nullptr;
  const gboolean ok =
      secret_password_store_binary_sync(esquema(), SECRET_COLLECTION_DEFAULT, rotulo.c_str(), valor.get(), nullptr,
                                        &erro, "service", e.servico.c_str(), "username", e.usuario.c_str(), nullptr);
  std::unique_ptr<GError, LiberaErro> dono(erro);
  return ok && !erro;
}

std::optional<std::string> ler(const Entrada& e) {
  GError* erro = nullptr;
  std::unique_ptr<SecretValue, LiberaValor> valor(secret_password_lookup_binary_sync(
      esquema(), nullptr, &erro, "service", e.servico.c_str(), "username", e.usuario.c_str(), nullptr));
  std::unique_ptr<GError, LiberaErro> dono(erro);
  if (erro || !valor) return std::nullopt;
  gsize tamanho = 0;
  const gchar* dados = secret_value_get(valor.get(), &tamanho);
  std::string texto(dados ? dados : "", dados ? tamanho : 0);
  if (!texto_valido(texto)) return std::nullopt;
  return texto;
}

bool apagar(const Entrada& e) {
  GError* erro = nullptr;
  const gboolean apagou = secret_password_clear_sync(esquema(), nullptr, &erro, "service", e.servico.c_str(),
                                                     "username", e.usuario.c_str(), nullptr);
  std::unique_ptr<GError, LiberaErro> dono(erro);
  return apagou && !erro;
}

}  // namespace pirela::cofre
