# The dispatcher of the page's native commands and the commands it answers
# itself; included from this folder's CMakeLists.txt.

# Argument pulling from the call's payload.
add_library(pirela_argumentos STATIC ${CMAKE_CURRENT_LIST_DIR}/argumentos.cpp)
target_include_directories(pirela_argumentos PUBLIC ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(pirela_argumentos PUBLIC pirela_comum plataforma_ipc)
pirela_alvo(pirela_argumentos)

# Saving a file into Downloads.
add_library(pirela_salvar_arquivo STATIC ${CMAKE_CURRENT_LIST_DIR}/salvar_arquivo.cpp)
target_include_directories(pirela_salvar_arquivo PUBLIC ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(pirela_salvar_arquivo PUBLIC pirela_comum plataforma_ipc)
pirela_alvo(pirela_salvar_arquivo)

# The native notification and start-with-the-system.
add_library(pirela_sistema STATIC ${CMAKE_CURRENT_LIST_DIR}/sistema.cpp)
target_include_directories(pirela_sistema PUBLIC ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(pirela_sistema PUBLIC pirela_comum plataforma_autoinicio)
pirela_alvo(pirela_sistema)

# Bring-forward and the tray, menu, window-event and second-launch handlers.
add_library(pirela_bandeja_principal STATIC ${CMAKE_CURRENT_LIST_DIR}/bandeja.cpp)
target_include_directories(pirela_bandeja_principal PUBLIC ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(pirela_bandeja_principal PUBLIC pirela_comum plataforma_aplicacao)
pirela_alvo(pirela_bandeja_principal)

# despachar_comando: the twelve names, four inline, eight as tasks.
add_library(pirela_despacho STATIC ${CMAKE_CURRENT_LIST_DIR}/despachar_comando.cpp)
target_link_libraries(pirela_despacho PUBLIC plataforma_ipc pirela_argumentos pirela_salvar_arquivo pirela_sistema
  PRIVATE plataforma_tarefas plataforma_notificacoes plataforma_pastas plataforma_aplicacao
          pirela_sessao pirela_jogos pirela_atualizacao)
pirela_alvo(pirela_despacho)
