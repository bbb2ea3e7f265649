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

# Returns that vary (the defined examples are golden scripts).
add_executable(varying_test varying_test.cpp)
target_link_libraries(varying_test PRIVATE tamsel_script GTest::gtest_main)
target_compile_definitions(varying_test PRIVATE
  TAMSEL_QUANTILES_FILE="${PROJECT_SOURCE_DIR}/calc/numbers/data/normal-quantiles.txt")
tamsel_gtest(varying_test)
