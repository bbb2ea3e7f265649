# The spreadsheet workbook: its numbers and formats, read back with openpyxl
# and converted by LibreOffice.
add_executable(workbook_test workbook/workbook_test.cpp)
target_link_libraries(workbook_test PRIVATE tamsel_workbook GTest::gtest_main)
tamsel_gtest(workbook_test)

# A projection's workbook from a driver script, without a window.
add_executable(workbook_sample workbook/workbook_sample.cpp)
target_link_libraries(workbook_sample PRIVATE tamsel_ui tamsel_script)

# The same program in a folder of its own, where no module is beside it: what
# an installation without the module does.
add_executable(workbook_sample_without_module workbook/workbook_sample.cpp)
target_link_libraries(workbook_sample_without_module PRIVATE tamsel_ui tamsel_script)
set_target_properties(workbook_sample_without_module PROPERTIES
  RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/without_module/bin)
add_test(NAME workbook_missing_module_test
  COMMAND ${CMAKE_COMMAND} -DSAMPLE=$<TARGET_FILE:workbook_sample_without_module>
          -DWORK=${CMAKE_CURRENT_BINARY_DIR}/without_module/work
          -P ${CMAKE_CURRENT_SOURCE_DIR}/workbook/missing_module.cmake)
set_tests_properties(workbook_missing_module_test PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")

set(TAMSEL_XLSX_DUMP ${CMAKE_CURRENT_SOURCE_DIR}/workbook/xlsx_dump.py)

# Debian's python3, which python3-openpyxl is for.
# Read back with openpyxl: every figure, the formats, the chart, the Plan
# sheet; then LibreOffice Calc under de_DE reads the numbers as numbers.
add_test(NAME workbook_readback_test
  COMMAND /usr/bin/python3 ${CMAKE_CURRENT_SOURCE_DIR}/workbook/workbook_readback_test.py
          $<TARGET_FILE:workbook_sample> ${TAMSEL_XLSX_DUMP})
set_tests_properties(workbook_readback_test PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
add_test(NAME workbook_libreoffice_test
  COMMAND /usr/bin/python3 ${CMAKE_CURRENT_SOURCE_DIR}/workbook/workbook_libreoffice_test.py
          $<TARGET_FILE:workbook_sample>)
set_tests_properties(workbook_libreoffice_test PROPERTIES
  ENVIRONMENT "QT_QPA_PLATFORM=offscreen" SKIP_RETURN_CODE 77 TIMEOUT 300)

# Saving the workbook through the real menus and save dialog, read back and
# compared with the table on screen.
add_executable(gui_spreadsheet_test gui_spreadsheet_test.cpp)
target_link_libraries(gui_spreadsheet_test PRIVATE gui_fixture saving_helpers)
target_compile_definitions(gui_spreadsheet_test PRIVATE TAMSEL_XLSX_DUMP="${TAMSEL_XLSX_DUMP}")
add_test(NAME gui_spreadsheet_test COMMAND gui_spreadsheet_test)
set_tests_properties(gui_spreadsheet_test PROPERTIES ENVIRONMENT
  "QT_QPA_PLATFORM=offscreen;XDG_CONFIG_HOME=${CMAKE_CURRENT_BINARY_DIR}/gui_spreadsheet_config")
