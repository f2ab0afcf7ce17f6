#!/usr/bin/python3
"""The window's tilt of the crescent, held against the real sky.

For every lunation of several years, an ephemeris (PyEphem) gives the
direction of the lit side on the observer's sky for the crescent four days
after new Moon at dusk (the waxing pictures) and four days before new Moon at
dawn (the waning pictures), at the seven latitudes of the latitude panel.
The direction is measured as the window measures it: in degrees
counter-clockwise from "to the right", with "up" towards the zenith, for an
observer facing the Moon.

The window's model is a teaching simplification (a base for the latitude and
a sinusoid for the season), so its angles are not the sky's. What must hold
is the course through the year: at every latitude where the crescent is
seen often enough, the window's angle month by month must rise and fall with
the sky's (correlation well above zero), and lie on the same side of the
horizontal. A seasonal term with the wrong sign turns the correlation
negative and fails.

Usage: sky_test.py TILT_TABLE   (the program that prints the window's turns)
"""

import math
import subprocess
import sys

import ephem

LATITUDES = [90, 60, 30, 0, -30, -60, -90]  # box 0 .. 6
YEARS = range(2019, 2027)
DAYS_FROM_NEW = 4.0
MIN_MOON_ALTITUDE = math.radians(3)
MIN_CORRELATION = 0.8
MIN_MONTHS = 8  # months with a visible crescent before a latitude counts


def unit(alt, az):
    """Direction in the horizon frame: x north, y east, z up."""
    return (math.cos(alt) * math.cos(az), math.cos(alt) * math.sin(az), math.sin(alt))


def dot(a, b):
    return sum(p * q for p, q in zip(a, b))


def lit_side_on_screen(moon, sun):
    """Direction from the Moon's centre towards the Sun along the sky, in
    degrees counter-clockwise from the observer's right, up being the zenith."""
    m = unit(moon.alt, moon.az)
    s = unit(sun.alt, sun.az)
    k = dot(s, m)
    t = tuple(si - k * mi for si, mi in zip(s, m))
    h, a = float(moon.alt), float(moon.az)
    up = (-math.sin(h) * math.cos(a), -math.sin(h) * math.sin(a), math.cos(h))
    right = (-math.sin(a), math.cos(a), 0.0)
    return math.degrees(math.atan2(dot(t, up), dot(t, right))) % 360


def crescent_at_twilight(latitude, day, evening):
    """The lit side's direction on the day given (an ephem date), at the
    twilight when the Sun is nearest 6° below the horizon while the Moon is
    up; None when the crescent cannot be seen that day."""
    obs = ephem.Observer()
    obs.lat = str(latitude)
    obs.lon = "0"
    obs.elevation = 0
    obs.pressure = 0  # no refraction: geometry only
    moon, sun = ephem.Moon(), ephem.Sun()
    best = None
    steps = 144
    for i in range(steps + 1):
        t = ephem.Date(day - 0.5 + i / steps)
        obs.date = t
        # The Sun first: most of the day is not twilight, and the Moon, the
        # dearer of the two to compute, is then not needed.
        sun.compute(obs)
        if sun.alt > 0 or sun.alt < math.radians(-18):
            continue
        # Dusk has the Sun in the west (azimuth past 180°), dawn in the east.
        if (float(sun.az) > math.pi) != evening:
            continue
        moon.compute(obs)
        if moon.alt < MIN_MOON_ALTITUDE:
            continue
        score = abs(math.degrees(sun.alt) + 6)
        if best is None or score < best[0]:
            best = (score, lit_side_on_screen(moon, sun))
    return None if best is None else best[1]


def circular_mean(angles):
    x = sum(math.cos(math.radians(a)) for a in angles)
    y = sum(math.sin(math.radians(a)) for a in angles)
    return math.degrees(math.atan2(y, x)) % 360


def sky_by_month(latitude, evening):
    """Month (1..12) -> mean direction of the lit side, over the years."""
    samples = {m: [] for m in range(1, 13)}
    for year in YEARS:
        d = ephem.Date(f"{year}/1/1")
        end = ephem.Date(f"{year + 1}/1/1")
        while True:
            new = ephem.next_new_moon(d)
            if new >= end:
                break
            day = new + DAYS_FROM_NEW if evening else new - DAYS_FROM_NEW
            direction = crescent_at_twilight(latitude, day, evening)
            if direction is not None:
                samples[ephem.Date(day).tuple()[1]].append(direction)
            d = new + 1
    return {m: circular_mean(v) for m, v in samples.items() if v}


