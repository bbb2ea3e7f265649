# Number texts: fixed and currency texts, reading numbers, locale helpers.
add_executable(numtext_test numtext_test.cpp)
target_link_libraries(numtext_test PRIVATE tamsel_calc GTest::gtest_main)
tamsel_gtest(numtext_test)

if(TAMSEL_ORACLE_TESTS)
  # Checks the number texts against exact arithmetic from GMP and MPFR.
  add_executable(numtext_oracle_test numtext_oracle_test.cpp)
  target_link_libraries(numtext_oracle_test PRIVATE tamsel_calc GTest::gtest_main ${MPFR_LIBRARY} ${GMP_LIBRARY})
  tamsel_gtest(numtext_oracle_test)
endif()
