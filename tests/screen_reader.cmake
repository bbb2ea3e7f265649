# What a screen reader reads from the real program: each case starts it on a
# private X screen with its own D-Bus session and accessibility (AT-SPI) bus
# and reads it through python3-pyatspi (Debian's python3). A case whose bus
# does not start fails.
set(screen_reader_dir ${CMAKE_CURRENT_SOURCE_DIR}/screen_reader)
foreach(case main_window_figures goal_answer goal_problem error_box retirement_sentence lasts_sentence)
  add_test(NAME screen_reader.${case}
    COMMAND bash ${screen_reader_dir}/on_a11y_bus.sh /usr/bin/python3 ${screen_reader_dir}/screen_reader_test.py
            ${case} $<TARGET_FILE:tamsel-saver>)
  set_tests_properties(screen_reader.${case} PROPERTIES TIMEOUT 300)
endforeach()
