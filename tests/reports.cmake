# What the user takes away: the schedule as CSV and the results as text.
add_executable(reports_test schedule_csv_test.cpp)
target_link_libraries(reports_test PRIVATE tamsel_calc GTest::gtest_main)
tamsel_gtest(reports_test)

add_executable(results_text_test results_text_test.cpp)
target_link_libraries(results_text_test PRIVATE tamsel_script GTest::gtest_main)
tamsel_gtest(results_text_test)

add_executable(variation_exports_test variation_exports_test.cpp)
target_link_libraries(variation_exports_test PRIVATE tamsel_script GTest::gtest_main)
tamsel_gtest(variation_exports_test)
