add_executable(ext80_test ext80_test.cpp)
target_link_libraries(ext80_test PRIVATE tamsel_calc GTest::gtest_main)
tamsel_gtest(ext80_test)

if(TAMSEL_ORACLE_TESTS)
  # exp and ln against MPFR's correctly rounded values.
  add_executable(ext80_oracle_test ext80_oracle_test.cpp)
  target_link_libraries(ext80_oracle_test PRIVATE tamsel_calc GTest::gtest_main ${MPFR_LIBRARY})
  tamsel_gtest(ext80_oracle_test)
endif()
