#!/usr/bin/env python3
"""Writes data/zones/ruins.txt: the Sunken Ruins (zone 4), the demo's large
zone that fills the whole 128 x 128 layer. A maze of forest corridors gives
long winding routes; clearings are lit, the deep forest is dark; ruined
halls hold doors and chests. Run by hand (python3 tools/zonegen/ruins.py);
its output is committed, and the same seed always writes the same zone.

The way from the west road to the lever in the far hall, where the campaign
ends, is the zone's main route. A dirt path marks it; on it a party fresh
from Thornwood Edge meets a few fights it can win, one at a time, finds
draughts in the chests beside it and rests by a campfire half way and by
another before it meets the bandit chief, who waits in the open beside the
path before the far hall. The zone's other foes keep to the forest off it.

Every foe stands where the party sees it and the cells it fights from: the
view looks from the south-east, so a wall or a tree's crown on the cell
south, east or south-east of another is drawn over what stands there. Round
each foe the trees are felled, and no wall stands in front of its fighting
ground (the cells within two of it) or between it and them."""

import heapq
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


def dark_forest(x, y):
    """The deep forest of the north-east and south-west is dark."""
    return (x > 70 and y < 50) or (x < 50 and y > 78)


for y in range(SIZE):
    for x in range(SIZE):
        if grid[y][x] == GRASS and dark_forest(x, y):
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

# A dirt road across the forest from the west entry to the east one (east of
# where the path to the far hall leaves it, it is grass on the map as written).
for x in range(1, SIZE - 1):
    carve(x, 62, PATH)
    carve(x, 63, PATH)

# Ruined halls: stone walls round a cobbled floor with a door gap. The far
# hall in the south-east is the bandit chief's: its lever seals the way down
# beneath the hill and ends the campaign (data/Scripts/seal.txt). Its door
# is long gone, and its gap three cells wide, so that the party sees into
# the hall as it comes.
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
    gap = (-1, 0, 1) if (hx, hy) == FAR_HALL else (0,)
    for dx in gap:
        carve(door[0] + dx, door[1], HALL)
        carve(door[0] + dx, door[1] + 1, GRASS)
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


def chebyshev(a, b):
    return max(abs(a[0] - b[0]), abs(a[1] - b[1]))


entries = [pick(lambda x, y: x < 8 and grid[y][x] == PATH), pick(lambda x, y: y < 8),
           pick(lambda x, y: y > SIZE - 9), pick(lambda x, y: x > SIZE - 9 and grid[y][x] == PATH)]


# ---------------------------------------------------------------------------
# The main route: from the west entry, where the travel map sets the party
# down, to the sealing lever. It keeps to the middle lines of the corridors
# (where no tree stands beside it in front) wherever it can.

def route_between(a, b, avoid=()):
    def cost(x, y):
        return 1 if x % STEP == 2 or y % STEP == 2 or grid[y][x] in (HALL, LIT, PATH) else 3
    best = {a: 0}
    came = {a: None}
    todo = [(0, a)]
    while todo:
        d, c = heapq.heappop(todo)
        if c == b:
            break
        if d > best[c]:
            continue
        x, y = c
        for n in ((x + 1, y), (x - 1, y), (x, y + 1), (x, y - 1)):
            if grid[n[1]][n[0]] in OPEN and n not in avoid:
                nd = d + cost(*n)
                if nd < best.get(n, 1 << 30):
                    best[n] = nd
                    came[n] = c
                    heapq.heappush(todo, (nd, n))
    path = []
    c = b
    while c is not None:
        path.append(c)
        c = came[c]
    return path[::-1]


route = route_between(entries[0], SEAL_LEVER)


def near_route(c, d):
    return any(chebyshev(c, r) < d for r in route)


# ---------------------------------------------------------------------------
# Foes. Each stands on open ground: round it the trees are felled (its
# fighting ground, the cells within two of it, and the cells in front of
# them), and it is placed only where no wall stands in front of a cell of
# that ground or between it and the cell.

GROUND = 2


def walls_between(a, b):
    """Whether a wall cell stands on the line between the cells' middles."""
    ax, ay, bx, by = a[0] + 0.5, a[1] + 0.5, b[0] + 0.5, b[1] + 0.5
    for y in range(min(a[1], b[1]), max(a[1], b[1]) + 1):
        for x in range(min(a[0], b[0]), max(a[0], b[0]) + 1):
            if grid[y][x] == WALL and segment_meets_rect((x, y, x + 1, y + 1), ax, ay, bx, by):
                return True
    return False


