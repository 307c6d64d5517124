# Capability tables and the update service settings; included from this
# folder's CMakeLists.txt.

# Capability tables: which native commands the page may call.
add_library(pirela_capacidades STATIC ${CMAKE_CURRENT_LIST_DIR}/capacidades.cpp)
target_include_directories(pirela_capacidades PUBLIC ${PROJECT_SOURCE_DIR})
pirela_alvo(pirela_capacidades)

# Update service settings (endpoint, public key, install mode).
add_library(pirela_config_atualizador STATIC ${CMAKE_CURRENT_LIST_DIR}/atualizador.cpp)
target_include_directories(pirela_config_atualizador PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(pirela_config_atualizador PUBLIC pirela_comum)
target_compile_definitions(pirela_config_atualizador PRIVATE
  PIRELA_ENDERECO_DE_ATUALIZACAO="${PIRELA_ENDERECO_DE_ATUALIZACAO}"
  PIRELA_CHAVE_DE_ATUALIZACAO="${PIRELA_CHAVE_DE_ATUALIZACAO}")
pirela_alvo(pirela_config_atualizador)
