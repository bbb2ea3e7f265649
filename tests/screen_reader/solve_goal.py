"""Types an amount into the open Reach a Goal window of a running program
and presses Solve, through the accessibility bus (a window opened on a bare X
screen gets no keyboard):
    solve_goal.py PID AMOUNT"""

import sys

from screen_reader import Failure, Program

try:
    p = Program(pid=int(sys.argv[1]))
    goal = p.wait_for(lambda: p.window("Reach a Goal - Tamsel Saver Calculator"), 30, "Reach a Goal window")
    p.type_into(p.must_find(goal, "text", "Amount to reach"), sys.argv[2])
    p.press(p.must_find(goal, "push button", "Solve"))
    p.close()
except Failure as failure:
    sys.exit(f"solve_goal: {failure}")
