#!/usr/bin/env python3
"""Writes the Markdown of every CommonMark example as one seed file of the fuzzer.

Usage: make_seeds.py <examples.json> <output directory>
"""
import json
import os
import sys


def main() -> None:
    examples_path, output = sys.argv[1], sys.argv[2]
    os.makedirs(output, exist_ok=True)
    with open(examples_path, encoding="utf-8") as f:
        examples = json.load(f)
    for example in examples:
        path = os.path.join(output, "example-%03d.md" % example["example"])
        with open(path, "w", encoding="utf-8", newline="") as f:
            f.write(example["markdown"])


if __name__ == "__main__":
    main()
