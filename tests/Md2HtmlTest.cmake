# md2html against its input file: the core pipeline, the same through `--extensions nohtml`,
# a bad keyword (the error on standard error, a non-zero exit, nothing on standard output), the
# list of every keyword (which md2html accepts back) and input nested too deeply (the same).
# Run by CTest with -DMD2HTML=<tool> -DINPUT=<file>.

function(run_md2html out err code)
  execute_process(COMMAND ${MD2HTML} ${ARGN} INPUT_FILE ${INPUT}
                  OUTPUT_VARIABLE stdout ERROR_VARIABLE stderr RESULT_VARIABLE result)
  set(${out} "${stdout}" PARENT_SCOPE)
  set(${err} "${stderr}" PARENT_SCOPE)
  set(${code} "${result}" PARENT_SCOPE)
endfunction()

function(expect_equal what actual expected)
  if(NOT actual STREQUAL expected)
    message(SEND_ERROR "${what}:\n--- got\n${actual}\n--- expected\n${expected}")
  endif()
endfunction()

# A failed run: nothing on standard output, a non-zero exit and `needle` in its error.
function(expect_failure what out err code needle)
  expect_equal("${what}: output" "${out}" "")
  if(code STREQUAL "0")
    message(SEND_ERROR "${what}: exits with 0")
  endif()
  string(FIND "${err}" "${needle}" at)
  if(at EQUAL -1)
    message(SEND_ERROR "${what}: the error is missing: ${err}")
  endif()
endfunction()

run_md2html(core coreErr coreCode)
expect_equal("core pipeline" "${core}"
             "<div>\n*hi*\n</div>\n<p>a <b>b</b> <a href=\"https://x.org\">https://x.org</a></p>\n")
expect_equal("core exit" "${coreCode}" "0")

run_md2html(nohtml nohtmlErr nohtmlCode --extensions nohtml)
expect_equal("--extensions nohtml" "${nohtml}"
             "<p>&lt;div&gt;\n<em>hi</em>\n&lt;/div&gt;</p>\n<p>a &lt;b&gt;b&lt;/b&gt; <a href=\"https://x.org\">https://x.org</a></p>\n")
expect_equal("nohtml exit" "${nohtmlCode}" "0")

run_md2html(bad badErr badCode --extensions nohtml+bogus)
expect_failure("bad keyword" "${bad}" "${badErr}" "${badCode}"
               "Invalid extension `bogus` from `nohtml+bogus`")

# The list of every keyword: one line of '+'-separated keywords that md2html takes as one
# `--extensions` value.
run_md2html(list listErr listCode --list-extensions)
expect_equal("--list-extensions exit" "${listCode}" "0")
if(NOT list MATCHES "^[a-z-]+(\\+[a-z-]+)+\n$")
  message(SEND_ERROR "--list-extensions is not one line of keywords: ${list}")
endif()
string(STRIP "${list}" every)
run_md2html(everyOut everyErr everyCode --extensions ${every})
expect_equal("every keyword exit" "${everyCode}" "0")
expect_equal("every keyword error" "${everyErr}" "")

# Nesting past the depth limit after more HTML than one write holds: no HTML at all (not the part
# written before the error), an error and a non-zero exit, through the core and an extension set.
string(REPEAT "para\n\n" 12000 paragraphs)
string(REPEAT ">" 300 quotes)
set(deep "${CMAKE_CURRENT_BINARY_DIR}/md2html-too-deep.md")
file(WRITE "${deep}" "${paragraphs}${quotes} b\n")
set(INPUT "${deep}")
foreach(keywords "" "nohtml")
  if(keywords STREQUAL "")
    run_md2html(out err code)
  else()
    run_md2html(out err code --extensions ${keywords})
  endif()
  expect_failure("too deep (${keywords})" "${out}" "${err}" "${code}" "depth limit exceeded")
endforeach()

# The same into a file, which takes the page in pieces as it is written: the failure cuts the file
# back to nothing; a file that converts is the page the pipe gets.
set(page "${CMAKE_CURRENT_BINARY_DIR}/md2html-page.html")
execute_process(COMMAND ${MD2HTML} INPUT_FILE ${deep} OUTPUT_FILE ${page}
                ERROR_VARIABLE stderr RESULT_VARIABLE result)
file(READ "${page}" written)
expect_failure("too deep into a file" "${written}" "${stderr}" "${result}" "depth limit exceeded")
string(REPEAT "para [x] *em*\n\n" 20000 long)
file(WRITE "${deep}" "${long}[x]: /u\n")
set(INPUT "${deep}")
run_md2html(piped pipedErr pipedCode)
execute_process(COMMAND ${MD2HTML} INPUT_FILE ${deep} OUTPUT_FILE ${page} RESULT_VARIABLE result)
file(READ "${page}" written)
expect_equal("into a file" "${written}" "${piped}")
expect_equal("into a file exit" "${result}" "0")
file(REMOVE "${deep}" "${page}")
