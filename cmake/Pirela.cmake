# Shared build rules: warnings as errors everywhere, sanitizers on request.
include_guard(GLOBAL)

option(PIRELA_SANITIZAR "Build with AddressSanitizer and UBSan" OFF)
option(PIRELA_TESTES "Build the tests" ON)
option(PIRELA_BENCH "Build the benchmarks" ON)

function(pirela_alvo alvo)
  target_compile_features(${alvo} PRIVATE cxx_std_20)
  target_compile_options(${alvo} PRIVATE -Wall -Wextra -Wpedantic -Werror -Wno-missing-field-initializers)
  # GCC 12's optimiser reports impossible overlaps and bounds inside libstdc++'s
  # own string and byte-vector comparison code at -O3 (fixed in later
  # releases): kept as warnings there.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${alvo} PRIVATE -Wno-error=restrict -Wno-error=array-bounds -Wno-error=stringop-overflow
                                           -Wno-error=stringop-overread)
  endif()
  if(PIRELA_SANITIZAR)
    # No vptr check: the desktop libraries call libstdc++'s inline code from our
    # instrumented copy, whose check then misreads their objects.
    target_compile_options(${alvo} PRIVATE -fsanitize=address,undefined -fno-sanitize=vptr -fno-omit-frame-pointer
                                           -fno-sanitize-recover=undefined)
    target_link_options(${alvo} PRIVATE -fsanitize=address,undefined)
  endif()
endfunction()

# Adds every direct sub-folder of the current folder that holds a CMakeLists.txt.
function(pirela_subpastas)
  file(GLOB filhos LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT filhos)
  foreach(f IN LISTS filhos)
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${f} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${f}/CMakeLists.txt)
      add_subdirectory(${f})
    endif()
  endforeach()
endfunction()

# A benchmark target that runs one node script (and its arguments) from the
# project's root; none where node is missing.
function(pirela_bench_node alvo script)
  find_program(PIRELA_NODE_DOS_BENCHS node)
  if(PIRELA_NODE_DOS_BENCHS)
    add_custom_target(${alvo}
      COMMAND ${PIRELA_NODE_DOS_BENCHS} ${script} ${ARGN}
      WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
      USES_TERMINAL
      VERBATIM)
  endif()
endfunction()