def segment_meets_rect(rect, ax, ay, bx, by):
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


def fighting_ground(c):
    """The open cells within GROUND of c that a walk from c reaches inside
    that square."""
    got = {c}
    todo = [c]
    while todo:
        x, y = todo.pop()
        for dy in (-1, 0, 1):
            for dx in (-1, 0, 1):
                n = (x + dx, y + dy)
                if n not in got and chebyshev(n, c) <= GROUND and grid[n[1]][n[0]] in OPEN:
                    got.add(n)
                    todo.append(n)
    return got


def felled(x, y):
    return DARK if dark_forest(x, y) else GRASS


def trees_to_fell(c):
    """The trees to fell for a foe on c, or None when it cannot stand there."""
    x, y = c
    if not (GROUND + 1 <= x <= SIZE - GROUND - 2 and GROUND + 1 <= y <= SIZE - GROUND - 2):
        return None
    trees = [(a, b) for b in range(y - GROUND, y + GROUND + 2) for a in range(x - GROUND, x + GROUND + 2)
             if grid[b][a] == TREE]
    for a, b in trees:
        grid[b][a] = GRASS
    ground = fighting_ground(c)
    ok = all(grid[b2][a2] != WALL for (a, b) in ground for (a2, b2) in ((a + 1, b), (a, b + 1), (a + 1, b + 1))) \
        and not any(walls_between(c, g) for g in ground)
    for a, b in trees:
        grid[b][a] = TREE
    return trees if ok else None


foes = []   # (type, cell)


def place_foe(t, c, trees):
    for a, b in trees:
        grid[b][a] = felled(a, b)
    taken.add(c)
    foes.append((t, c))


def place_foe_near(t, pred, spread, fell_limit=12):
    """A foe of type t on a random cell that pred allows, at least `spread`
    cells from the other foes, where few trees need felling."""
    cells = open_cells(lambda x, y: pred(x, y) and all(chebyshev((x, y), f) >= spread for _, f in foes))
    rng.shuffle(cells)
    best = None
    for c in cells:
        trees = trees_to_fell(c)
        if trees is None:
            continue
        if len(trees) <= fell_limit:
            place_foe(t, c, trees)
            return c
        if best is None or len(trees) < len(best[1]):
            best = (c, trees)
    if best is None:
        return None
    place_foe(t, *best)
    return best[0]


# The fights on the main route, each of a few foes at a point of the way
# (its share of the route's length), beside the path but not on it; the
# rest by the campfire comes between the second and the third, and another
# after the third.
ROUTE_FIGHTS = ((0.25, (30, 30)), (0.42, (32, 32)), (0.74, (32, 33)))
REST_AT = 0.58
camps = []
for share, types in ROUTE_FIGHTS:
    at = route[int(share * len(route))]
    camps.append(at)
    for t in types:
        place_foe_near(t, lambda x, y, at=at: chebyshev((x, y), at) <= 3 and (x, y) not in route, 2, 36)

# The campfire half way, where the party rests (area trigger 112), on the
# path; the fire itself two cells beside it.
rest = route[int(REST_AT * len(route))]
for y in range(rest[1] - 2, rest[1] + 3):
    for x in range(rest[0] - 2, rest[0] + 3):
        if grid[y][x] in (GRASS, DARK, TREE):
            grid[y][x] = LIT
fire = None
for d in ((0, -2), (-2, 0), (0, 2), (2, 0)):
    f = (rest[0] + d[0], rest[1] + d[1])
    if grid[f[1]][f[0]] in OPEN and f not in route and f not in taken:
        fire = f
        break
assert fire is not None, "no room for the campfire beside the path"
taken.add(fire)

# The far hall's floor either side of the sealing lever stays clear, and the
# forest's foes keep away from it as from the route's fights.
HALL_FLOOR = ((98, 95), (100, 94))
taken.update(HALL_FLOOR)
camps.extend(HALL_FLOOR)

# The other foes keep away from the route, the rest, the entries and the
# route's fights, where the party meets them only when it leaves the path.
AWAY = 12


def off_route(x, y):
    c = (x, y)
    return not near_route(c, AWAY) and all(chebyshev(c, e) >= AWAY for e in entries) \
        and chebyshev(c, rest) >= AWAY and all(chebyshev(c, k) >= AWAY for k in camps)


