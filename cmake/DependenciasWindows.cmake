# Libraries Debian has no MinGW build of, cross-built from Debian's source
# packages by scripts/windows and cached per version and flags.
include_guard(GLOBAL)

# Runs scripts/windows/<script>, which prints the cached prefix holding
# lib/<biblioteca>, into <saida>.
function(_pirela_construir_windows script biblioteca saida)
  execute_process(COMMAND ${PROJECT_SOURCE_DIR}/scripts/windows/${script}
                  OUTPUT_VARIABLE prefixo OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE falhou)
  if(falhou OR NOT EXISTS ${prefixo}/lib/${biblioteca})
    message(FATAL_ERROR "${biblioteca} for Windows could not be built (scripts/windows/${script})")
  endif()
  set(${saida} ${prefixo} PARENT_SCOPE)
endfunction()

# pirela::sodium: libsodium, static.
function(pirela_sodium_windows)
  if(TARGET pirela::sodium)
    return()
  endif()
  _pirela_construir_windows(construir-sodium libsodium.a prefixo)
  add_library(pirela::sodium STATIC IMPORTED GLOBAL)
  set_target_properties(pirela::sodium PROPERTIES IMPORTED_LOCATION ${prefixo}/lib/libsodium.a
                        INTERFACE_INCLUDE_DIRECTORIES ${prefixo}/include
                        INTERFACE_COMPILE_DEFINITIONS SODIUM_STATIC)
endfunction()

# ICU::uc: ICU's common library, static, with the stub data library (the
# client only lower-cases in the root locale, which reads no data).
function(pirela_icu_windows)
  if(TARGET ICU::uc)
    return()
  endif()
  _pirela_construir_windows(construir-icu libicuuc.a prefixo)
  add_library(pirela::icudt STATIC IMPORTED GLOBAL)
  set_target_properties(pirela::icudt PROPERTIES IMPORTED_LOCATION ${prefixo}/lib/libicudt.a)
  add_library(ICU::uc STATIC IMPORTED GLOBAL)
  set_target_properties(ICU::uc PROPERTIES IMPORTED_LOCATION ${prefixo}/lib/libicuuc.a
                        INTERFACE_INCLUDE_DIRECTORIES ${prefixo}/include
                        INTERFACE_COMPILE_DEFINITIONS U_STATIC_IMPLEMENTATION
                        INTERFACE_LINK_LIBRARIES pirela::icudt)
endfunction()
