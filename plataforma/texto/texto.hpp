// UTF-8 and UTF-16 text for the Windows backends, converted strictly: an
// unpaired surrogate or a byte sequence that is not UTF-8 gives no text.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pirela::texto {

std::optional<std::wstring> utf16(std::string_view utf8);
std::optional<std::string> utf8(std::wstring_view utf16);

// One command-line argument, quoted so that the C runtime's reader (and
// CommandLineToArgvW) splits it back unchanged.
std::wstring citar_argumento(std::wstring_view argumento);

}  // namespace pirela::texto
