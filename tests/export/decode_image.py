#!/usr/bin/python3
# Independent check of an exported picture: decodes it with Pillow and prints
# "FORMAT WIDTH HEIGHT MODE", then one line per query:
#   X,Y          the colour "R G B" of that pixel (0,0 is the top left)
#   alpha:X,Y    the alpha of that pixel (255 in a picture without alpha)
#   other:R,G,B  how many pixels have another colour, and the box "X0 Y0 X1 Y1" they fill
#                (inclusive; "-1 -1 -1 -1" when there are none)
#   digest       a hash of the pixels alone, equal for equal pictures in any file format
#   diff:PATH    the largest difference of one channel of one pixel from the picture in PATH
#                ("-1" when their sizes differ)
#   mean:P1,P2,…  the same for the mean of the pictures P1, P2, … (paths without commas)
#   over:R,G,B:PATH  the same for the picture composited over the colour R,G,B (0 … 255)
#   same:PATH    1 when the picture in PATH has the same mode, size and bytes (alpha
#                included), else 0
#   alphas       how many pixels have alpha 0, 255 and anything between, and how many of
#                those between have no pixel of alpha 0 or 255 within 2 pixels
import hashlib
import sys
from PIL import Image

image = Image.open(sys.argv[1])
image.load()
print(image.format, image.width, image.height, image.mode)
rgb = image.convert("RGB")
for query in sys.argv[2:]:
    if query.startswith("other:"):
        colour = tuple(int(v) for v in query[6:].split(","))
        pixels = list(rgb.getdata())
        count = 0
        x0 = y0 = x1 = y1 = -1
        for i, p in enumerate(pixels):
            if p != colour:
                x, y = i % rgb.width, i // rgb.width
                if count == 0:
                    x0, y0, x1, y1 = x, y, x, y
                x0, y0, x1, y1 = min(x0, x), min(y0, y), max(x1, x), max(y1, y)
                count += 1
        print(count, x0, y0, x1, y1)
    elif query.startswith("diff:"):
        other = Image.open(query[5:]).convert("RGB")
        if other.size != rgb.size:
            print(-1)
        else:
            print(max(abs(a - b) for p, q in zip(rgb.getdata(), other.getdata()) for a, b in zip(p, q)))
    elif query.startswith("mean:"):
        others = [list(Image.open(path).convert("RGB").getdata()) for path in query[5:].split(",")]
        if any(len(other) != rgb.width * rgb.height for other in others):
            print(-1)
        else:
            print(max(abs(a - sum(q[c] for q in qs) / len(qs))
                      for p, *qs in zip(rgb.getdata(), *others) for c, a in enumerate(p)))
    elif query.startswith("over:"):
        colour, path = query[5:].split(":", 1)
        backdrop = Image.new("RGBA", image.size, tuple(int(v) for v in colour.split(",")) + (255,))
        composite = Image.alpha_composite(backdrop, image.convert("RGBA")).convert("RGB")
        other = Image.open(path).convert("RGB")
        if other.size != composite.size:
            print(-1)
        else:
            print(max(abs(a - b) for p, q in zip(composite.getdata(), other.getdata()) for a, b in zip(p, q)))
    elif query.startswith("same:"):
        other = Image.open(query[5:])
        other.load()
        print(int(other.mode == image.mode and other.size == image.size and other.tobytes() == image.tobytes()))
    elif query == "alphas":
        a = image.convert("RGBA").getchannel("A")
        w, h = a.size
        values = a.load()
        clear = opaque = partial = lone = 0
        for y in range(h):
            for x in range(w):
                v = values[x, y]
                if v == 0:
                    clear += 1
                elif v == 255:
                    opaque += 1
                else:
                    partial += 1
                    near = [values[i, j] for j in range(max(0, y - 2), min(h, y + 3))
                            for i in range(max(0, x - 2), min(w, x + 3))]
                    if 0 not in near and 255 not in near:
                        lone += 1
        print(clear, opaque, partial, lone)
    elif query.startswith("alpha:"):
        x, y = (int(v) for v in query[6:].split(","))
        print(image.convert("RGBA").getpixel((x, y))[3])
    elif query == "digest":
        print(hashlib.sha256(rgb.tobytes()).hexdigest())
    else:
        x, y = (int(v) for v in query.split(","))
        print(*rgb.getpixel((x, y)))
