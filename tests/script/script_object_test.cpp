/*
 * Checks the script record's life and its fixed-size save image. init_script gives an empty
 * record. free_script_contents releases the heap parts but keeps numbers and locations.
 * write_script_image puts every field at a fixed little-endian offset and writes pointers as
 * zeros. read_script_image restores the fields with null pointers, and it refuses a damaged or
 * short image without touching its target.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "script/script_object.h"
#include "tests/support/scripted_world.h"
#include "world/world_tables.h"

using script_test::owned_script;

namespace {

int16_t i16_at(const uint8_t* p, std::size_t off)
{
    // Little-endian: bytes 0xFF 0xFF give -1, which is what the owner field at offset 34 must
    // hold.
    return static_cast<int16_t>(p[off] | (p[off + 1] << 8));
}

int32_t i32_at(const uint8_t* p, std::size_t off)
{
    // The top byte is widened to uint32_t before the shift by 24, so a top byte of 0xFF, as in
    // -70000, is not shifted into an int's sign bit.
    return static_cast<int32_t>(p[off] | (p[off + 1] << 8) | (p[off + 2] << 16) |
                                (static_cast<uint32_t>(p[off + 3]) << 24));
}

bool all_zero(const uint8_t* p, std::size_t from, std::size_t to)
{
    for (std::size_t i = from; i < to; ++i)
        if (p[i] != 0)
            return false;
    return true;
}

// A record with every field set and heap blocks in its pointer slots.
void fill(script_object& s)
{
    init_script(s);
    std::strcpy(s.name, "guard.txt");
    s.kind = script_kind_creature;
    s.token_capacity = 77;
    // The block holds 77 tokens while token_count says 5, so the image can show that capacity, not
    // count, is what gets saved.
    s.tokens = new script_token[77]();
    s.token_count = 5;
    s.failed = 1;
    s.owner = -1;
    std::strcpy(s.num_var_names[0], "count");
    std::strcpy(s.num_var_names[19], "last");
    s.num_var_values[0] = -5;
    s.num_var_values[19] = 1234;
    std::strcpy(s.loc_var_names[9], "home");
    s.loc_var_values[9] = {-70000, 12};
    std::strcpy(s.str_var_names[2], "greeting");
    s.str_var_values[2] = copy_text_to_heap("hi", 2);
    s.string_literals[1899] = copy_text_to_heap("lit", 3);
}

} // namespace

TEST(ScriptObjectTest, ConstructionAndClearing)
{
    owned_script s;
    EXPECT_EQ(s->kind, script_kind_none);
    EXPECT_EQ(s->name[0], 0);
    EXPECT_EQ(s->tokens, nullptr);
    EXPECT_EQ(s->token_capacity, 0);

    fill(*s);
    // Tokens and every heap string are released and their pointers nulled, and failed goes back to
    // 0, while name and kind survive.
    free_script_contents(*s);
    EXPECT_EQ(s->tokens, nullptr);
    EXPECT_EQ(s->string_literals[1899], nullptr);
    EXPECT_EQ(s->str_var_values[2], nullptr);
    EXPECT_STREQ(s->str_var_names[2], "");         // a set string variable is emptied
    EXPECT_STREQ(s->num_var_names[0], "count");    // numbers and locations stay
    EXPECT_EQ(s->num_var_values[19], 1234);
    EXPECT_EQ(s->loc_var_values[9].x, -70000);
    EXPECT_STREQ(s->name, "guard.txt");
    EXPECT_EQ(s->kind, script_kind_creature);
    EXPECT_EQ(s->failed, 0);
}

TEST(ScriptObjectTest, SaveImageHasEveryFieldAtItsOffsetAndZeroPointers)
{
    owned_script s;
    fill(*s);
    static uint8_t image[script_image_size];
    // The 0xAB prefill makes every zero checked below come from write_script_image itself,
    // including the padding after the name and after kind.
    std::memset(image, 0xAB, sizeof(image));
    write_script_image(*s, image);

    // Layout traced by the offsets: name 0-19, kind 20, capacity 28, failed 32, owner 34, twenty
    // 20-byte number names from 36, their int16 values from 436 (index 19 at 436+19*2), ten
    // location names from 476, their 8-byte x,y pairs from 676 (index 9 at 676+9*8), twenty string
    // names up to 1156, then zeroed pointers.
    EXPECT_STREQ(reinterpret_cast<const char*>(image), "guard.txt");
    EXPECT_TRUE(all_zero(image, 9, 20));
    EXPECT_EQ(i16_at(image, 20), script_kind_creature);
    EXPECT_TRUE(all_zero(image, 22, 28));  // padding and the token pointer
    EXPECT_EQ(i32_at(image, 28), 77);
    EXPECT_EQ(image[32], 1);
    EXPECT_EQ(image[33], 0);
    EXPECT_EQ(i16_at(image, 34), -1);
    EXPECT_STREQ(reinterpret_cast<const char*>(image + 36), "count");
    EXPECT_STREQ(reinterpret_cast<const char*>(image + 36 + 19 * 20), "last");
    EXPECT_EQ(i16_at(image, 436), -5);
    EXPECT_EQ(i16_at(image, 436 + 38), 1234);
    EXPECT_STREQ(reinterpret_cast<const char*>(image + 476 + 9 * 20), "home");
    EXPECT_EQ(i32_at(image, 676 + 72), -70000);
    EXPECT_EQ(i32_at(image, 676 + 76), 12);
    EXPECT_STREQ(reinterpret_cast<const char*>(image + 756 + 2 * 20), "greeting");
    EXPECT_TRUE(all_zero(image, 1156, script_image_size));  // string and literal pointers

    owned_script back;
    ASSERT_TRUE(read_script_image(image, sizeof(image), *back));
    EXPECT_STREQ(back->name, "guard.txt");
    EXPECT_EQ(back->kind, script_kind_creature);
    EXPECT_EQ(back->token_capacity, 77);
    EXPECT_EQ(back->failed, 1);
    EXPECT_EQ(back->owner, -1);
    EXPECT_EQ(back->num_var_values[19], 1234);
    EXPECT_EQ(back->loc_var_values[9].x, -70000);
    EXPECT_STREQ(back->str_var_names[2], "greeting");
    EXPECT_EQ(back->tokens, nullptr);
    EXPECT_EQ(back->token_count, 0);
    EXPECT_EQ(back->str_var_values[2], nullptr);
    EXPECT_EQ(back->string_literals[1899], nullptr);

    static uint8_t again[script_image_size];
    write_script_image(*back, again);
    // The restored record writes the same bytes again, so the image survives a round trip whole.
    EXPECT_EQ(std::memcmp(image, again, sizeof(image)), 0);
}

TEST(ScriptObjectTest, DamagedImagesAreRefusedAndChangeNothing)
{
    owned_script s;
    fill(*s);
    static uint8_t good[script_image_size];
    write_script_image(*s, good);

    struct damage {
        const char* what;
        std::size_t offset;
        uint8_t byte;
    };
    const damage cases[] = {
        {"kind 6", 20, 6},
        {"kind 0x00FF", 20, 0xFF},
        {"name without NUL", 19, 'x'},
        {"numeric name without NUL", 36 + 19, 'x'},
        {"location name without NUL", 476 + 9 * 20 + 19, 'x'},
        {"string name without NUL", 756 + 19 * 20 + 19, 'x'},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        static uint8_t bad[script_image_size];
        std::memcpy(bad, good, sizeof(bad));
        // the name must not end anywhere inside the field
        if (c.offset == 19)
            std::memset(bad, 'n', 20);
        if (c.offset == 36 + 19)
            std::memset(bad + 36, 'n', 20);
        if (c.offset == 476 + 9 * 20 + 19)
            std::memset(bad + 476 + 9 * 20, 'n', 20);
        if (c.offset == 756 + 19 * 20 + 19)
            std::memset(bad + 756 + 19 * 20, 'n', 20);
        bad[c.offset] = c.byte;
        owned_script target;
        std::strcpy(target->name, "untouched");
        // A refused read must leave the target as it was; the untouched name shows that no field
        // was partly copied.
        EXPECT_FALSE(read_script_image(bad, sizeof(bad), *target));
        EXPECT_STREQ(target->name, "untouched");
    }
    owned_script target;
    // An image one byte shorter than script_image_size is refused even though its contents are
    // good.
    EXPECT_FALSE(read_script_image(good, sizeof(good) - 1, *target));
    EXPECT_TRUE(read_script_image(good, sizeof(good), *target));
}

TEST(ScriptObjectTest, TheBlankScriptIsBuiltWithTheWorldTablesAndSavesAsABlankImage)
{
    std::strcpy(blank_script.name, "stale");
    blank_script.kind = script_kind_zone;
    // construct_world_tables rebuilds blank_script, wiping the stale name and zone kind set just
    // above.
    construct_world_tables();
    EXPECT_EQ(blank_script.kind, script_kind_none);
    EXPECT_EQ(blank_script.name[0], 0);
    static uint8_t image[script_image_size];
    write_script_image(blank_script, image);
    // The blank record saves its kind as -1, and every other byte is zero.
    EXPECT_EQ(i16_at(image, 20), -1);
    EXPECT_TRUE(all_zero(image, 0, 20));
    EXPECT_TRUE(all_zero(image, 22, script_image_size));
}
