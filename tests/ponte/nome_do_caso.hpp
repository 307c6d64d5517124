// Printed names of table rows, which the test listing turns into test names.
#pragma once

#include <string>
#include <string_view>

namespace pirela::teste {

// Printable and as distinct as the rows: a byte that cannot stand in a test name
// is written as ~ and its hex, and a long text as its ends around its length.
inline std::string nome_do_caso(std::string_view s) {
  constexpr char kHex[] = "0123456789ABCDEF";
  std::string r;
  for (unsigned char c : s) {
    if (c <= 0x20 || c >= 0x7F || c == '~' || c == ';' || c == '[' || c == ']' || c == '#') {
      r += '~';
      r += kHex[c >> 4];
      r += kHex[c & 15];
    } else {
      r += static_cast<char>(c);
    }
  }
  if (r.size() > 80) r = r.substr(0, 32) + "..(" + std::to_string(s.size()) + ").." + r.substr(r.size() - 32);
  return r;
}

}  // namespace pirela::teste
