# The script driver: plays user actions against the window logic.
add_executable(tamsel-script driver/main.cpp)
target_link_libraries(tamsel-script PRIVATE tamsel_script)
# Put the driver at a fixed, documented place: build/tamsel-script.
set_target_properties(tamsel-script PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR})

# Golden scripts: each scripts/NAME.txt must print exactly scripts/NAME.out.
file(GLOB golden_scripts CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/scripts/*.txt)
foreach(script ${golden_scripts})
  get_filename_component(name ${script} NAME_WE)
  add_test(NAME script.${name}
    COMMAND ${CMAKE_COMMAND} -DDRIVER=$<TARGET_FILE:tamsel-script> -DSCRIPT=${script}
            "-DEMULATOR=${CMAKE_CROSSCOMPILING_EMULATOR}"
            -P ${CMAKE_CURRENT_SOURCE_DIR}/run_golden.cmake)
endforeach()

# The driver's documentation: its worked example plays as the page shows it.
add_test(NAME script_doc.example
  COMMAND ${CMAKE_COMMAND} -DDRIVER=$<TARGET_FILE:tamsel-script> -DDOC=${PROJECT_SOURCE_DIR}/docs/script-driver.md
          -DSOURCE_DIR=${PROJECT_SOURCE_DIR} -DWORK_DIR=${CMAKE_CURRENT_BINARY_DIR}
          "-DEMULATOR=${CMAKE_CROSSCOMPILING_EMULATOR}"
          -P ${CMAKE_CURRENT_SOURCE_DIR}/run_doc_example.cmake)

add_executable(form_test form_test.cpp form_copy_test.cpp script_test.cpp)
target_link_libraries(form_test PRIVATE tamsel_checks GTest::gtest_main)
tamsel_gtest(form_test)

# The fuzz targets' committed corpora, replayed as tests (a failed check aborts).
foreach(target read_number number_text form_actions plan_reader)
  add_executable(replay_${target} fuzz/${target}_fuzz.cpp fuzz/replay_main.cpp)
  target_link_libraries(replay_${target} PRIVATE tamsel_checks)
  set_target_properties(replay_${target} PROPERTIES AUTOMOC OFF) # no Qt here
  add_test(NAME fuzz_corpus.${target} COMMAND replay_${target} ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/corpus/${target})
  # Started first: under the sanitizers a replay takes up to a minute.
  set_tests_properties(fuzz_corpus.${target} PROPERTIES COST 60)
endforeach()

# Reaching a goal: the core's search, and its answers entered by hand
# through the script driver.
add_executable(goal_test goal_test.cpp)
target_link_libraries(goal_test PRIVATE tamsel_script GTest::gtest_main)
tamsel_gtest(goal_test)

# The Reach a Goal window's words, without a screen.
add_executable(goal_texts_test goal_texts_test.cpp)
target_link_libraries(goal_texts_test PRIVATE tamsel_calc GTest::gtest_main)
tamsel_gtest(goal_texts_test)

# The plan file: saved and opened through the script driver.
add_executable(plan_file_test plan_file_test.cpp)
target_link_libraries(plan_file_test PRIVATE tamsel_checks GTest::gtest_main)
tamsel_gtest(plan_file_test)
