# Finishes the glue: it names its .wasm relative to itself ("./"), the form
# the page bundler follows to ship the file, and it gets vinculos.js (the
# JavaScript side of the exports) where a post-js file would go.
# Usage: cmake -DDE=in.js -DPARA=out.js -P ajustar_cola.cmake
file(READ ${DE} cola)
string(REPLACE "new URL(\"tuq_e2ee_wasm_bg.wasm\"" "new URL(\"./tuq_e2ee_wasm_bg.wasm\"" cola "${cola}")
file(READ ${CMAKE_CURRENT_LIST_DIR}/vinculos.js lado_js)
set(marca "return criarE2ee.ready")
string(FIND "${cola}" "${marca}" onde)
if(onde EQUAL -1)
  message(FATAL_ERROR "glue without \"${marca}\": the factory's shape changed")
endif()
string(SUBSTRING "${cola}" 0 ${onde} antes)
string(SUBSTRING "${cola}" ${onde} -1 depois)
file(WRITE ${PARA}.tmp "${antes}${lado_js}\n${depois}")
file(RENAME ${PARA}.tmp ${PARA})
