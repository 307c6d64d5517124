// The content security policy sent with every page served to the window, and
// its extension for one page (hash sources of its scripts, fresh nonces).
#pragma once

#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace pirela::contexto {

// The IPC bridge's names: the page reaches the native commands through the
// scheme "ipc:" and through the plain-http origin "http://ipc.localhost".
// The policy allows exactly these two; the bridge must use the same names.
inline constexpr std::string_view ESQUEMA_DE_IPC = "ipc";
inline constexpr std::string_view HOST_DE_IPC = "ipc.localhost";

// Texts that the build writes into the stored pages where a nonce belongs;
// each serving replaces every occurrence with a fresh nonce of its own.
// The style placeholder is written as the nonce attribute of every style
// element; no page carries the script placeholder today.
inline constexpr std::string_view MARCADOR_DE_NONCE_DE_SCRIPT = "pirela-nonce-de-script";
inline constexpr std::string_view MARCADOR_DE_NONCE_DE_ESTILO = "pirela-nonce-de-estilo";

// Directive name -> one source text (sources separated by spaces).
using PoliticaDeConteudo = std::map<std::string, std::string, std::less<>>;

// The twelve directives, with the web and gateway origins of the build.
PoliticaDeConteudo politica_de_conteudo();

// Extends `politica` for one page: every placeholder in `texto_da_pagina` is
// replaced in place by a fresh nonce, and the answer is the value of the
// "Content-Security-Policy" header (directives joined by "; ", sources split
// at white space and joined by single spaces) with "'self'", the nonce
// sources and `hashes` added as needed. Nothing when the random source
// fails; the page text is then left unspecified and must not be sent.
std::optional<std::string> estender_politica(const PoliticaDeConteudo& politica,
                                             std::span<const std::string_view> hashes,
                                             std::string& texto_da_pagina);

}  // namespace pirela::contexto
