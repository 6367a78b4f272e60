// The demo's healing items used as the player uses them: every item whose
// name promises healing (a healing draught, a scroll of mending) heals the
// hurt character who uses it from the pack, and is used up.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/demo_play.h"
#include "tests/support/log_reader.h"
#include "ui/layout_rects.h"
#include "ui/window_manager.h"
#include "world/definitions.h"
#include "world/equipment.h"
#include "world/message_log.h"
#include "world/zone_entry.h"

namespace {

class DemoHealingItems : public demo_play::fixture {
protected:
    void SetUp() override
    {
        demo_play::fixture::SetUp();
        windows_reset();
        init_inventory_layout();
        start_play(false);
        ui_mode = ui_mode_none;
    }
};

bool promises_healing(const item_type& t)
{
    const std::string name = t.it_name;
    return name.find("Healing") != std::string::npos || name.find("Mending") != std::string::npos;
}

int pack_slot_of(int c, int type)
{
    for (int s = 20; s < char_item_count; ++s)
        if (chars[c].items[s].type == type)
            return s;
    return -1;
}

TEST_F(DemoHealingItems, EachHealsItsUserAndIsUsedUp)
{
    int tried = 0;
    for (int type = 0; type < item_type_count; ++type) {
        if (!promises_healing(item_types[type]))
            continue;
        SCOPED_TRACE(item_types[type].it_name);
        ++tried;
        for (int s = 20; s < char_item_count; ++s)
            chars[0].items[s].type = -1;
        ASSERT_TRUE(give_new_item(0, type));
        const int slot = pack_slot_of(0, type);
        ASSERT_GE(slot, 0);
        const int16_t before = chars[0].items[slot].amount;
        chars[0].health = 5;
        reset_message_log();
        ASSERT_NO_FATAL_FAILURE(demo_play::use_item_on_self(0, slot));
        EXPECT_GT(chars[0].health, 5);
        // Healed by the item, not by the rest that the time it took gave.
        bool healed = false;
        for (const std::string& line : test_log::lines())
            healed = healed || line.find(" is healed for ") != std::string::npos;
        EXPECT_TRUE(healed) << "the log tells of no healing";
        if (before <= 1)
            EXPECT_EQ(pack_slot_of(0, type), -1) << "used up";
        else
            EXPECT_EQ(chars[0].items[slot].amount, before - 1) << "a charge used";
    }
    EXPECT_GE(tried, 2) << "the demo's draughts";
}

} // namespace
