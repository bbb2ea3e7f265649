# The Qt view driven with real keys and mouse clicks, on the offscreen platform.
find_package(Qt6 REQUIRED COMPONENTS Test)

add_library(gui_fixture STATIC gui_fixture.cpp)
target_link_libraries(gui_fixture PUBLIC tamsel_shell Qt6::Test)

foreach(area main_window spin_box about_box random_use)
  add_executable(gui_${area}_test gui_${area}_test.cpp)
  target_link_libraries(gui_${area}_test PRIVATE gui_fixture)
  add_test(NAME gui_${area}_test COMMAND gui_${area}_test)
  set_tests_properties(gui_${area}_test PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endforeach()
# Random use of the real window checks with the same decoder and checker as
# the fuzz target.
target_link_libraries(gui_random_use_test PRIVATE tamsel_checks)
