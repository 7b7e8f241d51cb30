"""Reads the whole accessibility tree of one process over and over, as a screen
reader's review does, until the file `stop` appears; then prints how many
complete passes it made. Objects that vanish mid-read are skipped.

Usage: read_tree_loop.py <pid> <stop file>"""

import os
import sys

import atspi_reader as ax


def read_everything(node):
    for child in ax.children(node):
        child.name
        child.description
        child.getRole()
        child.getState()
        read_everything(child)


def main():
    pid, stop = int(sys.argv[1]), sys.argv[2]
    passes = 0
    while not os.path.exists(stop):
        try:
            app = ax.app_of_process(pid)
            if app is not None:
                read_everything(app)
                passes += 1
        except Exception:  # noqa: BLE001 - a screen changing under the reader
            pass
    print(passes, flush=True)


if __name__ == "__main__":
    main()
