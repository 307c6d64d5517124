// Minimal JSON text writer for the library's answers.
#pragma once

#include <string>
#include <string_view>

namespace tuq {

// Appends s as a JSON string literal (s is valid UTF-8).
inline void anexar_json(std::string& saida, std::string_view s) {
  static constexpr char hex[] = "0123456789abcdef";
  saida.push_back('"');
  for (char ch : s) {
    const auto c = static_cast<unsigned char>(ch);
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
        } else {
          saida.push_back(ch);
        }
    }
  }
  saida.push_back('"');
}

}  // namespace tuq
