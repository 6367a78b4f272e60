/*
 * Resets the rules' globals first, then runs the one reset hook a test binary installed, if there
 * is one.
 */
#include "tests/support/world_reset.h"

#include "world/rules_reset.h"

namespace {

void (*interface_reset)() = nullptr;

} // namespace

void set_interface_reset_for_test(void (*reset)())
{
    interface_reset = reset;
}

void reset_world_for_test()
{
    reset_rules();
    if (interface_reset != nullptr)
        interface_reset();
}
