add_executable(finance_test finance_test.cpp)
target_link_libraries(finance_test PRIVATE tamsel_calc GTest::gtest_main)
tamsel_gtest(finance_test)

if(TAMSEL_ORACLE_TESTS)
  # Bit-for-bit comparison with an MPFR model of the same steps.
  add_executable(finance_mpfr_test finance_mpfr_test.cpp)
  target_link_libraries(finance_mpfr_test PRIVATE tamsel_calc GTest::gtest_main
                        ${MPFR_LIBRARY} ${GMP_LIBRARY})
  tamsel_gtest(finance_mpfr_test)
endif()