for _ in range(15):
    place_foe_near(30 if rng.random() < 0.7 else 31, lambda x, y: grid[y][x] == DARK and off_route(x, y), 4)
for _ in range(17):
    place_foe_near(32, lambda x, y: grid[y][x] in (PATH, GRASS) and off_route(x, y), 4)
for _ in range(10):
    place_foe_near(33, lambda x, y: grid[y][x] in (GRASS, LIT) and off_route(x, y), 4)
# Rats keep to the halls while there is room in them, else to the grass.
for _ in range(9):
    if place_foe_near(34, lambda x, y: grid[y][x] == HALL and off_route(x, y), 3) is None:
        place_foe_near(34, lambda x, y: grid[y][x] == GRASS and off_route(x, y), 4)
# The chief and a rat at his heel wait before the far hall, in the open
# corridor west of the path where it comes down to the hall: the party
# meets them in full view on its way, not behind the hall's walls, which
# stand in front of the path where it turns along the hall's west side.
# They are listed after the route's fights; the trees round them are felled
# on the map as written (below), so the placements picked over the grid
# stay where they were.
CHIEF = (89, 98)
CHIEF_RAT = (87, 97)
chief_felled = []
for k, (t, c) in enumerate(((35, CHIEF), (34, CHIEF_RAT))):
    trees = trees_to_fell(c)
    assert trees is not None and c not in taken and c not in route, "the chief's %s cannot stand at %s" % (t, c)
    chief_felled.extend(trees)
    foes.insert(len(ROUTE_FIGHTS) * 2 + k, (t, c))
assert len(foes) == 6 + 2 + 15 + 17 + 10 + 9, "a foe found nowhere to stand"

# The route again over the felled forest, marked on the ground with dirt.
route = route_between(entries[0], SEAL_LEVER, {c for _, c in foes})
for x, y in route:
    if grid[y][x] in (GRASS, DARK, LIT):
        grid[y][x] = PATH
# East of where the path leaves it the road is grass: the dirt a newcomer
# follows leads to the far hall, not on to the map's east edge.
ROAD_ROWS = (62, 63)
on_route = set(route)
turn = max(x for (x, y) in route if y in ROAD_ROWS)
for y in ROAD_ROWS:
    for x in range(turn + 1, SIZE - 1):
        if grid[y][x] == PATH and (x, y) not in on_route:
            grid[y][x] = felled(x, y)
rest_index = min(range(len(route)), key=lambda i: chebyshev(route[i], rest))
assert chebyshev(route[rest_index], rest) <= 1, "the path no longer passes the campfire"

out = []
w = out.append
w("# The Sunken Ruins: the demo's large zone (zone 4), a ruined forest over the")
w("# whole 128 x 128 layer: winding corridors between the trees, lit clearings,")
w("# a dark north-east and south-west, ruined halls with doors and chests, some")
w("# 60 creatures, 200 objects and 400 floor items. A dirt path leads from the")
w("# west road to the far hall, past campfires where the party rests. Benchmarks")
w("# of the world and of drawing run here. Written by tools/zonegen/ruins.py;")
w("# edit that, not this file.")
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
for (a, b) in chief_felled:
    shown[b][a] = felled(a, b)
# The last campfire, where the party rests before it meets the chief: on
# the first cell of the path past the last fight's ground, out of the reach
# of the chief and his rat, who would not let the party rest; its fire two
# cells beside it (placed with the objects below).
last_fight = foes[(len(ROUTE_FIGHTS) - 1) * 2:len(ROUTE_FIGHTS) * 2]
last_rest = route[max(i for i, r in enumerate(route)
                      if any(chebyshev(r, f) <= GROUND + 1 for _, f in last_fight)) + 1]
assert all(chebyshev(last_rest, c) >= 10 for c in (CHIEF, CHIEF_RAT)), "the last campfire is in the chief's reach"
for y in range(last_rest[1] - 2, last_rest[1] + 3):
    for x in range(last_rest[0] - 2, last_rest[0] + 3):
        if shown[y][x] in (GRASS, DARK, TREE):
            shown[y][x] = LIT
for (x, y) in entries:
    for dy in range(4):
        for dx in range(4):
            if 1 <= x + dx < SIZE - 1 and 1 <= y + dy < SIZE - 1 and shown[y + dy][x + dx] == TREE:
                shown[y + dy][x + dx] = GRASS
