/*
 * Holds the wording of the help panel as a list of display lines, kept apart from the code that
 * lays out the window. DesignedForm joins them with newlines into the read-only memo MemHelp.
 */
#include "calc/form/tform1.h"

namespace tamsel {

// The list is built on the first call and lives until the program ends, so callers may keep the
// reference. A change to the wording reaches the panel only when a form is built.
const std::vector<std::string>& helpLines()
{
    // Each string needs its comma: two literals side by side would silently become one line. Empty
    // strings give blank lines. The text quotes rules kept elsewhere, such as the 2.5% raise,
    // which is the factor 1.025 in BtnCalcClick, so both must change together.
    static const std::vector<std::string> lines = {
        "\tBasic Operation",
        "Any white boxes can be changed. ",
        "Set Salary, Deduction, Contribution, rates as desired",
        "and note the calculated Total Invested P.A.",
        "Adjust Fund Rate and Term as needed.",
        "Click CALCULATE to see the Future Fund Value ",
        "and income per annum.",
        "",
        "\tRe-Investment Mode",
        "This allows for investment strategy changes over time. ",
        "Obviously your salary is going to increase over your ",
        "working life. Can auto increase Salary each period.",
        "It is also wise to decrease the risk of an investment ",
        "by choosing lower rates closer to maturity.",
        "",
        "Set the Term to a shorter period - say 10 years.",
        "Put the fund rate up high - say 10%.",
        "Tick Increase Salary checkbox for 2.5% P.A.",
        "Tick Re-Invest checkbox.",
        "Click Calculate and note the Period of 10 years.",
        "Adjust your Salary to reflect any change due ",
        "inflation, promotions, or to what one expects.",
        "Reduce the fund rate a bit to reflect an acceptable risk ",
        "for the time remaining until retirement.",
        "Click Calculate again and note the 20 year period.",
        "Repeat above as required and Calculate again.",
        "Continue until retirement.",
        "Untick the Re-Invest box to reset.",
        "",
        "Notes:",
        "The Employee Return is the % rate to acheive the same",
        "return if your contributions were in a bank. For those ",
        "starting near 65 this is a case where the return seems ",
        "to good to be true, but the 60% return is for real and ",
        "virtually guaranteed.",
        "When less than 10 years are being considered, try ",
        "adjusting the fund rate down to 1% and observe the ",
        "small ",
        "difference it makes.",
        "Conversely, for a full working life, try a high fund rate for",
        "the first half of the whole term.",
        "Funds may quote their rate as being after tax and ",
        "over inflation. For these you should increase their rate ",
        "by the chosen rate of inflation, use re-invest mode and ",
        "adjust your salary for each iteration.",
    };
    return lines;
}

} // namespace tamsel
