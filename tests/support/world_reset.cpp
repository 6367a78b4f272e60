#include "tests/support/world_reset.h"

#include "world/rules_reset.h"

void reset_world_for_test()
{
    reset_rules();
}
