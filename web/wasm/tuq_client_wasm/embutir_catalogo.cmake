# Embeds the service emoji catalogue (the page's emoji picker reads the same
# file) in the library as one string. Usage: cmake -DDE=emojis.json -DPARA=out.cpp -P embutir_catalogo.cmake
file(READ ${DE} catalogo)
if(catalogo MATCHES "\\)catalogo\"")
  message(FATAL_ERROR "${DE} holds the raw-string delimiter")
endif()
file(WRITE ${PARA}.tmp "// Generated from ${DE}; do not edit.\nnamespace tuq {\nextern const char catalogo_de_emoji[];\nconst char catalogo_de_emoji[] = R\"catalogo(${catalogo})catalogo\";\n}  // namespace tuq\n")
file(RENAME ${PARA}.tmp ${PARA})
