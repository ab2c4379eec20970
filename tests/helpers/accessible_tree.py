#!/usr/bin/python3
# Prints what a screen reader finds of one program through AT-SPI: one line
# per object, "role<TAB>name<TAB>states", indented by its depth. Exits 1 when
# the program is not on the accessibility bus.
import sys

import pyatspi

WANTED = {pyatspi.STATE_FOCUSED: "focused", pyatspi.STATE_SELECTED: "selected", pyatspi.STATE_SHOWING: "showing"}


def states(accessible):
    held = accessible.getState()
    return ",".join(word for state, word in WANTED.items() if held.contains(state))


def walk(accessible, depth):
    print("%s%s\t%s\t%s" % ("  " * depth, accessible.getRoleName(), accessible.name, states(accessible)))
    for index in range(accessible.childCount):
        child = accessible.getChildAtIndex(index)
        if child is not None:
            walk(child, depth + 1)


def main():
    name = sys.argv[1]
    desktop = pyatspi.Registry.getDesktop(0)
    for index in range(desktop.childCount):
        application = desktop.getChildAtIndex(index)
        if application is not None and application.name == name:
            walk(application, 0)
            return 0
    return 1


if __name__ == "__main__":
    sys.exit(main())
