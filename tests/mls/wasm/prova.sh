#!/bin/sh
# Builds the library and a small program with Emscripten on nettle and libsodium for WebAssembly and runs it
# in node. Usage: prova.sh <source root> <build folder>
set -eu
raiz="$1"
obra="$2"
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
cripto="$("$raiz/web/wasm/cripto/construir")"
mkdir -p "$obra"
em++ -std=c++20 -O2 -fwasm-exceptions -Wall -Wextra -Wpedantic -Werror -Wno-missing-field-initializers \
  -I"$raiz/web/wasm/mls" -isystem "$cripto/include" \
  "$raiz"/web/wasm/mls/*.cpp "$raiz/tests/mls/wasm/prova.cpp" \
  "$cripto/lib/libsodium.a" "$cripto/lib/libnettle.a" -sSINGLE_FILE=1 -o "$obra/prova.js"
node "$obra/prova.js"
