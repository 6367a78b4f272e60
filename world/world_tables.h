// Start-up construction of the world's tables, in a fixed order, so that
// every table has a known state before the first frame. Tests call it too.
#pragma once

void construct_world_tables();
