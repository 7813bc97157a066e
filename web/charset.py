#!/usr/bin/python3
"""Prints every character the game can show, for the font subset: all text of the templates, texts and
deployment settings under assets/, every character of the sources under src/, printable ASCII, and
the myriad units the big numbers are written with. Usage: charset.py REPO_ROOT > chars.txt"""
import pathlib
import sys

# The units of the big numbers (万, 亿, …) and the full-width forms players type into text boxes.
EXTRA = "０１２３４５６７８９－万亿兆京垓秭穰沟涧正载极，。！？：；（）《》“”‘’、…—·％"


def game_characters(root: pathlib.Path) -> set[str]:
    chars = {chr(c) for c in range(0x20, 0x7F)} | set(EXTRA)
    files = [p for p in (root / "assets").rglob("*") if p.is_file()]
    files += [p for p in (root / "src").rglob("*") if p.suffix in (".cpp", ".h")]
    for path in files:
        try:
            chars |= set(path.read_text(encoding="utf-8"))
        except UnicodeDecodeError:
            continue  # not text
    return {c for c in chars if c.isprintable() or c == "\u3000"}


if __name__ == "__main__":
    sys.stdout.write("".join(sorted(game_characters(pathlib.Path(sys.argv[1])))))
