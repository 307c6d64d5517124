#include "sessao/registros.hpp"

#include <nlohmann/json.hpp>

#include <array>
#include <span>
#include <variant>
#include <vector>

namespace pirela::sessao {

namespace {

enum class Tipo { texto, texto_ou_nulo, natural };

struct Campo {
  std::string_view nome;
  Tipo tipo;
};

// Null, a decoded string, or an unsigned integer written without sign,
// fraction or exponent.
using Valor = std::variant<std::monostate, std::string, std::uint64_t>;

// Reads one record from the parser's events, so duplicate members and the
// array form can be told apart, which a parsed document would hide.
class Leitor {
 public:
  explicit Leitor(std::span<const Campo> campos) : campos_(campos), valores_(campos.size()) {}

  bool null() { return escalar(Valor{}); }
  bool boolean(bool) { return escalar(std::nullopt); }
  bool number_integer(std::int64_t) { return escalar(std::nullopt); }
  bool number_unsigned(std::uint64_t n) { return escalar(Valor{n}); }
  bool number_float(double, const std::string&) { return escalar(std::nullopt); }
  bool string(std::string& s) { return escalar(Valor{std::move(s)}); }
  bool binary(nlohmann::json::binary_t&) { return false; }

  bool start_object(std::size_t) { return abrir(Forma::objeto); }
  bool start_array(std::size_t) { return abrir(Forma::lista); }
  bool end_object() { return fechar(); }
  bool end_array() { return fechar(); }

  bool key(std::string& nome) {
    if (profundidade_ != 1) return true;
    campo_ = std::nullopt;
    for (std::size_t i = 0; i < campos_.size(); ++i) {
      if (campos_[i].nome == nome) {
        if (valores_[i]) return false;
        campo_ = i;
      }
    }
    return true;
  }

  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) { return false; }

  // The field values once the whole text was read, or none.
  std::optional<std::vector<std::optional<Valor>>> resultado() && {
    if (!fechado_) return std::nullopt;
    if (forma_ == Forma::lista && elementos_ != campos_.size()) return std::nullopt;
    for (std::size_t i = 0; i < campos_.size(); ++i) {
      if (!valores_[i] && campos_[i].tipo != Tipo::texto_ou_nulo) return std::nullopt;
    }
    return std::move(valores_);
  }

 private:
  enum class Forma { nenhuma, objeto, lista };

  bool aceita(Tipo t, const Valor& v) const {
    switch (t) {
      case Tipo::texto:
        return std::holds_alternative<std::string>(v);
      case Tipo::texto_ou_nulo:
        return std::holds_alternative<std::string>(v) || std::holds_alternative<std::monostate>(v);
      case Tipo::natural:
        return std::holds_alternative<std::uint64_t>(v);
    }
    return false;
  }

  // Which field the value at depth 1 fills: none when it is skipped.
  std::optional<std::size_t> destino(bool& ok) {
    ok = true;
    if (forma_ == Forma::objeto) return campo_;
    const std::size_t i = elementos_++;
    if (i >= campos_.size()) ok = false;
    return i;
  }

  // std::nullopt as value: a JSON value no field takes.
  bool escalar(std::optional<Valor> v) {
    if (profundidade_ == 0) return false;
    if (profundidade_ > 1) return true;
    bool ok = true;
    const auto i = destino(ok);
    if (!ok) return false;
    if (!i) return true;
    if (!v || !aceita(campos_[*i].tipo, *v)) return false;
    valores_[*i] = std::move(*v);
    return true;
  }

  bool abrir(Forma f) {
    if (profundidade_ == 0) {
      forma_ = f;
      profundidade_ = 1;
      return true;
    }
    if (profundidade_ == 1) {
      bool ok = true;
      // No field holds a container; a skipped member may.
      if (destino(ok) || !ok) return false;
    }
    ++profundidade_;
    return true;
  }

  bool fechar() {
    if (--profundidade_ == 0) fechado_ = true;
    return true;
  }

  std::span<const Campo> campos_;
  std::vector<std::optional<Valor>> valores_;
  Forma forma_ = Forma::nenhuma;
  int profundidade_ = 0;
  std::optional<std::size_t> campo_;
  std::size_t elementos_ = 0;
  bool fechado_ = false;
};

std::optional<std::vector<std::optional<Valor>>> ler(std::string_view corpo, std::span<const Campo> campos) {
  // A byte-order mark is not the white space the text may begin with.
  if (corpo.substr(0, 3) == "\xEF\xBB\xBF") return std::nullopt;
  Leitor leitor(campos);
  try {
    if (!nlohmann::json::sax_parse(corpo.data(), corpo.data() + corpo.size(), &leitor)) return std::nullopt;
  } catch (const std::exception&) {
    return std::nullopt;
  }
  return std::move(leitor).resultado();
}

std::string texto(std::optional<Valor>& v) { return std::get<std::string>(std::move(*v)); }

constexpr std::array<Campo, 5> CAMPOS_DA_SESSAO{{{"acesso", Tipo::texto},
                                                 {"acesso_expira_em", Tipo::texto},
                                                 {"expira_em", Tipo::texto},
                                                 {"conta", Tipo::texto},
                                                 {"refresh", Tipo::texto_ou_nulo}}};
constexpr std::array<Campo, 1> CAMPOS_DO_ERRO{{{"code", Tipo::texto}}};
constexpr std::array<Campo, 2> CAMPOS_DO_CODIGO{{{"codigo", Tipo::texto}, {"vale_por_s", Tipo::natural}}};

}  // namespace

std::optional<RespostaDeSessao> ler_registro_de_sessao(std::string_view corpo) {
  auto v = ler(corpo, CAMPOS_DA_SESSAO);
  if (!v) return std::nullopt;
  RespostaDeSessao r{texto((*v)[0]), texto((*v)[1]), texto((*v)[2]), texto((*v)[3]), std::nullopt};
  if ((*v)[4] && std::holds_alternative<std::string>(*(*v)[4])) r.refresh = texto((*v)[4]);
  return r;
}

std::optional<ErroDaApi> ler_erro_da_api(std::string_view corpo) {
  auto v = ler(corpo, CAMPOS_DO_ERRO);
  if (!v) return std::nullopt;
  return ErroDaApi{texto((*v)[0])};
}

std::optional<CodigoDePareamento> ler_codigo_de_pareamento(std::string_view corpo) {
  auto v = ler(corpo, CAMPOS_DO_CODIGO);
  if (!v) return std::nullopt;
  return CodigoDePareamento{texto((*v)[0]), std::get<std::uint64_t>(*(*v)[1])};
}

Json resumo_para_json(const ResumoDaSessao& r) {
  Json j = Json::object();
  j["acesso"] = r.acesso;
  j["acesso_expira_em"] = r.acesso_expira_em;
  j["expira_em"] = r.expira_em;
  j["conta"] = r.conta;
  return j;
}

void escrever_resumo(const ResumoDaSessao& r, std::string& destino) { destino += resumo_para_json(r).dump(); }

std::string resumo_em_json(ResumoDaSessao r) {
  std::string texto;
  texto.reserve(128);
  escrever_resumo(r, texto);
  return texto;
}

Json codigo_para_json(const CodigoDePareamento& c) {
  Json j = Json::object();
  j["codigo"] = c.codigo;
  j["vale_por_s"] = c.vale_por_s;
  return j;
}

}  // namespace pirela::sessao
