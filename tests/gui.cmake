# The Qt view driven with real keys and mouse clicks, on the offscreen platform.
find_package(Qt6 REQUIRED COMPONENTS Test)

add_library(gui_fixture STATIC gui_fixture.cpp layout_check.cpp)
target_link_libraries(gui_fixture PUBLIC tamsel_shell Qt6::Test)

foreach(area main_window mended_window spin_box about_box accessibility locale random_use goal)
  add_executable(gui_${area}_test gui_${area}_test.cpp)
  target_link_libraries(gui_${area}_test PRIVATE gui_fixture)
  add_test(NAME gui_${area}_test COMMAND gui_${area}_test)
  set_tests_properties(gui_${area}_test PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endforeach()

# The same checks at the scale factors of common high-density screens.
add_executable(gui_scaling_test gui_scaling_test.cpp)
target_link_libraries(gui_scaling_test PRIVATE gui_fixture)
foreach(scale 1 1.5 2)
  add_test(NAME gui_scaling_test_${scale} COMMAND gui_scaling_test)
  set_tests_properties(gui_scaling_test_${scale} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_SCALE_FACTOR=${scale}")
endforeach()

# The Year by Year window's table is checked against the script driver.
add_executable(gui_year_by_year_test gui_year_by_year_test.cpp)
target_link_libraries(gui_year_by_year_test PRIVATE gui_fixture tamsel_script)
add_test(NAME gui_year_by_year_test COMMAND gui_year_by_year_test)
set_tests_properties(gui_year_by_year_test PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")

# The retirement part of the Year by Year window; its layout also at the
# scale factors of high-density screens.
add_executable(gui_retirement_test gui_retirement_test.cpp)
target_link_libraries(gui_retirement_test PRIVATE gui_fixture)
add_test(NAME gui_retirement_test COMMAND gui_retirement_test)
set_tests_properties(gui_retirement_test PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
foreach(scale 1.5 2)
  add_test(NAME gui_retirement_test_scale_${scale} COMMAND gui_retirement_test textsFitAtThisScale everyPartIsReadableAtTheSmallestSize)
  set_tests_properties(gui_retirement_test_scale_${scale} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_SCALE_FACTOR=${scale}")
endforeach()

# The fees-and-tax part of the Year by Year window, also at scale 2.
add_executable(gui_costs_test gui_costs_test.cpp)
target_link_libraries(gui_costs_test PRIVATE gui_fixture saving_helpers)
target_compile_definitions(gui_costs_test PRIVATE TAMSEL_TEST_SOURCE_DIR="${CMAKE_CURRENT_SOURCE_DIR}")
foreach(scale 1 2)
  add_test(NAME gui_costs_test_scale_${scale} COMMAND gui_costs_test)
  set_tests_properties(gui_costs_test_scale_${scale} PROPERTIES ENVIRONMENT
    "QT_QPA_PLATFORM=offscreen;QT_SCALE_FACTOR=${scale};XDG_CONFIG_HOME=${CMAKE_CURRENT_BINARY_DIR}/gui_costs_config")
endforeach()

# Random use of the real window checks with the same decoder and checker as
# the fuzz target.
target_link_libraries(gui_random_use_test PRIVATE tamsel_checks)

# Saving files and the PDF report.
add_library(saving_helpers STATIC saving_helpers.cpp)
target_link_libraries(saving_helpers PUBLIC tamsel_ui Qt6::Test)

add_executable(gui_file_saving_test gui_file_saving_test.cpp)
target_link_libraries(gui_file_saving_test PRIVATE saving_helpers)
add_test(NAME gui_file_saving_test COMMAND gui_file_saving_test)
# The save dialog keeps its own settings: not in the user's.
set_tests_properties(gui_file_saving_test PROPERTIES ENVIRONMENT
  "QT_QPA_PLATFORM=offscreen;XDG_CONFIG_HOME=${CMAKE_CURRENT_BINARY_DIR}/gui_file_saving_config")

add_executable(gui_report_pdf_test gui_report_pdf_test.cpp)
target_link_libraries(gui_report_pdf_test PRIVATE saving_helpers tamsel_script)
add_test(NAME gui_report_pdf_test COMMAND gui_report_pdf_test)
set_tests_properties(gui_report_pdf_test PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")

# Saving and copying through the real menus, dialogs and windows.
add_executable(gui_saving_flow_test gui_saving_flow_test.cpp)
target_link_libraries(gui_saving_flow_test PRIVATE gui_fixture saving_helpers)
add_test(NAME gui_saving_flow_test COMMAND gui_saving_flow_test)
set_tests_properties(gui_saving_flow_test PROPERTIES ENVIRONMENT
  "QT_QPA_PLATFORM=offscreen;XDG_CONFIG_HOME=${CMAKE_CURRENT_BINARY_DIR}/gui_saving_flow_config")

# Plan files through the real dialogs, the command line and the close question.
add_executable(gui_plan_file_test gui_plan_file_test.cpp)
target_link_libraries(gui_plan_file_test PRIVATE gui_fixture saving_helpers)
add_test(NAME gui_plan_file_test COMMAND gui_plan_file_test)
set_tests_properties(gui_plan_file_test PROPERTIES ENVIRONMENT
  "QT_QPA_PLATFORM=offscreen;XDG_CONFIG_HOME=${CMAKE_CURRENT_BINARY_DIR}/gui_plan_file_config")

# The returns-that-vary part of the Year by Year window, also at scale 2.
add_executable(gui_variation_test gui_variation_test.cpp)
target_link_libraries(gui_variation_test PRIVATE gui_fixture tamsel_script)
foreach(scale 1 2)
  add_test(NAME gui_variation_test_scale_${scale} COMMAND gui_variation_test)
  set_tests_properties(gui_variation_test_scale_${scale} PROPERTIES ENVIRONMENT
    "QT_QPA_PLATFORM=offscreen;QT_SCALE_FACTOR=${scale}")
endforeach()
