# The retirement phase (its figures are also checked against MPFR in
# finance_mpfr_test).
add_executable(retirement_test retirement_test.cpp)
target_link_libraries(retirement_test PRIVATE tamsel_calc GTest::gtest_main)
tamsel_gtest(retirement_test)

# Fees and tax (their figures are also checked against MPFR in
# finance_mpfr_test).
add_executable(costs_test costs_test.cpp)
target_link_libraries(costs_test PRIVATE tamsel_calc GTest::gtest_main)
tamsel_gtest(costs_test)