# The waypoints below are laid out over the map as it stands here: felling
# more only opens ground, so each link they judge clear stays clear, and
# the net keeps the shape (and the route lengths) it had.
planned = [row[:] for row in shown]
# Nor does a tree stand just in front of the main route (within two cells
# south, east or south-east of a cell of it): its crown would hide the
# party walking the path, and the path's cells under it could not be
# clicked. They are felled on the map as written too.
for (x, y) in route:
    for dy in range(3):
        for dx in range(3):
            if 1 <= x + dx < SIZE - 1 and 1 <= y + dy < SIZE - 1 and shown[y + dy][x + dx] == TREE:
                shown[y + dy][x + dx] = felled(x + dx, y + dy)
# Sight. In combat a creature takes on whatever it can see, lit or not, up
# to 16 cells away (a longer sight line is always blocked), and keeps combat
# going while the party can see it: a foe of the forest that saw the ground
# beside the path, where the path's fights are fought, would join one of
# them unseen. Such a foe is moved, last of all so that nothing else moves
# with it, to a cell of the forest (a rat to a hall or the grass) off the
# route that sees none of that ground and needs no tree felled. A sight line is blocked by a tree's
# middle (128 x 128 units) and a wall's whole cell; here it is judged
# between cell centres with those shapes shrunk a little, and doors taken
# as open, so that what is judged unseen here is unseen in the game too.
SIGHT = 17 * 256     # 16 cells, and a cell more: a creature stands anywhere in its cell
SHRINK = 8


def sight_shapes(x, y):
    ch = shown[y][x]
    if ch == TREE:
        return ((x * 256 + 64 + SHRINK, y * 256 + 64 + SHRINK, x * 256 + 192 - SHRINK, y * 256 + 192 - SHRINK),)
    if ch == WALL:
        return ((x * 256 + SHRINK, y * 256 + SHRINK, x * 256 + 256 - SHRINK, y * 256 + 256 - SHRINK),)
    return ()


def sees(a, b):
    """Whether a creature on cell a has a sight line to cell b, from the
    middle of its cell or a little off it (a creature does not stand
    exactly in its cell's middle)."""
    return any(sees_from(a, b, ox, oy) for ox, oy in ((0, 0), (-32, -32), (32, -32), (-32, 32), (32, 32)))


def sees_from(a, b, ox, oy):
    ax, ay, bx, by = a[0] * 256 + 128 + ox, a[1] * 256 + 128 + oy, b[0] * 256 + 128, b[1] * 256 + 128
    if (ax - bx) ** 2 + (ay - by) ** 2 >= SIGHT * SIGHT:
        return False
    for y in range(min(a[1], b[1]), max(a[1], b[1]) + 1):
        for x in range(min(a[0], b[0]), max(a[0], b[0]) + 1):
            if any(segment_meets_rect(r, ax, ay, bx, by) for r in sight_shapes(x, y)):
                return False
    return True


fight_ground = {(x + dx, y + dy) for (x, y) in route for dy in range(-2, 3) for dx in range(-2, 3)}


def sees_fight_ground(c):
    return any(chebyshev(c, b) <= 17 and sees(c, b) for b in fight_ground)



# The party walks the path in a file, its followers a cell beside it: a tree
# just in front of those cells too would hide a follower whole. Each such
# tree is felled unless that lets one of the path's foes (its fights', the
# chief's and his rat's) see ground it did not see before where the party
# fights another of those fights or rests, so that it would join that fight
# or break the rest. The forest's foes are moved off afterwards (below) from
# whatever they now see.
groups = [[c for _, c in foes[2 * k:2 * k + 2]] for k in range(len(ROUTE_FIGHTS))] + [[CHIEF, CHIEF_RAT]]
anchors = camps[:len(ROUTE_FIGHTS)] + [CHIEF]
unseen = {}
for g, members in enumerate(groups):
    elsewhere = [b for b in fight_ground
                 if any(chebyshev(b, a) <= 6 for h, a in enumerate(anchors) if h != g)
                 or any(chebyshev(b, r) <= 3 for r in (rest, last_rest))]
    for c in members:
        unseen[c] = [b for b in elsewhere if chebyshev(c, b) <= 17 and not sees(c, b)]


