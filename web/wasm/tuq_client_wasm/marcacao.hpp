// Message markup: text in, the JSON node array out. Never fails: whatever is
// not markup stays text.
#pragma once

#include <string>
#include <string_view>

namespace tuq {

// `texto` must be valid UTF-8 (the binding layer sanitises page strings).
std::string marcacao(std::string_view texto);

// Known service emoji names (current and former shortcodes).
bool eh_emoji_do_servico(std::string_view nome);

}  // namespace tuq
