#!/usr/bin/env python3
"""Reads a CSV file written by Quillory with Python's csv module, the way a
spreadsheet program would, and compares its rows and cells with a JSON list
of rows. Exit code 0 when they match."""
import csv
import json
import sys


def main():
    csv_path, expected_path = sys.argv[1], sys.argv[2]
    with open(csv_path, newline="", encoding="utf-8-sig") as f:
        rows = list(csv.reader(f))
    with open(expected_path, encoding="utf-8") as f:
        expected = json.load(f)
    if rows != expected:
        for i, (got, want) in enumerate(zip(rows, expected)):
            if got != want:
                print(f"row {i}: read {got!r}, expected {want!r}", file=sys.stderr)
        if len(rows) != len(expected):
            print(f"{len(rows)} rows read, {len(expected)} expected", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
