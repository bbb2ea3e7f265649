# Reading the user's locale settings from the C library.
add_executable(system_locale_test system_locale_test.cpp)
target_link_libraries(system_locale_test PRIVATE tamsel_syslocale GTest::gtest_main)
gtest_discover_tests(system_locale_test)
