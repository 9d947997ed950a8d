#!/usr/bin/env python3
# Writes a spin throw's input script: taps that move the flow on, and three spins at two turns a
# second (24 degrees a 1/30 s frame) about the screen centre, lifted in the release window in the
# sector, in the window outside it, and in the last turn. Positions are the game's touch pixels
# (1024 x 768, y up); the portrait surface takes them as "y,x".
#   spin-input.py discus|shot <first spin frame>... > input.txt   (one spin per frame given)
import math
import sys

CENTRE = (512.0, 384.0)
RADIUS = 180.0
STEP = 24.0


def at(angle):
    # Clockwise from straight above, as the input measures it.
    a = math.radians(angle)
    return CENTRE[0] + RADIUS * math.sin(a), CENTRE[1] + RADIUS * math.cos(a)


def touch(frame, phase, x, y):
    return "%d touch 0:%s:%d,%d" % (frame, phase, round(y), round(x))


# Frames of each way (anticlockwise -1, clockwise 1) through the sections, then the last run's
# frames to a lift in the window and to one in the last turn.
TURNS = {"discus": ((13, -1), (16, 1)), "shot": ((13, -1), (10, 1))}
LAST = {"discus": (50, 44), "shot": (16, 10)}


def spin(kind, first, lift, turns4_only):
    lines = [touch(first, "began", 512, 300)]
    frame = first + 1
    for y in (400, 500, 564):
        lines.append(touch(frame, "moved", 512, y))
        frame += 1
    angle = 0.0
    # Anticlockwise 270 degrees, clockwise 360, then anticlockwise through the last turns.
    last = LAST[kind][1 if turns4_only else 0]
    for count, way in TURNS[kind] + ((last, -1),):
        for _ in range(count):
            angle += way * STEP
            lines.append(touch(frame, "moved", *at(angle)))
            frame += 1
    x, y = at(angle) if lift is None else lift
    lines.append(touch(frame, "ended", x, y))
    return lines, frame


def main():
    # Valid, out of the sector, dropped in the last turn.
    lifts = [(512, 600), (700, 450), None]
    kind = sys.argv[1]
    spins = [int(a) for a in sys.argv[2:]]
    lines = []
    busy = []
    for index, first in enumerate(spins):
        spun, last = spin(kind, first, lifts[index % 3], index % 3 == 2)
        lines += spun
        # After a lift in the shot's last turn the turn creeps on through the window (about 4 s),
        # where a tap would be a new touch that puts.
        creep = 140 if kind == "shot" and index % 3 == 2 else 0
        busy.append((first - 10, last + 10 + creep))
    # Taps away from the athlete every 20 frames outside the spins.
    taps = []
    for frame in range(20, spins[-1] + 400, 20):
        if not any(a <= frame <= b for a, b in busy):
            taps += [touch(frame, "began", 900, 700), touch(frame + 1, "ended", 900, 700)]
    print("\n".join(sorted(lines + taps, key=lambda line: int(line.split()[0]))))


main()
