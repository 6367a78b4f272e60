// The inventory screen.
#pragma once

// Places the inventory screen's slots and buttons (start-up).
void init_inventory_layout();

// The inventory screen's part of the animation tick.
void inventory_tick();