def window_turns(tilt_table):
    out = subprocess.run([tilt_table], check=True, capture_output=True, text=True).stdout
    panel, strip = {}, {}
    for line in out.split("\n"):
        if not line.strip():
            continue
        kind, where, waning, month, angle = line.split()
        table = panel if kind == "panel" else strip
        table[(int(where), waning == "1", int(month))] = int(angle)
    return panel, strip


def lit_direction(turn, waning):
    """The phase image is lit on the right while waxing and on the left while
    waning; the window turns it counter-clockwise by `turn` degrees."""
    return (turn + (180 if waning else 0)) % 360


def correlation(xs, ys):
    n = len(xs)
    mx, my = sum(xs) / n, sum(ys) / n
    sxy = sum((x - mx) * (y - my) for x, y in zip(xs, ys))
    sxx = sum((x - mx) ** 2 for x in xs)
    syy = sum((y - my) ** 2 for y in ys)
    if sxx == 0 or syy == 0:
        return float("nan")
    return sxy / math.sqrt(sxx * syy)


def compare(window, sky):
    """Correlation of the two courses over the months the sky has, with the
    sky's angles unwrapped next to the window's, and the mean difference."""
    months = sorted(sky)
    w = [window[m] for m in months]
    s = [w_m + ((sky[m] - w_m + 180) % 360 - 180) for m, w_m in zip(months, w)]
    mean_gap = sum(abs(a - b) for a, b in zip(w, s)) / len(months)
    return correlation(w, s), mean_gap, len(months)


def below_horizontal(direction):
    return 180 < direction % 360 < 360


def near_horizontal(direction, within=10):
    """Within `within` degrees of lying flat, where above or below says little."""
    d = direction % 180
    return min(d, 180 - d) < within


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    panel, strip = window_turns(sys.argv[1])
    failures = []
    checked = 0
    print(f"{'source':6} {'lat':>4} {'crescent':8} {'months':>6} {'r':>6} {'r, sign flipped':>15} {'mean gap':>8}")
    for box, latitude in enumerate(LATITUDES):
        for waning in (False, True):
            sky = sky_by_month(latitude, evening=not waning)
            for name, table, key in (("panel", panel, box), ("strip", strip, 30 * box)):
                window = {m: lit_direction(table[(key, waning, m)], waning) for m in range(1, 13)}
                # The same model with the seasonal term's sign turned over:
                # the check must reject it.
                base = {m: lit_direction(360 - 30 * box if not waning else 30 * box, waning)
                        for m in range(1, 13)}
                flipped = {m: 2 * base[m] - window[m] for m in range(1, 13)}
                label = "dusk" if not waning else "dawn"
                if len(sky) < MIN_MONTHS:
                    print(f"{name:6} {latitude:4} {label:8} {len(sky):6}   (crescent too rarely up)")
                    continue
                r, gap, n = compare(window, sky)
                r_flipped, _, _ = compare(flipped, sky)
                print(f"{name:6} {latitude:4} {label:8} {n:6} {r:6.2f} {r_flipped:15.2f} {gap:8.1f}")
                checked += 1
                where = f"{name} at {latitude}°, {label}"
                if not r >= MIN_CORRELATION:
                    failures.append(f"{where}: correlation {r:.2f} with the sky")
                if not r_flipped < 0:
                    failures.append(f"{where}: a flipped seasonal term is not rejected ({r_flipped:.2f})")
                for m in sky:
                    if below_horizontal(window[m]) != below_horizontal(sky[m]) and \
                            not near_horizontal(sky[m]):
                        failures.append(f"{where}, month {m}: window {window[m]}°, sky {sky[m]:.0f}°:"
                                        " the lit side is on the other side of the horizontal")
    if checked == 0:
        failures.append("no latitude had enough crescents to compare")
    for f in failures:
        print("FAIL:", f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
