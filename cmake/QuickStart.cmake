# Link options for the commands whose start-up counts (md2html, the converter). On these machines
# a page fault costs 10-30 µs, and the dynamic loader's work shows in every run:
#   - -z now: every symbol bound while loading, which touches fewer pages than binding each on
#     its first call;
#   - POSITION_DEPENDENT: the loader no longer relocates the executable (16,000 relative
#     relocations with ICU linked in) nor dirties the pages those relocations write. Only for a
#     tool that is never installed: a program users run keeps its address randomisation;
#   - STATIC_RUNTIME: libstdc++ and libgcc linked in, so libstdc++.so is neither mapped nor
#     relocated. Only for a command that links no shared C++ library (the converter takes spdlog
#     and fmt from their headers for that), since two copies of libstdc++ in one process would
#     each keep their own state.
# Left alone under the sanitizers and the fuzzer, whose runtimes expect the usual linking.
include(CheckPIESupported)
check_pie_supported(LANGUAGES CXX)

function(pelvar_quick_start target)
  cmake_parse_arguments(PARSE_ARGV 1 quick "POSITION_DEPENDENT;STATIC_RUNTIME" "" "")
  if(PELVAR_SANITIZE OR PELVAR_FUZZ)
    return()
  endif()
  target_link_options(${target} PRIVATE LINKER:-z,now)
  if(quick_POSITION_DEPENDENT)
    set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE OFF)
  endif()
  if(quick_STATIC_RUNTIME)
    target_link_options(${target} PRIVATE -static-libstdc++ -static-libgcc)
  endif()
endfunction()
