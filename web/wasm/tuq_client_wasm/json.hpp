// Minimal JSON text writer for the library's answers.
#pragma once

#include <string>
#include <string_view>

namespace tuq {

// Appends s as a JSON string literal (s is valid UTF-8).
inline void anexar_json(std::string& saida, std::string_view s) {
  static constexpr char hex[] = "0123456789abcdef";
  saida.push_back('"');
  std::size_t limpo = 0;  // start of the run that needs no escaping
  for (std::size_t i = 0; i < s.size(); ++i) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c >= 0x20 && c != '"' && c != '\\') continue;
    saida.append(s.substr(limpo, i - limpo));
    limpo = i + 1;
    switch (c) {
      case '"': saida += "\\\""; break;
      case '\\': saida += "\\\\"; break;
      case '\n': saida += "\\n"; break;
      case '\r': saida += "\\r"; break;
      case '\t': saida += "\\t"; break;
      case '\b': saida += "\\b"; break;
      case '\f': saida += "\\f"; break;
      default:
        if (c < 0x20) {
          saida += "\\u00";
          saida.push_back(hex[c >> 4]);
          saida.push_back(hex[c & 0xF]);
        }
    }
  }
  saida.append(s.substr(limpo));
  saida.push_back('"');
}

}  // namespace tuq
