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
