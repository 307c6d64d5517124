#include "jogos/jogo_aberto.hpp"

#include <unicode/ustring.h>
#include <unicode/utypes.h>

#include <vector>

namespace pirela::jogos {

std::optional<std::string> minusculas(std::string_view texto) {
  if (texto.empty()) return std::string{};
  if (texto.size() > static_cast<std::size_t>(INT32_MAX / 4)) return std::nullopt;
  const auto tamanho = static_cast<int32_t>(texto.size());

  // UTF-8 to UTF-16: refuses ill-formed input instead of substituting.
  UErrorCode erro = U_ZERO_ERROR;
  int32_t unidades = 0;
  u_strFromUTF8(nullptr, 0, &unidades, texto.data(), tamanho, &erro);
  if (erro != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(erro)) return std::nullopt;
  std::vector<UChar> origem(static_cast<std::size_t>(unidades) + 1);
  erro = U_ZERO_ERROR;
  u_strFromUTF8(origem.data(), static_cast<int32_t>(origem.size()), &unidades, texto.data(), tamanho, &erro);
  if (U_FAILURE(erro)) return std::nullopt;

  // The root locale ("") gives the default mapping, whatever the process's locale.
  std::vector<UChar> baixo(static_cast<std::size_t>(unidades) * 3 + 1);
  erro = U_ZERO_ERROR;
  int32_t n = u_strToLower(baixo.data(), static_cast<int32_t>(baixo.size()), origem.data(), unidades, "", &erro);
  if (erro == U_BUFFER_OVERFLOW_ERROR) {
    baixo.resize(static_cast<std::size_t>(n) + 1);
    erro = U_ZERO_ERROR;
    n = u_strToLower(baixo.data(), static_cast<int32_t>(baixo.size()), origem.data(), unidades, "", &erro);
  }
  if (U_FAILURE(erro)) return std::nullopt;

  int32_t bytes = 0;
  erro = U_ZERO_ERROR;
  u_strToUTF8(nullptr, 0, &bytes, baixo.data(), n, &erro);
  if (erro != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(erro)) return std::nullopt;
  std::string saida(static_cast<std::size_t>(bytes), '\0');
  erro = U_ZERO_ERROR;
  u_strToUTF8(saida.data(), bytes, &bytes, baixo.data(), n, &erro);
  if (U_FAILURE(erro) && erro != U_STRING_NOT_TERMINATED_WARNING) return std::nullopt;
  return saida;
}

}  // namespace pirela::jogos
