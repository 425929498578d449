#!/usr/bin/python3
# Independent check of an exported picture: decodes it with Pillow and prints
# "FORMAT WIDTH HEIGHT MODE", then "R G B" for each "X,Y" asked for (0,0 is the top left).
import sys
from PIL import Image

image = Image.open(sys.argv[1])
image.load()
print(image.format, image.width, image.height, image.mode)
rgb = image.convert("RGB")
for spot in sys.argv[2:]:
    x, y = (int(v) for v in spot.split(","))
    print(*rgb.getpixel((x, y)))
