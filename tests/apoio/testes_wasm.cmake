# The tests every WebAssembly library of the page gets, named <prefixo>_*:
# the build into the page's folder <gerado> (one script builds every library,
# so the builds take turns), the page-side suite on the real .wasm with
# <variavel> naming that folder, and the module in the desktop's own engine
# (WebKitGTK through PyGObject, under a display) by the caller's webkit.py.
# Needs emscripten and the web project's node_modules (the web build installs them).
include_guard(GLOBAL)

function(pirela_testes_wasm prefixo gerado variavel)
  add_test(NAME ${prefixo}_wasm_construir COMMAND ${PROJECT_SOURCE_DIR}/web/wasm/construir-wasm ${gerado})
  set_tests_properties(${prefixo}_wasm_construir PROPERTIES TIMEOUT 900 FIXTURES_SETUP ${prefixo}_wasm
    RESOURCE_LOCK nucleo_wasm)
  add_test(NAME ${prefixo}_vitest
    COMMAND ${PROJECT_SOURCE_DIR}/web/node_modules/.bin/vitest run --config ${CMAKE_CURRENT_SOURCE_DIR}/vitest.config.mjs)
  set_tests_properties(${prefixo}_vitest PROPERTIES TIMEOUT 300 FIXTURES_REQUIRED ${prefixo}_wasm
    ENVIRONMENT "${variavel}=${gerado}")

  # The system's python, the one with PyGObject.
  find_program(PIRELA_PYTHON_SISTEMA python3 PATHS /usr/bin NO_DEFAULT_PATH)
  if(PIRELA_PYTHON_SISTEMA)
    add_test(NAME ${prefixo}_webkit
      COMMAND ${PROJECT_SOURCE_DIR}/scripts/com-servicos ${PIRELA_PYTHON_SISTEMA} ${CMAKE_CURRENT_SOURCE_DIR}/webkit.py ${gerado})
    set_tests_properties(${prefixo}_webkit PROPERTIES TIMEOUT 120 FIXTURES_REQUIRED ${prefixo}_wasm)
  endif()
endfunction()