def in_box(t, a, b):
    return min(a[0], b[0]) <= t[0] <= max(a[0], b[0]) and min(a[1], b[1]) <= t[1] <= max(a[1], b[1])


def fell_unseen(t):
    """Fells the tree on t unless a path foe then sees what it must not."""
    if not (1 <= t[0] < SIZE - 1 and 1 <= t[1] < SIZE - 1) or shown[t[1]][t[0]] != TREE:
        return
    shown[t[1]][t[0]] = felled(*t)
    if any(in_box(t, c, b) and sees(c, b) for c, bs in unseen.items() for b in bs):
        shown[t[1]][t[0]] = TREE


for (x, y) in sorted({(x + ex, y + ey) for (x, y) in route for ey in (-1, 0, 1) for ex in (-1, 0, 1)}):
    for dy in range(-1, 3):
        for dx in range(-1, 3):
            if dx + dy > 0:
                fell_unseen((x + dx, y + dy))


def fell_before(c):
    """The trees within three cells in front of c or level with it (drawn
    after it, or beside it), whose crowns would hide it from the party on
    the path."""
    for dy in range(-3, 4):
        for dx in range(-3, 4):
            if dx + dy >= 0:
                fell_unseen((c[0] + dx, c[1] + dy))


w("map 0 0")
map_at = len(out)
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
w("# Stepping beside a campfire (half way, and after the path's last fight)")
w("# runs zone-script state 12: the party rests there. The area takes in the")
w("# path's cells by the fire and the cells round the fire.")
# The areas are written once the last fire has its place (below).
rest_areas_at = len(out)
w("")
w("")

# Objects. Nothing that blocks a walker stands on the path, and no trap lies
# within a cell of it.
objects = []
on_path = set(route)
by_path = {(x + dx, y + dy) for (x, y) in route for dy in (-1, 0, 1) for dx in (-1, 0, 1)}


def fronted(x, y):
    return any(grid[y + dy][x + dx] == WALL for dx, dy in ((1, 0), (0, 1), (1, 1)))


def over_path(x, y):
    """Whether an object on the cell stands on the dirt or its picture,
    drawn up and to the left of its cell, covers the dirt's cells there:
    a click on the path there would pick the object."""
    return any(grid[y - dy][x - dx] == PATH for dx, dy in ((0, 0), (1, 0), (0, 1), (1, 1)))


def object_cells():
    return [tuple(int(v) for v in o.split()[2:4]) for o in objects]


def in_view(c, pred=lambda x, y: True):
    """The view looks at a hall from its south-east: its south and east walls
    stand in front of the cells next to them and hide what lies there. A
    chest or lever picked there, or over the path, moves to the nearest
    free open cell clear of both (the cell it was picked on stays taken)."""
    if not fronted(*c) and not over_path(*c):
        return c
    placed = object_cells()
    cells = [d for d in open_cells(pred) if not fronted(*d) and not over_path(*d) and d not in placed
             and d != SEAL_LEVER and d not in on_path]
    return min(cells, key=lambda d: (abs(d[0] - c[0]) + abs(d[1] - c[1]), d[1], d[0]))


objects.append("object 29 %d %d script campfire" % fire)
for (hx, hy, hw, hh, door) in halls:
    if (hx, hy) != FAR_HALL:
        objects.append("object 0 %d %d script door" % door)
        taken.add(door)
    inside = (lambda hx, hy, hw, hh: lambda x, y: hx < x < hx + hw - 1 and hy < y < hy + hh - 1
              and (x, y) not in on_path and (x, y) != SEAL_LEVER)(hx, hy, hw, hh)
    chest = in_view(pick(inside), inside)
    objects.append("object 2 %d %d script chest" % chest)
    if (hx, hy) == FAR_HALL:
        objects.append("object 4 %d %d script seal" % SEAL_LEVER)
    else:
        objects.append("object 4 %d %d script lever" % in_view(pick(inside), inside))
# Chests beside the path, each holding two healing draughts: one a little
# way in, one by the campfire, one before the far hall.
PATH_CHESTS = (0.33, REST_AT, 0.9)
draught_chests = []
for share in PATH_CHESTS:
    at = route[int(share * len(route))]
    c = in_view(pick(lambda x, y: 1 <= chebyshev((x, y), at) <= 3 and (x, y) not in on_path
                     and not fronted(x, y)))
    objects.append("object 2 %d %d script chest" % c)
    draught_chests.append(c)
