// Items and abilities drawn in the interface: an item's icon from its
// sheet, an item in a slot of the inventory or a shop with its amount, and
// an ability's icon.
#pragma once

#include "world/item_instance.h"
#include "world/rect.h"

// The item's inventory icon (from its graphic template's sheet, ten icons to
// a row) stretched into the screen rectangle; nothing for an empty item.
void draw_item_icon(const item_instance& item, rect dest);

// An item in a slot at the screen rectangle: its icon and, for a stack, its
// amount ("%d") in the lower right corner; an item marked for sale gets
// "Sell" over it. An equipment slot (as_equipment) is drawn on a darker
// backing.
void draw_shop_item_slot(const item_instance& item, rect dest, bool as_equipment);

// The cell of interface picture 132 that shows the ability: chosen by its
// kind; for a special strike (kind 2) that a missile weapon looses, the shot;
// for a foe-aimed ability (kinds 3 to 5) whose first effect lays a status on
// the target rather than harming it, the curse; -1 for an ability out of
// range.
int ability_icon_cell(int ability);

// The ability's icon (ability_icon_cell) centred in the screen rectangle;
// nothing for an ability out of range.
void draw_ability_icon(int ability, rect dest);
