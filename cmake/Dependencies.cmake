# Every dependency is a Debian package; scripts/setup.sh installs what is missing.
find_package(PkgConfig REQUIRED)
find_package(ICU 72 REQUIRED COMPONENTS uc i18n data)
find_package(nlohmann_json 3 REQUIRED)
find_package(spdlog REQUIRED)
find_package(fmt REQUIRED)
find_package(CURL REQUIRED)
pkg_check_modules(URIPARSER REQUIRED IMPORTED_TARGET liburiparser)
find_package(Threads REQUIRED)

# ICU is linked statically when its archives are installed (libicu-dev has them): binding the
# shared libraries costs every start of a command about 2 ms of relocations and page faults, more
# than converting a small file takes.
find_library(PELVAR_ICU_I18N_ARCHIVE NAMES libicui18n.a)
find_library(PELVAR_ICU_UC_ARCHIVE NAMES libicuuc.a)
find_library(PELVAR_ICU_DATA_ARCHIVE NAMES libicudata.a)
add_library(pelvar_icu INTERFACE)
if(PELVAR_ICU_I18N_ARCHIVE AND PELVAR_ICU_UC_ARCHIVE AND PELVAR_ICU_DATA_ARCHIVE)
  target_include_directories(pelvar_icu INTERFACE ${ICU_INCLUDE_DIRS})
  target_link_libraries(pelvar_icu INTERFACE "${PELVAR_ICU_I18N_ARCHIVE}" "${PELVAR_ICU_UC_ARCHIVE}"
    "${PELVAR_ICU_DATA_ARCHIVE}" ${CMAKE_DL_LIBS} Threads::Threads)
else()
  target_link_libraries(pelvar_icu INTERFACE ICU::uc ICU::i18n ICU::data)
endif()
# spdlog and fmt from their headers only: a shared C++ library would keep the converter from
# linking its C++ runtime in (cmake/QuickStart.cmake, STATIC_RUNTIME), and relocating the three
# of them was most of what a start cost.
add_library(pelvar_spdlog INTERFACE)
target_include_directories(pelvar_spdlog INTERFACE
  $<TARGET_PROPERTY:spdlog::spdlog_header_only,INTERFACE_INCLUDE_DIRECTORIES>)
target_compile_definitions(pelvar_spdlog INTERFACE
  $<TARGET_PROPERTY:spdlog::spdlog_header_only,INTERFACE_COMPILE_DEFINITIONS>)
target_link_libraries(pelvar_spdlog INTERFACE fmt::fmt-header-only Threads::Threads)

if(PELVAR_BUILD_TESTS AND NOT PELVAR_FUZZ)
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()

# Adds every source under `dir` to `target`, so that new files need no CMake edit; an optional
# third argument is a regular expression for the paths to leave out.
function(pelvar_glob_sources target dir)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${dir}/*.cpp")
  if(ARGN)
    list(FILTER sources EXCLUDE REGEX "${ARGN}")
  endif()
  if(NOT sources)
    set(stub "${CMAKE_CURRENT_BINARY_DIR}/${target}_empty.cpp")
    file(WRITE "${stub}" "// No sources yet.\n")
    set(sources "${stub}")
  endif()
  target_sources(${target} PRIVATE ${sources})
endfunction()
