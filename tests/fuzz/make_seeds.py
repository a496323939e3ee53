#!/usr/bin/env python3
"""Writes the seed corpus of the fuzzer: the Markdown of every CommonMark example and of every
example of the extension fixture files, one small file each (examples of the same text are
written once).

Usage: make_seeds.py <examples.json> <output directory> <fixture file>...
"""
import hashlib
import json
import os
import sys

FENCE = "`" * 32
OPENING = FENCE + " example"


def fixture_examples(path):
    """The Markdown of each example of a fixture file ("→" stands for a tab)."""
    markdown, inside, before_dot = [], False, False
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if not inside:
                if line.startswith(OPENING):
                    inside, before_dot, markdown = True, True, []
            elif line == FENCE:
                inside = False
                yield "".join(markdown).replace("→", "\t")
            elif before_dot and line == ".":
                before_dot = False
            elif before_dot:
                markdown.append(line + "\n")


def main() -> None:
    examples_path, output, fixtures = sys.argv[1], sys.argv[2], sys.argv[3:]
    os.makedirs(output, exist_ok=True)
    texts = []
    with open(examples_path, encoding="utf-8") as f:
        texts.extend(example["markdown"] for example in json.load(f))
    for path in fixtures:
        texts.extend(fixture_examples(path))
    for text in texts:
        data = text.encode("utf-8")
        name = hashlib.sha1(data).hexdigest()[:16] + ".md"
        with open(os.path.join(output, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
