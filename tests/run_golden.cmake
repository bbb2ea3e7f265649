# Runs the script driver on SCRIPT and compares its output with SCRIPT's .out
# file, its exit code with the .code file when there is one (else 0), and
# what it writes to standard error with the .err file when there is one.
# EMULATOR, when given, runs a driver built for another system (Wine); it
# must print the very same bytes, line ends included.
get_filename_component(dir ${SCRIPT} DIRECTORY)
get_filename_component(name ${SCRIPT} NAME_WE)
execute_process(COMMAND ${EMULATOR} ${DRIVER} INPUT_FILE ${SCRIPT}
                OUTPUT_VARIABLE actual ERROR_VARIABLE errors RESULT_VARIABLE code)
file(READ ${dir}/${name}.out expected)
set(expected_code 0)
if(EXISTS ${dir}/${name}.code)
  file(STRINGS ${dir}/${name}.code expected_code LIMIT_COUNT 1)
endif()
if(NOT code STREQUAL expected_code)
  message(FATAL_ERROR "exit code ${code}, expected ${expected_code}\n${errors}")
endif()
if(EXISTS ${dir}/${name}.err)
  file(READ ${dir}/${name}.err expected_errors)
  if(NOT errors STREQUAL expected_errors)
    message(FATAL_ERROR "standard error of ${name}.txt is\n${errors}\nnot\n${expected_errors}")
  endif()
endif()
if(NOT actual STREQUAL expected)
  file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/${name}.actual "${actual}")
  execute_process(COMMAND diff -u ${dir}/${name}.out ${CMAKE_CURRENT_BINARY_DIR}/${name}.actual)
  message(FATAL_ERROR "output of ${name}.txt differs from ${name}.out")
endif()
