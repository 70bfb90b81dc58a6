#!/usr/bin/env python3
"""Reads a CSV file written by Quillory with Python's csv module, the way a
spreadsheet program would, and compares its rows and cells with a JSON list
of rows. With --values it also checks that every cell holds a value, not the
grid's markup (no tag of the program's own: links, fonts, bold, italic).
Exit code 0 when they match."""
import csv
import json
import re
import sys

MARKUP = re.compile(r"</?(a|font|b|i|u|br)\b[^>]*>", re.IGNORECASE)


def main():
    args = [a for a in sys.argv[1:] if a != "--values"]
    values_only = "--values" in sys.argv[1:]
    csv_path, expected_path = args[0], args[1]
    with open(csv_path, newline="", encoding="utf-8-sig") as f:
        rows = list(csv.reader(f))
    with open(expected_path, encoding="utf-8") as f:
        expected = json.load(f)
    failed = False
    if values_only:
        for i, row in enumerate(rows):
            for j, cell in enumerate(row):
                if MARKUP.search(cell):
                    print(f"row {i} column {j} holds markup: {cell!r}", file=sys.stderr)
                    failed = True
    if rows != expected:
        for i, (got, want) in enumerate(zip(rows, expected)):
            if got != want:
                print(f"row {i}: read {got!r}, expected {want!r}", file=sys.stderr)
        if len(rows) != len(expected):
            print(f"{len(rows)} rows read, {len(expected)} expected", file=sys.stderr)
        failed = True
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
