# Reading the user's locale settings: from the C library, or on Windows from
# the Windows locale database.
if(WIN32)
  add_executable(system_locale_test system_locale_win_test.cpp)
  target_link_libraries(system_locale_test PRIVATE tamsel_syslocale GTest::gtest_main)
  tamsel_gtest(system_locale_test)
  if(CMAKE_CROSSCOMPILING_EMULATOR)
    # Wine takes the user's locale from the environment: once more under a
    # locale with a decimal comma. Wine writes the user's locale settings into
    # the prefix's registry at start, which every other Wine process then
    # reads as its own overrides, so this run must have the prefix alone.
    add_test(NAME system_locale_test.de_DE COMMAND system_locale_test)
    set_tests_properties(system_locale_test.de_DE PROPERTIES
      ENVIRONMENT "LC_ALL=de_DE.UTF-8;TAMSEL_EXPECT_USER_LOCALE=de-DE"
      RUN_SERIAL TRUE)
  endif()
else()
  add_executable(system_locale_test system_locale_test.cpp)
  target_link_libraries(system_locale_test PRIVATE tamsel_syslocale GTest::gtest_main)
  tamsel_gtest(system_locale_test)
endif()