for (cx, cy) in clearings:
    objects.append("object 28 %d %d script lamp" % pick(lambda x, y: abs(x - cx) <= 3 and abs(y - cy) <= 3
                                                         and (x, y) not in on_path))
# Fires elsewhere are braziers: a campfire is where the party rests.
kinds = [("5", "trap", 70), ("28", "lamp", 40), ("2", "chest", 40), ("4", "lever", 14)]
for t, script, n in kinds:
    for _ in range(n):
        if len(objects) >= 199:
            break
        if script == "trap":
            c = pick(lambda x, y: (x, y) not in by_path)
        else:
            c = pick(lambda x, y: (x, y) not in on_path)
        if script in ("chest", "lever"):
            c = in_view(c)
        objects.append("object %s %d %d script %s" % ((t,) + c + (script,)))
while len(objects) < 199:
    objects.append("object 5 %d %d script trap" % pick(lambda x, y: (x, y) not in by_path))
# The old light burns in the far hall beside the sealing lever: carried off,
# it ends the campaign the other way (data/Scripts/oldlight.txt).
OLD_LIGHT = (102, 95)
assert OLD_LIGHT not in taken and not fronted(*OLD_LIGHT), "the old light's cell is not free in view"
taken.add(OLD_LIGHT)
objects.append("object 31 %d %d script oldlight" % OLD_LIGHT)
# The last campfire takes the place of the last trap laid (the zone keeps
# its 200 objects, and what is picked after them stays where it was).
last_fire = next((f for f in ((last_rest[0] + dx, last_rest[1] + dy) for dx, dy in ((0, -2), (-2, 0), (0, 2), (2, 0)))
                  if shown[f[1]][f[0]] in OPEN and f not in route and f not in taken
                  and f not in {c for _, c in foes} and f not in object_cells()), None)
assert last_fire is not None, "no room for the last campfire beside the path"
objects[max(i for i, o in enumerate(objects) if o.split()[1] == "5")] = "object 29 %d %d script campfire" % last_fire
for k, (r, f) in enumerate(((rest, fire), (last_rest, last_fire))):
    out[rest_areas_at + k] = "area 112 %d %d %d %d" % (min(r[1], f[1]) - 1, min(r[0], f[0]) - 1,
                                                       max(r[1], f[1]) + 1, max(r[0], f[0]) + 1)
# Both campfires are seen from the path, and the chests within a few cells
# of it with the party at them: the trees in front of them are felled as
# those in front of the path are.
chests_by_path = [c for c in (tuple(int(v) for v in o.split()[2:4]) for o in objects if o.split()[1] == "2")
                  if any(chebyshev(c, r) <= 6 for r in route)]
for f in [fire, last_fire] + chests_by_path:
    fell_before(f)
out[map_at:map_at + SIZE] = ["".join(row) for row in shown]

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


def grown(x0, y0, x1, y1, by=MARGIN):
    return (x0 - by, y0 - by, x1 + by, y1 + by)


def blocker_rects(x, y, with_objects=True, by=MARGIN, ground=None):
    rects = []
    ch = (ground or planned)[y][x]
    if ch == TREE:
        rects.append(grown(x * 256 + 64, y * 256 + 64, x * 256 + 192, y * 256 + 192, by))
    elif ch not in OPEN:
        rects.append(grown(x * 256, y * 256, x * 256 + 256, y * 256 + 256, by))
    kind = placed.get((x, y)) if with_objects else None
    if kind == CHEST:
        rects.append(grown(x * 256, y * 256, x * 256 + 256, y * 256 + 256, by))
    elif kind in SMALL_BLOCKERS:
        rects.append(grown(x * 256, y * 256, x * 256 + 64, y * 256 + 64, by))
    return rects


blockers = [[blocker_rects(x, y) for x in range(SIZE)] for y in range(SIZE)]
terrain_blockers = [[blocker_rects(x, y, False) for x in range(SIZE)] for y in range(SIZE)]


def line_clear(a, b, serving=False):
    """Whether the line between the cells' centres is clear; serving a cell
    b, an object on it (a chest the party walks up to) does not hide it."""
    ax, ay, bx, by = a[0] * 256 + 128, a[1] * 256 + 128, b[0] * 256 + 128, b[1] * 256 + 128
    for y in range(min(a[1], b[1]) - 1, max(a[1], b[1]) + 2):
        for x in range(min(a[0], b[0]) - 1, max(a[0], b[0]) + 2):
            if not (0 <= x < SIZE and 0 <= y < SIZE):
                continue
            rects = terrain_blockers[y][x] if serving and (x, y) == b else blockers[y][x]
            if any(segment_meets_rect(r, ax, ay, bx, by) for r in rects):
                return False
    return True


