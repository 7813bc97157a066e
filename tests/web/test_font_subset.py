"""The web build's font subset holds every character the game can show: all text of the templates,
texts and settings under assets/, every string literal of the sources, printable ASCII, the myriad
units of the big numbers and the full-width digits a player types. Run after scripts/web:
python3 -m unittest discover -s tests/web"""
import json
import os
import pathlib
import re
import unittest

from fontTools.ttLib import TTFont

ROOT = pathlib.Path(__file__).resolve().parents[2]
SUBSET = pathlib.Path(os.environ.get("CARTLINE_WEB_DATA", ROOT / "build-web/data")) / "generated/font/cartline-cjk.ttf"
UNITS = "万亿兆京垓秭穰沟涧正载极"
# A C++ string literal, plain or UTF-8, on one line.
LITERAL = re.compile(r'(?:u8)?"((?:[^"\\\n]|\\.)*)"')


def json_strings(value):
    if isinstance(value, str):
        yield value
    elif isinstance(value, dict):
        for k, v in value.items():
            yield k
            yield from json_strings(v)
    elif isinstance(value, list):
        for v in value:
            yield from json_strings(v)


def shown_characters():
    """Each character with where it was found, for a message that says which text lacks it."""
    found = {chr(c): "ASCII" for c in range(0x20, 0x7F)}
    found.update({c: "myriad units" for c in UNITS})
    for path in sorted((ROOT / "assets").rglob("*.json")):
        for text in json_strings(json.loads(path.read_text(encoding="utf-8"))):
            found.update({c: str(path.relative_to(ROOT)) for c in text if c.isprintable()})
    for path in sorted((ROOT / "src").rglob("*")):
        if path.suffix not in (".cpp", ".h"):
            continue
        for text in LITERAL.findall(path.read_text(encoding="utf-8")):
            found.update({c: str(path.relative_to(ROOT)) for c in text if c.isprintable() and ord(c) > 0x7E})
    return found


class FontSubsetTest(unittest.TestCase):
    def test_every_shown_character_is_in_the_subset(self):
        self.assertTrue(SUBSET.is_file(), f"{SUBSET} is missing: run scripts/web first")
        cmap = TTFont(SUBSET, fontNumber=0).getBestCmap()
        missing = {c: where for c, where in shown_characters().items() if ord(c) not in cmap and c != " " and not c.isspace()}
        self.assertEqual(missing, {}, "characters the game shows but the font subset lacks")

    def test_the_full_width_digits_a_player_types_are_in_the_subset(self):
        # A number field takes them from a Chinese input method, but only characters the font draws.
        self.assertTrue(SUBSET.is_file(), f"{SUBSET} is missing: run scripts/web first")
        cmap = TTFont(SUBSET, fontNumber=0).getBestCmap()
        self.assertEqual([c for c in "０１２３４５６７８９－" if ord(c) not in cmap], [])

    def test_the_subset_is_small(self):
        # The whole CJK font is several megabytes; the game's characters fit in a few hundred kilobytes.
        self.assertLess(SUBSET.stat().st_size, 1_000_000)


if __name__ == "__main__":
    unittest.main()
