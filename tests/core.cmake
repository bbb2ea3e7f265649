add_executable(ext80_test ext80_test.cpp)
target_link_libraries(ext80_test PRIVATE tamsel_calc GTest::gtest_main)
tamsel_gtest(ext80_test)
