# The content security policy library. Its remote origins come from the same
# build settings the page uses, so the two can never disagree.
include_guard(GLOBAL)

# "https://host[:port]" of the REST API, "wss://host[:port]" of the gateway.
string(REGEX REPLACE "^[a-zA-Z][a-zA-Z0-9+.-]*://([^/?#]+).*$" "\\1" _pirela_autoridade_da_web "${PIRELA_BASE_DA_API}")
string(REGEX REPLACE "^[a-zA-Z][a-zA-Z0-9+.-]*://([^/?#]+).*$" "\\1" _pirela_autoridade_do_gateway "${PIRELA_ENDERECO_DO_GATEWAY}")

add_library(pirela_politica STATIC ${PROJECT_SOURCE_DIR}/context/politica.cpp)
target_include_directories(pirela_politica PUBLIC ${PROJECT_SOURCE_DIR})
target_compile_definitions(pirela_politica PRIVATE
  PIRELA_ORIGEM_DA_WEB="https://${_pirela_autoridade_da_web}"
  PIRELA_ORIGEM_DO_GATEWAY="wss://${_pirela_autoridade_do_gateway}")
target_link_libraries(pirela_politica PRIVATE plataforma_aleatorio)
pirela_alvo(pirela_politica)
