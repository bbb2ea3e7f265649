# A program whose workbook module is missing: saving fails with a reason that
# names the module, and the old file stays as it was.
#   cmake -DSAMPLE=... -DWORK=... -P missing_module.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(target ${WORK}/plan.xlsx)
file(WRITE ${target} "the old file")
file(WRITE ${WORK}/script.txt "start\nkey Alt+C\n")
execute_process(COMMAND ${SAMPLE} ${target}
  INPUT_FILE ${WORK}/script.txt
  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT result EQUAL 1)
  message(FATAL_ERROR "expected the save to fail (exit 1), got ${result}: ${err}")
endif()
if(NOT err MATCHES "could not save: the spreadsheet writer could not be loaded: .*tamsel-workbook")
  message(FATAL_ERROR "the reason does not name the missing module: ${err}")
endif()
file(READ ${target} old)
if(NOT old STREQUAL "the old file")
  message(FATAL_ERROR "the old file was changed: ${old}")
endif()
file(GLOB left ${WORK}/*)
list(LENGTH left count)
if(NOT count EQUAL 2)
  message(FATAL_ERROR "files were left beside the target: ${left}")
endif()
