# The record of periods and its year-by-year schedule (its figures are also
# checked against MPFR in finance_mpfr_test).
add_executable(schedule_test schedule_test.cpp)
target_link_libraries(schedule_test PRIVATE tamsel_script GTest::gtest_main)
tamsel_gtest(schedule_test)