# The cells a party can walk to from the entries.
reach = set()
todo = [e for e in entries if planned[e[1]][e[0]] in OPEN]
reach.update(todo)
while todo:
    x, y = todo.pop()
    for nx, ny in ((x + 1, y), (x - 1, y), (x, y + 1), (x, y - 1)):
        if 0 <= nx < SIZE and 0 <= ny < SIZE and planned[ny][nx] in OPEN and (nx, ny) not in reach:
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


# A walker's body (128 x 128 units) follows the line between the centres
# of two cells: it passes no blocker grown by half its width.
BODY = 64
body_blockers = [[blocker_rects(x, y, True, BODY, shown) for x in range(SIZE)] for y in range(SIZE)]


def followable(a, b):
    ax, ay, bx, by = a[0] * 256 + 128, a[1] * 256 + 128, b[0] * 256 + 128, b[1] * 256 + 128
    for y in range(min(a[1], b[1]) - 1, max(a[1], b[1]) + 2):
        for x in range(min(a[0], b[0]) - 1, max(a[0], b[0]) + 2):
            if 0 <= x < SIZE and 0 <= y < SIZE and any(segment_meets_rect(r, ax, ay, bx, by) for r in body_blockers[y][x]):
                return False
    return True


# Start from every reached cell on a corridor's middle line (clearings, halls
# and the road included), add the reached cell that serves most of what is
# still unserved until nothing is, then thin the net out.
can_hold = {c for c in reach if c not in placed or placed[c] not in (DOOR, CHEST)}
points = {c for c in can_hold if c[0] % STEP == 2 or c[1] % STEP == 2}
# Along the main route, a waypoint every few cells of the path, each linked
# to the one before with a line a walker follows: a far walk along the path
# goes over them and stays on it.
ROUTE_STEP = 5
route_points = [route[0]]
at = 0
while at < len(route) - 2:
    ahead = [k for k in range(at + 1, min(len(route) - 1, at + ROUTE_STEP + 1))
             if route[k] in can_hold and linkable(route[at], route[k]) and followable(route[at], route[k])]
    if not ahead:
        sys.exit("ruins.py: no waypoint to follow the path from %s" % (route[at],))
    at = ahead[-1]
    route_points.append(route[at])
points |= set(route_points)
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
    if p in route_points or any(served_by[c] == 1 for c in serves(p)) or not still_joined(p):
        continue
    points.discard(p)
    for c in serves(p):
        served_by[c] -= 1
    for q in neighbours.pop(p):
        neighbours[q].discard(p)

# Beside the path, the waypoint a walk sets off from (the nearest one with
# a clear line) is one of the path's or linked to one of them with a line a
# walker follows: a walk from just off the path to a spot along it joins
# the path at once, not by a round through the forest. Where it is not, a
# waypoint is added on the nearest cell that sees the spot and is so linked
# (where there is one within three cells).
route_set = set(route_points)


def nearest_point(c):
    seen = [p for p in points if chebyshev(p, c) < REACH_NEAR and line_clear(p, c, True)]
    return min(seen, key=lambda p: ((p[0] - c[0]) ** 2 + (p[1] - c[1]) ** 2, p[1], p[0])) if seen else None


def joins_path(p):
    return p in route_set or any(linkable(p, r) and followable(p, r) for r in route_points if chebyshev(p, r) < REACH_LINK)


beside = sorted((c for c in reach if near_route(c, 4)), key=lambda c: (c[1], c[0]))
for c in beside:
    n = nearest_point(c)
    if n is not None and joins_path(n):
        continue
    near = sorted((d for d in can_hold if chebyshev(d, c) <= 3 and line_clear(d, c, True)),
                  key=lambda d: ((d[0] - c[0]) ** 2 + (d[1] - c[1]) ** 2, d[1], d[0]))
    stand = next((d for d in near if joins_path(d)), None)
    if stand is not None:
        points.add(stand)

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
index = {c: i for i, c in enumerate(nodes)}
for a, b in zip(route_points, route_points[1:]):
    if index[b] not in wp_links[index[a]]:
        sys.exit("ruins.py: the path's waypoints %s and %s are not linked" % (a, b))
