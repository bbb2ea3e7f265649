"""What a screen reader reads from the real program over the accessibility
bus: the main window's figures by their accessible names, the goal's answer
and the retirement and lasts sentences as they are announced, and the error texts.
    screen_reader_test.py CASE PROGRAM     (run through on_a11y_bus.sh)"""

import sys

from screen_reader import Failure, Program

# What the start projection shows after Calculate, as the main window
# presents it: a box by its accessible name and its text; a figure in a
# label by its description and its name, which is what is read out.
BOXES = [
    ("Govt Contribution PA", "521.43"),
    ("Your Contribution", "$1,200.00"),
    ("Employer Contribution", "$1,200.00"),
    ("Total Invested PA", "2921.43"),
    ("Total Employee Contrib", "$48,000.00"),
    ("Employee Return %", "7.57"),
]
LABELS = [
    ("Fund value at the end of the term", "$277,610.39"),
    ("Retiring income per year, interest at the fund rate", "$11,104.42"),
    ("What one dollar is worth after inflation", "$0.31"),
    ("Fund value after inflation", "$85,103.36"),
    ("Retiring income after inflation", "$3,404.13"),
]
GOAL_WINDOW = "Reach a Goal - Tamsel Saver Calculator"
YEAR_BY_YEAR_WINDOW = "Year by Year - Tamsel Saver Calculator"


def calculate(p):
    p.press(p.must_find(p.main, "push button", "Calculate"))


def main_window_figures(p):
    calculate(p)
    wrong = []
    for name, figure in BOXES:
        box = p.must_find(p.main, "text", name)
        if p.text(box) != figure:
            wrong.append(f"box {name!r} reads {p.text(box)!r}, not {figure!r}")
    for description, figure in LABELS:
        label = p.must_find(p.main, "label", description=description)
        if label.get_name() != figure:
            wrong.append(f"{description!r} reads {label.get_name()!r}, not {figure!r}")
        # A reader that follows the figure hears it change.
        p.heard("object:property-change:accessible-name", description=description, name=figure)
    if wrong:
        raise Failure("\n".join(wrong))


def open_goal(p):
    calculate(p)
    p.keys("ctrl+g")
    return p.wait_for(lambda: p.window(GOAL_WINDOW), 30, "Reach a Goal window")


def goal_answer(p):
    goal = open_goal(p)
    p.type_into(p.must_find(goal, "text", "Amount to reach"), "300000")
    p.events.clear()
    p.press(p.must_find(goal, "push button", "Solve"))
    # The answer is announced wherever the focus is: a reader hears its text.
    p.heard("object:property-change:accessible-name", role="label",
            description="What it takes to reach the goal",
            name="Employee rate 4% gives a fund of $315,620.60; 3% gives $277,610.39")


def goal_problem(p):
    goal = open_goal(p)
    p.type_into(p.must_find(goal, "text", "Amount to reach"), "abc")
    p.events.clear()
    p.press(p.must_find(goal, "push button", "Solve"))
    p.heard("object:property-change:accessible-name", role="label",
            description="Why the goal cannot be worked out",
            name="The amount to reach: 'abc' is not a valid floating point value.")


def error_box(p):
    # A letter typed into the salary box: the calculator's error box.
    p.keys("a")
    box = p.wait_for(lambda: p.find(p.app, "alert"), 30, "error box")
    if box.get_name() != "Tamsel Saver Calculator":
        raise Failure(f"the error box is called {box.get_name()!r}")
    p.must_find(box, "label", "'a' is not a valid floating point value.")
    p.press(p.must_find(box, "push button", "OK"))


def retirement_sentence(p):
    calculate(p)
    p.keys("ctrl+y")
    yby = p.wait_for(lambda: p.window(YEAR_BY_YEAR_WINDOW), 30, "Year by Year window")
    # The sentence is read as the label's description: announced when the
    # part is shown, and again at each new outcome, without moving to it.
    p.press(p.must_find(yby, "check box", "Show the retirement years"))
    heard_sentence(p, "At $3,850.37 a year in today's money, the fund pays it in full for 25 years; the money "
                      "runs out in year 66, with a last payment of $0.04.")
    p.events.clear()
    p.focus(p.must_find(yby, "text", "Yearly income in today's money"))
    p.keys("ctrl+a", window="Year by Year", text="20000")
    heard_sentence(p, "At $20,000.00 a year in today's money, the fund pays it in full for 4 years; the money "
                      "runs out in year 45, with a last payment of $7,354.91.")


def lasts_sentence(p):
    calculate(p)
    p.keys("ctrl+y")
    yby = p.wait_for(lambda: p.window(YEAR_BY_YEAR_WINDOW), 30, "Year by Year window")
    # With the retirement years shown the trials go on into them; how long
    # the income lasts is announced as the retirement sentence is.
    p.press(p.must_find(yby, "check box", "Show the retirement years"))
    p.press(p.must_find(yby, "check box", "Show returns that vary"))
    p.focus(p.must_find(yby, "text", "Number of trials"))
    p.keys("ctrl+a", window="Year by Year", text="200")
    p.heard("object:property-change:accessible-description", 60, role="label",
            name="How long the income lasts in the trials",
            description="The income of $3,850.37 a year in today's money lasts until year 65 in 63 of 200 trials "
                        "(31.5 %).")


def heard_sentence(p, sentence):
    p.heard("object:property-change:accessible-description", role="label", name="How long the fund lasts",
            description=sentence)


CASES = {f.__name__: f for f in (main_window_figures, goal_answer, goal_problem, error_box, retirement_sentence,
                                 lasts_sentence)}

if __name__ == "__main__":
    case, program = sys.argv[1], sys.argv[2]
    try:
        with Program(program) as p:
            CASES[case](p)
    except Failure as failure:
        print(f"FAIL {case}: {failure}", file=sys.stderr)
        sys.exit(1)
    print(f"PASS {case}")
