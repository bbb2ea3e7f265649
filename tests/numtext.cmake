# Number texts: fixed and currency texts, reading numbers, locale helpers.
add_executable(numtext_test numtext_test.cpp)
target_link_libraries(numtext_test PRIVATE tamsel_calc GTest::gtest_main)
gtest_discover_tests(numtext_test)

# Checks the number texts against exact arithmetic from GMP and MPFR.
add_executable(numtext_oracle_test numtext_oracle_test.cpp)
target_link_libraries(numtext_oracle_test PRIVATE tamsel_calc GTest::gtest_main ${MPFR_LIBRARY} ${GMP_LIBRARY})
gtest_discover_tests(numtext_oracle_test)
