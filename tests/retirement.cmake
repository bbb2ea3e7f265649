# The retirement phase (its figures are also checked against MPFR in
# finance_mpfr_test).
add_executable(retirement_test retirement_test.cpp)
target_link_libraries(retirement_test PRIVATE tamsel_calc GTest::gtest_main)
tamsel_gtest(retirement_test)
