#!/usr/bin/python3
# Writes the outline fuzz target's seeds: small faces (the outline tests' fixture face, the
# same with a damaged glyph, and a CFF face with a ligature and kerning) each followed by the
# target's trailer (marker, choices byte, text). Usage: FOLDER
import os
import subprocess
import sys
import tempfile
from fontTools.feaLib.builder import addOpenTypeFeaturesFromString
from fontTools.fontBuilder import FontBuilder
from fontTools.pens.t2CharStringPen import T2CharStringPen

MARKER = b"\0GLT"
folder = sys.argv[1]
here = os.path.dirname(os.path.abspath(__file__))

def cff_face(path):
    names = [".notdef", "space", "f", "i", "f_i", "A", "V", "acutecomb"]
    def box(pen, x0, y0, x1, y1):
        pen.moveTo((x0, y0)); pen.lineTo((x1, y0)); pen.lineTo((x1, y1)); pen.lineTo((x0, y1)); pen.closePath()
    shapes = {
        ".notdef": lambda p: box(p, 50, 0, 450, 700),
        "space": lambda p: None,
        "f": lambda p: (box(p, 100, 0, 200, 700), box(p, 100, 600, 400, 700)),
        "i": lambda p: (box(p, 100, 0, 200, 500), box(p, 100, 600, 200, 700)),
        "f_i": lambda p: (box(p, 100, 0, 200, 700), box(p, 100, 600, 600, 700), box(p, 500, 0, 600, 600)),
        "A": lambda p: (p.moveTo((0, 0)), p.lineTo((300, 700)), p.lineTo((600, 0)), p.closePath()),
        "V": lambda p: (p.moveTo((0, 700)), p.curveTo((100, 300), (200, 100), (300, 0)),
                        p.lineTo((600, 700)), p.closePath()),
        "acutecomb": lambda p: box(p, -200, 750, -100, 850),
    }
    strings = {}
    for n in names:
        pen = T2CharStringPen(600, None)
        shapes[n](pen)
        strings[n] = pen.getCharString()
    fb = FontBuilder(1000, isTTF=False)
    fb.setupGlyphOrder(names)
    fb.setupCharacterMap({0x20: "space", 0x66: "f", 0x69: "i", 0x41: "A", 0x56: "V", 0x301: "acutecomb"})
    fb.setupCFF("GlintaraSeed", {"FullName": "Glintara Seed"}, strings, {})
    fb.setupHorizontalMetrics({n: (0 if n == "acutecomb" else 600, 0) for n in names})
    fb.setupHorizontalHeader(ascent=800, descent=-200)
    fb.setupNameTable({"familyName": "Glintara Seed", "styleName": "Regular"})
    fb.setupOS2()
    fb.setupPost()
    addOpenTypeFeaturesFromString(fb.font, """
languagesystem DFLT dflt; languagesystem latn dflt;
feature liga { sub f i by f_i; } liga;
feature kern { pos A V -120; } kern;
markClass acutecomb <anchor -150 700> @TOP;
feature mark { pos base [A V f i] <anchor 300 700> mark @TOP; } mark;
""")
    fb.save(path)

with tempfile.TemporaryDirectory() as scratch:
    fixture, damaged, cff = (os.path.join(scratch, n) for n in ("fixture.ttf", "damaged.ttf", "seed.otf"))
    subprocess.run([os.path.join(here, "..", "fonts", "make_fixture_font.py"), fixture, damaged], check=True)
    cff_face(cff)
    # name: face, choices (bit 0 kerning, bit 1 face index, bits 2-3 deviation), text
    seeds = {
        "fixture-all-glyphs": (fixture, 1, "ABCDEFGHIJ"),
        "fixture-codes-two-lines": (fixture, 0, "AB\rCD\nE"),
        "fixture-fine-deviation": (fixture, 1 | 4, "FGI"),
        "fixture-fallback-marks": (fixture, 1, "A\u0301\u20acJ\u05d0"),
        "damaged-glyph-k": (damaged, 1, "AKB"),
        "damaged-codes": (damaged, 0, "KK"),
        "cff-ligature-kerning": (cff, 1, "fi AV A\u0301"),
        "cff-codes-coarse": (cff, 8, "fiAV"),
        "cff-second-face-index": (cff, 2 | 1, "fi"),
    }
    for name, (face, choices, text) in seeds.items():
        with open(face, "rb") as f:
            data = f.read()
        with open(os.path.join(folder, name), "wb") as out:
            out.write(data + MARKER + bytes([choices]) + text.encode("utf-8"))
