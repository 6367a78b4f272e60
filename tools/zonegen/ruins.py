#!/usr/bin/env python3
"""Writes data/zones/ruins.txt: the Sunken Ruins (zone 4), the demo's large
zone that fills the whole 128 x 128 layer. A maze of forest corridors gives
long winding routes; clearings are lit, the deep forest is dark; ruined
halls hold doors and chests. Run by hand (python3 tools/zonegen/ruins.py);
its output is committed, and the same seed always writes the same zone."""

import random
import sys

SIZE = 128
MAZE = 25          # maze cells per side; each covers 5 x 5 map cells
STEP = 5
rng = random.Random(20261212)

# Legend characters (see the legend lines written below).
TREE, DARK, GRASS, LIT, PATH, WALL, HALL, WATER, LAVA = "T", ",", ".", "o", "=", "#", "_", "~", "^"
OPEN = {DARK, GRASS, LIT, PATH, HALL}

grid = [[TREE] * SIZE for _ in range(SIZE)]


def carve(x, y, ch):
    if 1 <= x < SIZE - 1 and 1 <= y < SIZE - 1:
        grid[y][x] = ch


# A perfect maze by depth-first search: corridors three cells wide.
links = {}
seen = {(0, 0)}
stack = [(0, 0)]
while stack:
    cx, cy = stack[-1]
    nbrs = [(cx + dx, cy + dy) for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1))
            if 0 <= cx + dx < MAZE and 0 <= cy + dy < MAZE and (cx + dx, cy + dy) not in seen]
    if not nbrs:
        stack.pop()
        continue
    n = rng.choice(nbrs)
    links.setdefault((cx, cy), set()).add(n)
    links.setdefault(n, set()).add((cx, cy))
    seen.add(n)
    stack.append(n)


def cell_origin(c):
    return STEP * c + 1


for (cx, cy) in seen:
    ox, oy = cell_origin(cx), cell_origin(cy)
    for dy in range(3):
        for dx in range(3):
            carve(ox + dx, oy + dy, GRASS)
    for (nx, ny) in links.get((cx, cy), ()):
        if nx > cx:
            for dy in range(3):
                for k in range(3, STEP + 1):
                    carve(ox + k, oy + dy, GRASS)
        if ny > cy:
            for dx in range(3):
                for k in range(3, STEP + 1):
                    carve(ox + dx, oy + k, GRASS)

# The deep forest of the north-east and south-west is dark.
for y in range(SIZE):
    for x in range(SIZE):
        if grid[y][x] == GRASS and ((x > 70 and y < 50) or (x < 50 and y > 78)):
            grid[y][x] = DARK

# Lit clearings.
clearings = []
for _ in range(14):
    cx, cy = rng.randrange(10, SIZE - 10), rng.randrange(10, SIZE - 10)
    clearings.append((cx, cy))
    for y in range(cy - 4, cy + 5):
        for x in range(cx - 4, cx + 5):
            if (x - cx) ** 2 + (y - cy) ** 2 <= 16:
                carve(x, y, LIT)

# A dirt road along the main route from the west entry to the east one.
for x in range(1, SIZE - 1):
    if grid[62][x] != TREE or x % 9 != 0:
        carve(x, 62, PATH)
        carve(x, 63, PATH)

