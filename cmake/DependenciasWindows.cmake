# Libraries Debian has no MinGW build of, cross-built from Debian's source
# packages by scripts/windows and cached per version and flags.
include_guard(GLOBAL)

# pirela::sodium: libsodium, static.
function(pirela_sodium_windows)
  if(TARGET pirela::sodium)
    return()
  endif()
  execute_process(COMMAND ${PROJECT_SOURCE_DIR}/scripts/windows/construir-sodium
                  OUTPUT_VARIABLE prefixo OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE falhou)
  if(falhou OR NOT EXISTS ${prefixo}/lib/libsodium.a)
    message(FATAL_ERROR "libsodium for Windows could not be built (scripts/windows/construir-sodium)")
  endif()
  add_library(pirela::sodium STATIC IMPORTED GLOBAL)
  set_target_properties(pirela::sodium PROPERTIES IMPORTED_LOCATION ${prefixo}/lib/libsodium.a
                        INTERFACE_INCLUDE_DIRECTORIES ${prefixo}/include
                        INTERFACE_COMPILE_DEFINITIONS SODIUM_STATIC)
endfunction()