w("")
w("# Waypoints: one within reach of every cell a party can walk to, linked")
w("# into one net as entering the zone links them.")
for i, (x, y) in enumerate(nodes):
    w("waypoint %d %d %d links %s" % (i, x, y, " ".join(str(f) for f in wp_links[i])))

w("")
w("# Halls: a door in each gap (the far hall's is gone), a chest and a lever")
w("# inside; the far hall's lever is the sealing lever, and the old light")
w("# burns beside it. The campfires half way and before the chief, where the")
w("# party rests (the only campfires). Traps along the corridors, braziers,")
w("# chests and levers.")
out.extend(objects)

sight_rng = random.Random(20261214)
on_objects = set(object_cells())
forest_foes = range(len(ROUTE_FIGHTS) * 2 + 2, len(foes))
for i in forest_foes:
    t, c = foes[i]
    if not sees_fight_ground(c):
        continue
    kinds = (HALL, GRASS) if t == 34 else (DARK, GRASS, LIT, PATH)
    cells = [(x, y) for y in range(2, SIZE - 2) for x in range(2, SIZE - 2)
             if shown[y][x] in kinds and (x, y) not in taken and (x, y) not in on_objects
             and (x, y) not in {f for _, f in foes}
             and not near_route((x, y), AWAY) and all(chebyshev((x, y), f) >= 4 for _, f in foes)]
    sight_rng.shuffle(cells)
    for n in cells:
        if trees_to_fell(n) == [] and not sees_fight_ground(n):
            foes[i] = (t, n)
            break
    else:
        sys.exit("ruins.py: the foe %d at %s sees the path's fights and has nowhere else to stand" % (t, c))

w("")
w("# Foes. On the path: two grey wolves, two road bandits, a bandit and an")
w("# archer, and before the far hall the chief and a rat. Off it, wolves in")
w("# the dark forest, bandits and archers in the corridors and clearings, rats")
w("# in the halls.")
creatures = ["creature %d %d %d" % ((t,) + c) for t, c in foes]
out.extend(creatures)

w("")
w("# Floor items: coins, junk, weapons, arrows and draughts, some hidden in")
w("# the chests (one on each chest's cell; two draughts in each chest beside")
w("# the path).")
items = []
table = [(0, 120), (410, 50), (433, 40), (438, 30), (450, 30), (470, 30), (497, 20), (80, 25), (45, 15), (46, 25),
         (160, 15 - len(draught_chests))]
for t, n in table:
    for _ in range(n):
        x, y = pick()
        extra = ""
        if t == 0:
            extra = " amount %d" % rng.randrange(1, 60)
        elif t == 46:
            extra = " amount %d" % rng.randrange(5, 25)
        items.append((t, x, y, extra))
# Every other chest holds something: a share of the items, taken evenly from
# the whole table so the chests hold coins, junk, arms and arrows alike, lies
# hidden on a chest's cell instead of where it was picked.
chests = [tuple(int(v) for v in o.split()[2:4]) for o in objects if o.split()[1] == "2"]
chests = [c for c in chests if c not in draught_chests]
stride = len(items) // len(chests)
for k, (cx, cy) in enumerate(chests):
    t, _, _, extra = items[k * stride]
    items[k * stride] = (t, cx, cy, " hidden" + extra)
for (cx, cy) in draught_chests:
    items.append((160, cx, cy, " hidden amount 2"))
items = ["item %d %d %d%s" % i for i in items]
out.extend(items)
assert len(items) == 400 and len(objects) == 200 and 55 <= len(creatures) <= 65, (len(items), len(objects), len(creatures))
assert SEAL_LEVER not in taken, "something else was placed on the sealing lever's cell"
object_cells_now = object_cells()
assert len(set(object_cells_now)) == len(object_cells_now), "two objects on one cell"
assert not {c for _, c in foes} & set(object_cells_now), "a creature on an object"
assert not {OLD_LIGHT, last_fire} & {tuple(int(v) for v in i.split()[2:4]) for i in items}, \
    "an item on the old light or the last campfire"
assert not any(o.split()[1] in ("0", "2", "28", "29", "31") and tuple(int(v) for v in o.split()[2:4]) in on_path
               for o in objects), "an object that blocks the way on the path"

sys.stdout.write("\n".join(out) + "\n")