# Ruined halls: stone walls round a cobbled floor with a door gap. The far
# hall in the south-east is the bandit chief's: its lever seals the way down
# beneath the hill and ends the campaign (data/Scripts/seal.txt).
FAR_HALL = (96, 93)
# The sealing lever stands in the open middle of the far hall's north half,
# where the view shows it: the walls stand in front of the cells next to them.
SEAL_LEVER = (100, 95)
halls = []
for hx, hy in ((20, 20), (90, 24), (24, 95), FAR_HALL, (56, 35), (58, 88)):
    w, h = 9, 7
    # A ring of open ground round the hall keeps the corridors it cuts joined.
    for y in range(hy - 1, hy + h + 1):
        for x in range(hx - 1, hx + w + 1):
            carve(x, y, GRASS)
    for y in range(hy, hy + h):
        for x in range(hx, hx + w):
            edge = y in (hy, hy + h - 1) or x in (hx, hx + w - 1)
            carve(x, y, WALL if edge else HALL)
    door = (hx + w // 2, hy + h - 1)
    carve(door[0], door[1], HALL)
    carve(door[0], door[1] + 1, GRASS)
    halls.append((hx, hy, w, h, door))

# Ponds in two clearings that hold no maze cell's centre.
def holds_maze_centre(cx, cy):
    return any((x - 2) % STEP == 0 and (y - 2) % STEP == 0
               for y in range(cy - 1, cy + 2) for x in range(cx - 1, cx + 2))


pools = [c for c in clearings if not holds_maze_centre(*c)]
for i, (cx, cy) in enumerate(pools[:3]):
    for y in range(cy - 1, cy + 2):
        for x in range(cx - 1, cx + 2):
            carve(x, y, WATER if i < 2 else LAVA)

taken = set()


def open_cells(pred=lambda x, y: True):
    return [(x, y) for y in range(2, SIZE - 2) for x in range(2, SIZE - 2)
            if grid[y][x] in OPEN and (x, y) not in taken and pred(x, y)]


def pick(pred=lambda x, y: True):
    cells = open_cells(pred)
    c = rng.choice(cells)
    taken.add(c)
    return c


out = []
w = out.append
w("# The Sunken Ruins: the demo's large zone (zone 4), a ruined forest over the")
w("# whole 128 x 128 layer: winding corridors between the trees, lit clearings,")
w("# a dark north-east and south-west, ruined halls with doors and chests, some")
w("# 60 creatures, 200 objects and 400 floor items. Benchmarks of the world and")
w("# of drawing run here. Written by tools/zonegen/ruins.py; edit that, not")
w("# this file.")
w("#")
w("# Numbers are those defined by the scenario data scripts (data/Scripts):")
w("#   floors    0 Grass, 1 Dirt Path, 2 Cobbles, 4 Shallow Pond")
w("#   terrain   1 Stone Wall, 71 Oak Tree")
w("#   creatures 30 Grey Wolf, 31 Dire Wolf, 32 Road Bandit, 33 Bandit Archer,")
w("#             34 Cellar Rat, 35 Bandit Chief")
w("#   objects   0 Wooden Door, 2 Chest, 4 Lever, 5 Spike Trap, 28 Brazier,")
w("#             29 Campfire, 31 Old Light")
w("#   items     0 Coins, 45 Short Bow, 46 Arrows, 80 Iron Sword, 160 Healing")
w("#             Draught, 410 Rusty Buckle, 433 Rat Tail, 438 Horseshoe,")
w("#             450 Broken Lute, 470 Cracked Bell, 497 Tattered Scroll")
w("zone 4")
w('name "Sunken Ruins"')
w("script ruins")
w("travel_entry 0")
w("respawn_chance 10")
w("crime_tolerance 0")
entries = [pick(lambda x, y: x < 8 and grid[y][x] == PATH), pick(lambda x, y: y < 8),
           pick(lambda x, y: y > SIZE - 9), pick(lambda x, y: x > SIZE - 9 and grid[y][x] == PATH)]
for i, (x, y) in enumerate(entries):
    w("entry %d %d %d" % (i, x, y))
w("")
w("layer 0")
w("bounds 0 0 127 127")
w("darkness 1")
w("drawing 0 1")  # stone ground
w("legend T floor 0 terrain 71 light 0")
w("legend , floor 0 light 0")
w("legend . floor 0 light 1")
w("legend o floor 0 light 3")
w("legend = floor 1 light 2")
w("legend # floor 2 terrain 1 light 1")
w("legend _ floor 2 light 2")
w("legend ~ floor 4 water light 3")
w("legend ^ floor 5 lava light 4")
# The trees just in front of each entry (drawn after it) would hide a party
# arriving there: they are felled on the map as written. Placements below
# are picked from the grid as it was, so they stay where they were.
shown = [row[:] for row in grid]
for (x, y) in entries:
    for dy in range(4):
        for dx in range(4):
            if 1 <= x + dx < SIZE - 1 and 1 <= y + dy < SIZE - 1 and shown[y + dy][x + dx] == TREE:
                shown[y + dy][x + dx] = GRASS
w("map 0 0")
for row in shown:
    w("".join(row))
w("end")
w("")
# The way out covers the outermost open column too: the map's edge column
# itself is forest, and only a party member standing in the way out is asked
# whether to leave.
w("# The west road out, back toward Thornwood: stepping onto the road's (or")
w("# the forest edge's) westernmost cells asks whether to leave.")
w("region 0 60 0 65 1")
hx, hy = halls[0][0], halls[0][1]
w("# Stepping into the first hall runs zone-script state 10.")
w("area 110 %d %d %d %d" % (hy + 1, hx + 1, hy + 5, hx + 7))
hx, hy = FAR_HALL
w("# Stepping into the far hall runs zone-script state 11: it tells of the")
w("# lever there that seals the way down, and of the old light beside it.")
w("area 111 %d %d %d %d" % (hy + 1, hx + 1, hy + 5, hx + 7))

objects = []


def fronted(x, y):
    return any(grid[y + dy][x + dx] == WALL for dx, dy in ((1, 0), (0, 1), (1, 1)))


def in_view(c, placed=(), pred=lambda x, y: True):
    """The view looks at a hall from its south-east: its south and east walls
    stand in front of the cells next to them and hide what lies there. A
    chest or lever picked there moves to the nearest free open cell clear of
    them (the cell it was picked on stays taken, so that every later
    placement stays where it was)."""
    if not fronted(*c):
        return c
    cells = [d for d in open_cells(pred) if not fronted(*d) and d not in placed and d != SEAL_LEVER]
    return min(cells, key=lambda d: (abs(d[0] - c[0]) + abs(d[1] - c[1]), d[1], d[0]))


for (hx, hy, hw, hh, door) in halls:
    objects.append("object 0 %d %d script door" % door)
    taken.add(door)
    inside = (lambda hx, hy, hw, hh: lambda x, y: hx < x < hx + hw - 1 and hy < y < hy + hh - 1)(hx, hy, hw, hh)
    chest = in_view(pick(inside), (), inside)
    objects.append("object 2 %d %d script chest" % chest)
    # (The far hall's lever is picked like the others, so that every later
    # placement stays where it was, and then set where it shows.)
    lever = in_view(pick(inside), (chest,), inside)
    if (hx, hy) == FAR_HALL:
        objects.append("object 4 %d %d script seal" % SEAL_LEVER)
    else:
        objects.append("object 4 %d %d script lever" % lever)
for (cx, cy) in clearings:
    objects.append("object 28 %d %d script lamp" % pick(lambda x, y: abs(x - cx) <= 3 and abs(y - cy) <= 3))
kinds = [("5", "trap", 70), ("29", "lamp", 40), ("2", "chest", 40), ("4", "lever", 14)]
for t, script, n in kinds:
    for _ in range(n):
        if len(objects) >= 200:
            break
        c = pick()
        if script in ("chest", "lever"):
            c = in_view(c, [tuple(int(v) for v in o.split()[2:4]) for o in objects])
        objects.append("object %s %d %d script %s" % ((t,) + c + (script,)))
while len(objects) < 200:
    objects.append("object 5 %d %d script trap" % pick())
# The old light burns in the far hall beside the sealing lever: carried off,
# it ends the campaign the other way (data/Scripts/oldlight.txt). It takes
# the place of the last trap placed, so that every other placement stays
# where it was.
OLD_LIGHT = (102, 95)
assert OLD_LIGHT not in taken and not fronted(*OLD_LIGHT), "the old light's cell is not free in view"
last_trap = max(i for i, o in enumerate(objects) if o.endswith("script trap"))
objects[last_trap] = "object 31 %d %d script oldlight" % OLD_LIGHT

# Waypoints. A far click is walked over them: from the one nearest the walker
# to the one nearest the spot clicked, each within 8 cells (either axis) of
# its cell with a clear walk line between the cell centres. Entering the zone
# links every two waypoints fewer than 7 cells apart (either axis) with a
# clear walk line, at most 8 links each, in index order. So every cell the
# party can reach needs a waypoint near it, and those links must join all
# waypoints into one net. The lines are judged here against the blocking
# shapes of the map as written (a tree its middle 128 x 128 units, walls,
# water and lava their whole cell) and of the objects that stand in the way
# for good (a chest its whole cell, a brazier or campfire the 64 x 64 units
# at its cell's corner), each grown by a margin so that a line this judges
# clear is clear in the game too. A door is taken as open: entering the zone
# links the waypoints with the doors shut, and each door relinks the ones
# round it as it opens and shuts; no waypoint stands on a door or a chest,
# where the shut door or the chest would cut it off from every other.
REACH_NEAR = 9       # a waypoint serves cells closer than this (either axis)
REACH_LINK = 7       # waypoints closer than this (either axis) are linked
MAX_LINKS = 8
MAX_WAYPOINTS = 600
MARGIN = 2           # world units added round each blocking shape


placed = {}
for o in objects:
    kind, ox, oy = (int(v) for v in o.split()[1:4])
    placed[(ox, oy)] = kind
DOOR, CHEST = 0, 2
SMALL_BLOCKERS = (28, 29)    # brazier, campfire: 64 x 64


def grown(x0, y0, x1, y1):
    return (x0 - MARGIN, y0 - MARGIN, x1 + MARGIN, y1 + MARGIN)


def blocker_rects(x, y, with_objects=True):
    rects = []
    ch = shown[y][x]
    if ch == TREE:
        rects.append(grown(x * 256 + 64, y * 256 + 64, x * 256 + 192, y * 256 + 192))
    elif ch not in OPEN:
        rects.append(grown(x * 256, y * 256, x * 256 + 256, y * 256 + 256))
    kind = placed.get((x, y)) if with_objects else None
    if kind == CHEST:
        rects.append(grown(x * 256, y * 256, x * 256 + 256, y * 256 + 256))
    elif kind in SMALL_BLOCKERS:
        rects.append(grown(x * 256, y * 256, x * 256 + 64, y * 256 + 64))
    return rects


blockers = [[blocker_rects(x, y) for x in range(SIZE)] for y in range(SIZE)]
terrain_blockers = [[blocker_rects(x, y, False) for x in range(SIZE)] for y in range(SIZE)]


def hits(rect, ax, ay, bx, by):
    """Whether the segment from (ax, ay) to (bx, by) meets the closed rect."""
    x0, y0, x1, y1 = rect
    t0, t1 = 0.0, 1.0
    for p, q in ((-(bx - ax), ax - x0), (bx - ax, x1 - ax), (-(by - ay), ay - y0), (by - ay, y1 - ay)):
        if p == 0:
            if q < 0:
                return False
            continue
        t = q / p
        if p < 0:
            t0 = max(t0, t)
        else:
            t1 = min(t1, t)
        if t0 > t1:
            return False
    return True


def line_clear(a, b, serving=False):
    """Whether the line between the cells' centres is clear; serving a cell
    b, an object on it (a chest the party walks up to) does not hide it."""
    ax, ay, bx, by = a[0] * 256 + 128, a[1] * 256 + 128, b[0] * 256 + 128, b[1] * 256 + 128
    for y in range(min(a[1], b[1]) - 1, max(a[1], b[1]) + 2):
        for x in range(min(a[0], b[0]) - 1, max(a[0], b[0]) + 2):
            if not (0 <= x < SIZE and 0 <= y < SIZE):
                continue
            rects = terrain_blockers[y][x] if serving and (x, y) == b else blockers[y][x]
            if any(hits(r, ax, ay, bx, by) for r in rects):
                return False
    return True


# The cells a party can walk to from the entries.
reach = set()
todo = [e for e in entries if shown[e[1]][e[0]] in OPEN]
reach.update(todo)
while todo:
    x, y = todo.pop()
    for nx, ny in ((x + 1, y), (x - 1, y), (x, y + 1), (x, y - 1)):
        if 0 <= nx < SIZE and 0 <= ny < SIZE and shown[ny][nx] in OPEN and (nx, ny) not in reach:
            reach.add((nx, ny))
            todo.append((nx, ny))

serves_cache = {}


def serves(c):
    if c not in serves_cache:
        serves_cache[c] = {(x, y) for y in range(c[1] - REACH_NEAR + 1, c[1] + REACH_NEAR)
                           for x in range(c[0] - REACH_NEAR + 1, c[0] + REACH_NEAR)
                           if (x, y) in reach and line_clear(c, (x, y), True)}
    return serves_cache[c]


def linkable(a, b):
    return max(abs(a[0] - b[0]), abs(a[1] - b[1])) < REACH_LINK and line_clear(a, b)


# Start from every reached cell on a corridor's middle line (clearings, halls
# and the road included), add the reached cell that serves most of what is
# still unserved until nothing is, then thin the net out.
can_hold = {c for c in reach if c not in placed or placed[c] not in (DOOR, CHEST)}
points = {c for c in can_hold if c[0] % STEP == 2 or c[1] % STEP == 2}
unserved = set(reach)
for p in points:
    unserved -= serves(p)
while unserved:
    near = {(x, y) for (ux, uy) in unserved for y in range(uy - 2, uy + 3) for x in range(ux - 2, ux + 3)
            if (x, y) in can_hold}
    best = max(sorted(near), key=lambda c: len(serves(c) & unserved))
    points.add(best)
    unserved -= serves(best)

neighbours = {p: set() for p in points}
for p in points:
    for y in range(p[1], p[1] + REACH_LINK):
        for x in range(p[0] - REACH_LINK + 1, p[0] + REACH_LINK):
            q = (x, y)
            if q in points and (y > p[1] or x > p[0]) and linkable(p, q):
                neighbours[p].add(q)
                neighbours[q].add(p)


def still_joined(p):
    """Whether p's neighbours stay joined without p over waypoints near it
    (enough for the whole net to stay in one piece)."""
    ns = neighbours[p]
    if not ns:
        return False
    first = next(iter(ns))
    got = {first}
    todo = [first]
    while todo:
        n = todo.pop()
        for m in neighbours[n]:
            if m != p and m not in got and max(abs(m[0] - p[0]), abs(m[1] - p[1])) <= 2 * REACH_LINK:
                got.add(m)
                todo.append(m)
    return ns <= got


# Drop, in reading order (so that along a corridor each kept waypoint is the
# farthest still linked to the one before), each waypoint whose cells others
# serve and whose going leaves the net in one piece.
served_by = {}
for p in points:
    for c in serves(p):
        served_by[c] = served_by.get(c, 0) + 1
for p in sorted(points, key=lambda c: (c[1], c[0])):
    if any(served_by[c] == 1 for c in serves(p)) or not still_joined(p):
        continue
    points.discard(p)
    for c in serves(p):
        served_by[c] -= 1
    for q in neighbours.pop(p):
        neighbours[q].discard(p)

# Check the net the way entering the zone links it.
nodes = sorted(points, key=lambda c: (c[1], c[0]))
if len(nodes) > MAX_WAYPOINTS:
    sys.exit("ruins.py: %d waypoints, the table holds %d" % (len(nodes), MAX_WAYPOINTS))
missed = reach - set().union(*(serves(p) for p in nodes))
if missed:
    sys.exit("ruins.py: no waypoint near %s" % sorted(missed))
wp_links = [[] for _ in nodes]
for i, a in enumerate(nodes):
    for j in range(i + 1, len(nodes)):
        if linkable(a, nodes[j]):
            if len(wp_links[i]) < MAX_LINKS:
                wp_links[i].append(j)
            if len(wp_links[j]) < MAX_LINKS:
                wp_links[j].append(i)
got = {0}
todo = [0]
while todo:
    for m in wp_links[todo.pop()]:
        if m not in got:
            got.add(m)
            todo.append(m)
if len(got) != len(nodes):
    sys.exit("ruins.py: waypoints the net does not reach: %s" % [nodes[i] for i in range(len(nodes)) if i not in got])
w("")
w("# Waypoints: one within reach of every cell a party can walk to, linked")
w("# into one net as entering the zone links them.")
for i, (x, y) in enumerate(nodes):
    w("waypoint %d %d %d links %s" % (i, x, y, " ".join(str(f) for f in wp_links[i])))

w("")
w("# Halls: a door in each gap, a chest and a lever inside; the far hall's")
w("# lever is the sealing lever, and the old light burns beside it.")
w("")
w("# Traps along the corridors, campfires and braziers, chests and levers.")
out.extend(objects)

w("")
w("# Wolves in the dark forest, bandits on the road and round the halls, rats")
w("# in the halls, the chief in the far hall.")
creatures = []
for _ in range(16):
    creatures.append("creature %d %d %d" % ((30 if rng.random() < 0.7 else 31,) + pick(lambda x, y: grid[y][x] == DARK)))
for _ in range(20):
    creatures.append("creature 32 %d %d" % pick(lambda x, y: grid[y][x] in (PATH, GRASS)))
for _ in range(12):
    creatures.append("creature 33 %d %d" % pick(lambda x, y: grid[y][x] in (GRASS, LIT)))
for _ in range(10):
    creatures.append("creature 34 %d %d" % pick(lambda x, y: grid[y][x] == HALL))
creatures.append("creature 35 %d %d" % pick(lambda x, y: grid[y][x] == HALL and x > 90 and y > 90))
out.extend(creatures)

w("")
w("# Floor items: coins, junk, weapons, arrows and draughts, some hidden in")
w("# the chests (one on each chest's cell).")
items = []
table = [(0, 120), (410, 50), (433, 40), (438, 30), (450, 30), (470, 30), (497, 20), (80, 25), (45, 15), (46, 25), (160, 15)]
for t, n in table:
    for _ in range(n):
        x, y = pick()
        extra = ""
        if t == 0:
            extra = " amount %d" % rng.randrange(1, 60)
        elif t == 46:
            extra = " amount %d" % rng.randrange(5, 25)
        items.append((t, x, y, extra))
# Every chest holds something: a share of the items, taken evenly from the
# whole table so the chests hold coins, junk, arms and arrows alike, lies
# hidden on a chest's cell instead of where it was picked.
chests = [tuple(int(v) for v in o.split()[2:4]) for o in objects if o.split()[1] == "2"]
stride = len(items) // len(chests)
for k, (cx, cy) in enumerate(chests):
    t, _, _, extra = items[k * stride]
    items[k * stride] = (t, cx, cy, " hidden" + extra)
items = ["item %d %d %d%s" % i for i in items]
out.extend(items)
assert len(items) == 400 and len(objects) == 200 and 55 <= len(creatures) <= 65
assert SEAL_LEVER not in taken, "something else was placed on the sealing lever's cell"
# A chest or lever moved into view must not share its new cell.
object_cells = [tuple(int(v) for v in o.split()[2:4]) for o in objects]
assert len(set(object_cells)) == len(object_cells), "two objects on one cell"
assert not {tuple(int(v) for v in c.split()[2:4]) for c in creatures} & set(object_cells), "a creature on an object"
assert OLD_LIGHT not in {tuple(int(v) for v in i.split()[2:4]) for i in items}, "an item on the old light"

sys.stdout.write("\n".join(out) + "\n")
