// Text measures the library needs: UTF-8 in and out, the Unicode properties
// used by the validators and AutoMod, full case mapping and extended
// grapheme clusters. No locale: the same answer on every target.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tuq {

using Pontos = std::u32string;

// Invalid UTF-8 decodes as U+FFFD (one per maximal invalid subpart), so every
// text the library answers is valid UTF-8.
Pontos decodificar(std::string_view utf8);
void anexar_utf8(std::string& saida, char32_t ponto);
std::string codificar(std::u32string_view pontos);

// UTF-16 from the page: lone surrogates become U+FFFD.
std::string de_utf16(std::u16string_view texto);
// The same for bytes that may not be valid UTF-8.
std::string sanear_utf8(std::string_view texto);

bool eh_espaco_branco(char32_t c);   // White_Space
bool eh_emoji(char32_t c);           // Emoji
bool eh_alfabetico(char32_t c);     // Alphabetic
bool eh_alfanumerico(char32_t c);    // Alphabetic or a numeric general category
bool eh_invisivel_por_categoria(char32_t c);  // Cc, Cf, Cs, Co, Cn

// Full mappings (SpecialCasing's unconditional entries included).
void anexar_minuscula(Pontos& saida, char32_t c);
void anexar_maiuscula(Pontos& saida, char32_t c);
Pontos minusculas(std::u32string_view texto);

// Trims White_Space at both ends.
std::u32string_view aparar(std::u32string_view texto);

// Start offsets of every extended grapheme cluster, plus texto.size() at the end.
std::vector<std::size_t> fronteiras_de_grafemas(std::u32string_view texto);

}  // namespace tuq
