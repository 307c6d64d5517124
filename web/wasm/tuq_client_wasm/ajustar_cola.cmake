# The glue names its .wasm relative to itself ("./"), the form the page
# bundler follows to ship the file. Usage: cmake -DDE=in.js -DPARA=out.js -P ajustar_cola.cmake
file(READ ${DE} cola)
string(REPLACE "new URL(\"tuq_client_wasm_bg.wasm\"" "new URL(\"./tuq_client_wasm_bg.wasm\"" cola "${cola}")
file(WRITE ${PARA}.tmp "${cola}")
file(RENAME ${PARA}.tmp ${PARA})
