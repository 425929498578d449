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
    elif query.startswith("alpha:"):
        x, y = (int(v) for v in query[6:].split(","))
        print(image.convert("RGBA").getpixel((x, y))[3])
    elif query == "digest":
        print(hashlib.sha256(rgb.tobytes()).hexdigest())
    else:
        x, y = (int(v) for v in query.split(","))
        print(*rgb.getpixel((x, y)))
