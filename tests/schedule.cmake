# The record of periods and its year-by-year schedule (its figures are also
# checked against MPFR in finance_mpfr_test).
add_executable(schedule_test schedule_test.cpp)
target_link_libraries(schedule_test PRIVATE tamsel_script GTest::gtest_main)
tamsel_gtest(schedule_test)

# The comparison, the listener list and the schedule's texts in the core.
add_executable(schedule_texts_test schedule_texts_test.cpp)
target_link_libraries(schedule_texts_test PRIVATE tamsel_calc GTest::gtest_main)
tamsel_gtest(schedule_texts_test)

# What the Year by Year window, the CSV file and the report show, made with
# no window at all.
add_executable(schedule_view_test schedule_view_test.cpp)
target_link_libraries(schedule_view_test PRIVATE tamsel_script GTest::gtest_main)
tamsel_gtest(schedule_view_test)
