// Names that fill all 24 bytes of their field, with no NUL, are printed to
// the end of the field and no further: the fields after the name (here the
// id, whose bytes read "XX") never reach the log.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "tests/support/live_char.h"
#include "tests/support/log_reader.h"
#include "tests/support/world_reset.h"
#include "world/characters.h"
#include "world/damage.h"
#include "world/message_log.h"
#include "world/party.h"
#include "world/status_effects.h"

namespace {

const std::string full_name(sizeof(char_record::name), 'N');

class PrintedNames : public ::testing::Test {
protected:
    void SetUp() override
    {
        reset_world_for_test();
        reset_message_log();
    }

    // A character whose name fills its field, followed by "XX".
    static char_record& fill(int slot)
    {
        char_record& c = test_chars::place_live_char(slot, 1, 5000, 5000);
        c.max_health = 50;
        c.health = 20;
        c.max_vitality = 50;
        c.vitality = 10;
        std::memcpy(c.name, full_name.data(), sizeof c.name);
        c.char_id = 0x5858;
        return c;
    }
};

TEST_F(PrintedNames, EveryAnnouncementStopsAtTheEndOfTheName)
{
    struct announcement {
        const char* what;
        int slot;
        std::function<void(int)> run;
    };
    const announcement cases[] = {
        {"damage", 20, [](int s) { damage_char(s, 5, 1, true); }},
        {"healing", 20, [](int s) { heal_char(s, 5, true); }},
        {"vitality", 20, [](int s) { restore_vitality_char(s, 5, true); }},
        {"a status", 20, [](int s) { set_char_status(s, status_blessed, 2, true, true); }},
        {"a cure", 20,
         [](int s) {
             set_char_status(s, status_blessed, 2, false, true);
             cure_creature(s, 10, true, false);
         }},
        {"a knock-out", 0, [](int s) { kill_char(s, 0); }},
        {"a stat change", 20, [](int s) { alter_stat(chars[s], 3, 1, 1); }},
        {"a revival", 2,
         [](int s) {
             chars[s].health = -1;
             revive_char(50);
         }},
    };
    for (const announcement& a : cases) {
        SCOPED_TRACE(a.what);
        reset_world_for_test();
        reset_message_log();
        test_chars::place_live_char(1, 1, 5000, 5000); // the party is near: creatures are announced
        fill(a.slot);
        a.run(a.slot);
        bool named = false;
        for (const std::string& line : test_log::lines()) {
            EXPECT_EQ(line.find(full_name + "X"), std::string::npos) << line;
            named = named || line.find(full_name) != std::string::npos;
        }
        EXPECT_TRUE(named) << "the announcement names the character";
    }
}

} // namespace
