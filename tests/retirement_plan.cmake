# The retirement part's inputs and sentence (the phase's figures themselves
# are checked by the golden scripts and against MPFR).
add_executable(retirement_plan_test retirement_plan_test.cpp)
target_link_libraries(retirement_plan_test PRIVATE tamsel_script GTest::gtest_main)
tamsel_gtest(retirement_plan_test)
