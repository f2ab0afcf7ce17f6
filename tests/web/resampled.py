#!/usr/bin/python3
"""How far screenshots of the window at fractional scales are from the snapshot
resampled to their size by Pillow (bilinear, which widens its filter to the
reduction when shrinking, so every window pixel counts).

Prints one JSON line per screenshot: its size, the mean difference in levels
over every channel of every pixel, and the share of pixels with a channel more
than FAR levels away.

usage: resampled.py SNAPSHOT.png SHOT.png...
"""

import json
import sys

from PIL import Image, ImageChops, ImageStat

FAR = 64

snapshot = Image.open(sys.argv[1]).convert("RGB")
for path in sys.argv[2:]:
    shot = Image.open(path).convert("RGB")
    resampled = snapshot.resize(shot.size, Image.Resampling.BILINEAR)
    difference = ImageChops.difference(shot, resampled)
    mean = sum(ImageStat.Stat(difference).mean) / 3
    channels = difference.split()
    far = ImageChops.lighter(ImageChops.lighter(channels[0], channels[1]), channels[2])
    histogram = far.histogram()
    far_share = sum(histogram[FAR + 1:]) / (shot.size[0] * shot.size[1])
    print(json.dumps({"size": list(shot.size), "mean": mean, "farShare": far_share}))
