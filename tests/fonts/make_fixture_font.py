#!/usr/bin/python3
# Writes the fixture face of the outline tests: a TrueType face whose glyphs show the hard
# cases of contours (overlap, touch, wrong winding, thin ring, small dot); and, when a second
# file is named, the same face with a damaged glyph at "K". Usage: OUTPUT.ttf [DAMAGED.ttf]
import math
import sys
from fontTools.fontBuilder import FontBuilder
from fontTools.pens.ttGlyphPen import TTGlyphPen

def rect(pen, x0, y0, x1, y1, clockwise=True):
    pts = [(x0, y0), (x0, y1), (x1, y1), (x1, y0)]  # clockwise in y-up
    if not clockwise: pts.reverse()
    pen.moveTo(pts[0])
    for p in pts[1:]: pen.lineTo(p)
    pen.closePath()

def circle(pen, cx, cy, r, clockwise=True):
    # eight quadratic arcs, on-curve points at the octants
    n = 8
    k = r / math.cos(math.pi / n)
    pts = []
    for i in range(n):
        a = (2 * math.pi * i / n) * (-1 if clockwise else 1)
        b = (2 * math.pi * (i + 0.5) / n) * (-1 if clockwise else 1)
        pts.append(((cx + r * math.cos(a)), (cy + r * math.sin(a))))
        pts.append(((cx + k * math.cos(b)), (cy + k * math.sin(b))))
    pts = [(round(x), round(y)) for x, y in pts]
    pen.moveTo(pts[0])
    for i in range(n):
        pen.qCurveTo(pts[2 * i + 1], pts[(2 * i + 2) % (2 * n)])
    pen.closePath()

glyphs = {}
def glyph(name, draw):
    pen = TTGlyphPen(None)
    draw(pen)
    glyphs[name] = pen.glyph()

# A: two overlapping squares; B: a square over a smaller one wound the same way (no hole under
# the non-zero rule); C: a square with a hole, both wound against the face's convention;
# D: squares touching at a corner; E: squares sharing part of an edge; F: a ring 0.02 em thin;
# G: a dot of radius 0.05 em.
glyph(".notdef", lambda p: rect(p, 100, 0, 500, 700))
glyph("space", lambda p: None)
glyph("overlap", lambda p: (rect(p, 100, 0, 500, 400), rect(p, 300, 200, 700, 600)))
glyph("samehole", lambda p: (rect(p, 100, 0, 700, 600), rect(p, 300, 200, 500, 400)))
glyph("reversed", lambda p: (rect(p, 100, 0, 700, 600, False), rect(p, 300, 200, 500, 400, True)))
glyph("cornertouch", lambda p: (rect(p, 100, 0, 400, 300), rect(p, 400, 300, 700, 600)))
glyph("edgetouch", lambda p: (rect(p, 100, 0, 400, 300), rect(p, 400, 100, 700, 400)))
glyph("thinring", lambda p: (circle(p, 400, 350, 300), circle(p, 400, 350, 280, False)))
glyph("dot", lambda p: circle(p, 300, 300, 50))
# H: a square with 3 x 3 square holes in rows and columns (holes level with each other);
# I: squares nested four deep, a ring with a ring inside it; J: two arrows drawn as one contour
# that touches itself, where their heads meet on the line of their bases.
def grid(pen):
    rect(pen, 100, 0, 700, 600)
    for i in range(3):
        for j in range(3):
            rect(pen, 160 + 180 * i, 60 + 180 * j, 280 + 180 * i, 180 + 180 * j, False)
def nested(pen):
    for k in range(4):
        rect(pen, 100 + 60 * k, 60 * k, 700 - 60 * k, 600 - 60 * k, k % 2 == 0)
def polygon(pen, pts):
    pen.moveTo(pts[0])
    for q in pts[1:]: pen.lineTo(q)
    pen.closePath()
def arrows(pen):
    polygon(pen, [(815, 555), (667, 555), (667, 0), (593, 0), (593, 555), (297, 555), (297, 0), (223, 0), (223, 555),
                  (75, 555), (260, 740), (445, 555), (630, 740)])
# L, M: a square with two, and three, holes side by side at one height (their tops, bottoms and
# rightmost points level).
def holesInARow(pen, count):
    rect(pen, 100, 0, 700, 600)
    width = 480 // count
    for i in range(count):
        rect(pen, 130 + width * i, 150, 130 + width * i + width - 40, 450, False)
glyph("holegrid", grid)
glyph("twoholes", lambda p: holesInARow(p, 2))
glyph("threeholes", lambda p: holesInARow(p, 3))
glyph("nested", nested)
glyph("arrows", arrows)
names = [".notdef", "space", "overlap", "samehole", "reversed", "cornertouch", "edgetouch", "thinring", "dot",
         "holegrid", "nested", "arrows"]
later = ["twoholes", "threeholes"]  # after the damaged glyph, which keeps its index 12
cmap = {0x20: "space", ord("A"): "overlap", ord("B"): "samehole", ord("C"): "reversed", ord("D"): "cornertouch",
        ord("E"): "edgetouch", ord("F"): "thinring", ord("G"): "dot", ord("H"): "holegrid", ord("I"): "nested",
        ord("J"): "arrows", ord("L"): "twoholes", ord("M"): "threeholes"}

def save(path, damaged):
    order, codes, shapes = list(names), dict(cmap), dict(glyphs)
    if damaged:  # K: a composite glyph that contains itself, which FreeType refuses to load
        pen = TTGlyphPen({"overlap": None})
        pen.addComponent("overlap", (1, 0, 0, 1, 0, 0))
        shapes["selfcomposite"] = pen.glyph()
        order.append("selfcomposite")
        codes[ord("K")] = "selfcomposite"
    order += later
    fb = FontBuilder(1000, isTTF=True)
    fb.setupGlyphOrder(order)
    fb.setupCharacterMap(codes)
    fb.setupGlyf(shapes)
    fb.setupHorizontalMetrics({n: (800, 0) for n in order})
    fb.setupHorizontalHeader(ascent=800, descent=-200)
    fb.setupNameTable({"familyName": "Glintara Fixture", "styleName": "Regular"})
    fb.setupOS2()
    fb.setupPost()
    if damaged:
        fb.font["glyf"]["selfcomposite"].components[0].glyphName = "selfcomposite"
        fb.font.recalcBBoxes = False  # a bounding box of the glyph would never be found
    fb.save(path)

save(sys.argv[1], False)
if len(sys.argv) > 2:
    save(sys.argv[2], True)
