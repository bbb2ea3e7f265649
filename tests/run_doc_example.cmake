# Plays the worked example of docs/script-driver.md: the script block and the
# output block below the two marker comments must be the golden files they
# name, and the driver must print exactly the output block for the script.
# DRIVER, DOC, SOURCE_DIR and WORK_DIR are given; EMULATOR runs a driver built
# for another system (Wine).
file(READ ${DOC} doc)

# The fenced block after "<!-- MARKER: PATH -->": its text (with a final line
# end) into OUT, PATH into OUT_PATH.
function(example_block marker out out_path)
  string(FIND "${doc}" "<!-- ${marker}: " at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${DOC} has no '<!-- ${marker}: ... -->' line")
  endif()
  string(SUBSTRING "${doc}" ${at} -1 rest)
  string(REGEX MATCH "^<!-- ${marker}: ([^ \n]+) -->\n```\n" head "${rest}")
  if(NOT head)
    message(FATAL_ERROR "no fenced block right after '<!-- ${marker}: ...' in ${DOC}")
  endif()
  set(${out_path} ${CMAKE_MATCH_1} PARENT_SCOPE)
  string(LENGTH "${head}" length)
  string(SUBSTRING "${rest}" ${length} -1 rest)
  string(FIND "${rest}" "```" end)
  string(SUBSTRING "${rest}" 0 ${end} body)
  set(${out} "${body}" PARENT_SCOPE)
endfunction()

example_block("example script" script script_path)
example_block("example output" output output_path)

foreach(pair "script;${script_path}" "output;${output_path}")
  list(GET pair 0 what)
  list(GET pair 1 path)
  file(READ ${SOURCE_DIR}/${path} golden)
  if(NOT "${${what}}" STREQUAL "${golden}")
    message(FATAL_ERROR "the example's ${what} in ${DOC} is not ${path} as it stands")
  endif()
endforeach()

set(input ${WORK_DIR}/doc_example.txt)
file(WRITE ${input} "${script}")
execute_process(COMMAND ${EMULATOR} ${DRIVER} INPUT_FILE ${input}
                OUTPUT_VARIABLE actual ERROR_VARIABLE errors RESULT_VARIABLE code)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "the example's script exits with ${code}\n${errors}")
endif()
if(NOT actual STREQUAL output)
  message(FATAL_ERROR "the example's script prints\n${actual}\nnot what the page shows:\n${output}")
endif()
