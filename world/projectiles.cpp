#include "world/projectiles.h"

#include <cstring>

// Not built yet: launching, flight and hits come with the projectiles; the
// table exists for saved games.
projectile_record projectiles[projectile_count];

void construct_projectiles()
{
    std::memset(projectiles, 0, sizeof projectiles);
    for (projectile_record& p : projectiles) {
        p.type = -1;
        p.source = -1;
        p.word_8 = -1;
    }
}

// Not built yet: fills free projectile records with missiles from random
// points around the thing toward it.
void spray_missiles(int, int, int, int) {}

// Not built yet: fills free projectile records with a ring of spiral-flight
// missiles round the point.
void create_missile_spiral(int32_t, int32_t, int, int, int) {}

// Not built yet: a projectile record filled and set flying.
void launch_projectile(int, int, int, int, int, int, int32_t, int32_t)
{
}

// Not built yet: moves projectile i one step along its flight, animates it
// and lets it hit what it reaches.
void move_projectile(int) {}
