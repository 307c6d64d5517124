# Finishes an Emscripten glue file: it names its .wasm relative to itself
# ("./"), the form the page bundler follows to ship the file, and it gets the
# library's vinculos.js (the JavaScript side of the exports) where a post-js
# file would go, just before the factory answers.
# Usage: cmake -DDE=in.js -DPARA=out.js -DNOME=<library> -DFABRICA=<factory name>
#              -DVINCULOS=vinculos.js -P ajustar_cola.cmake
file(READ ${DE} cola)
string(REPLACE "new URL(\"${NOME}_bg.wasm\"" "new URL(\"./${NOME}_bg.wasm\"" cola "${cola}")
file(READ ${VINCULOS} lado_js)
set(marca "return ${FABRICA}.ready")
string(FIND "${cola}" "${marca}" onde)
if(onde EQUAL -1)
  message(FATAL_ERROR "glue without \"${marca}\": the factory's shape changed")
endif()
string(SUBSTRING "${cola}" 0 ${onde} antes)
string(SUBSTRING "${cola}" ${onde} -1 depois)
file(WRITE ${PARA}.tmp "${antes}${lado_js}\n${depois}")
file(RENAME ${PARA}.tmp ${PARA})
