# Writes a C++ source that holds every file of RESOURCE_DIR as bytes, named PREFIX.<file name>.
# Run at build time: cmake -DRESOURCE_DIR=... -DPREFIX=... -DOUTPUT=... -P EmbedResources.cmake
file(GLOB files LIST_DIRECTORIES false "${RESOURCE_DIR}/*")
list(SORT files)

set(arrays "")
set(entries "")
set(index 0)
foreach(file IN LISTS files)
  get_filename_component(name "${file}" NAME)
  file(READ "${file}" hex HEX)
  string(LENGTH "${hex}" hexLength)
  math(EXPR size "${hexLength} / 2")
  if(size EQUAL 0)
    # An array cannot be empty; the recorded size stays 0.
    set(bytes "    0x00,\n")
  else()
    # 24 bytes (48 hexadecimal digits) to a line.
    set(bytes "")
    set(offset 0)
    while(offset LESS hexLength)
      string(SUBSTRING "${hex}" ${offset} 48 row)
      string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," row "${row}")
      string(APPEND bytes "    ${row}\n")
      math(EXPR offset "${offset} + 48")
    endwhile()
  endif()
  string(APPEND arrays "const unsigned char kFile${index}[] = {\n${bytes}};\n")
  string(APPEND entries "    {\"${PREFIX}.${name}\", kFile${index}, ${size}},\n")
  math(EXPR index "${index} + 1")
endforeach()

if(index EQUAL 0)
  set(table "const std::span<const EmbeddedFile> kTable;\n")
else()
  set(table "const EmbeddedFile kEntries[] = {\n${entries}};\nconst std::span<const EmbeddedFile> kTable(kEntries);\n")
endif()

set(source "// Generated from app/resources by app/EmbedResources.cmake at build time.\n\
#include \"app/platform/EmbeddedFiles.h\"\n\n\
namespace pelvar::Platform {\nnamespace {\n\n${arrays}\n${table}\n}  // namespace\n\n\
std::span<const EmbeddedFile> EmbeddedFiles() { return kTable; }\n\n\
}  // namespace pelvar::Platform\n")

file(WRITE "${OUTPUT}" "${source}")
