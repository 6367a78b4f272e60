// The bytes of a saved game's files, made from the live tables and checked
// whole before they go back into them.
#include <cstddef>
#include <cstring>
#include <memory>
#include <span>

#include "script/dialogue.h"
#include "script/script_instances.h"
#include "shell/saved_games.h"
#include "world/characters.h"
#include "world/combat_rounds.h"
#include "world/creature_moves.h"
#include "world/explored_bits.h"
#include "world/floor_items.h"
#include "world/game_modes.h"
#include "world/item_selling.h"
#include "world/projectiles.h"
#include "world/scenario_file.h"
#include "world/sfx_records.h"
#include "world/world_state.h"
#include "world/zone_data.h"
#include "world/zone_objects.h"

namespace {

// Blocks of the "data" file, in order.
constexpr std::size_t world_at = 0;
// Each block starts where the previous one ends, with nothing between them, so every offset
// follows from the sizes of the live tables written before it.
constexpr std::size_t chars_at = world_at + sizeof(world_state);
constexpr std::size_t objects_at = chars_at + sizeof chars;
constexpr std::size_t projectiles_at = objects_at + sizeof zone_objects;
constexpr std::size_t sfx_at = projectiles_at + sizeof projectiles;
constexpr std::size_t effects_at = sfx_at + sizeof sfx_records;
constexpr std::size_t floor_items_at = effects_at + sizeof effects;
constexpr std::size_t zone_data_at = floor_items_at + sizeof floor_items;
constexpr std::size_t explored_at = zone_data_at + sizeof(zone_data);
constexpr std::size_t combat_at = explored_at + sizeof automap_bits;  // scripts follow when not in combat
// One image for each character, one for each zone object, then the zone script and the zone
// dialogue script. This is the order in which make_slot_images_into appends them and
// expected_script checks them.
constexpr int saved_script_count = char_count + zone_object_count + 2;
constexpr std::size_t scripts_bytes = saved_script_count * script_image_size;
// These asserts tie the layout to the saved-game sizes, so a change to any table's size stops the
// build instead of silently changing the file format.
static_assert(combat_at + scripts_bytes == save_data_bytes);
static_assert(sizeof(combat_block) == save_combat_block_bytes);
static_assert(sizeof stored_zone_items == save_items_bytes);
static_assert(sizeof junk_bag == save_junk_bytes);
// The combat flag sits at a fixed place in the world block, and its value decides whether a combat
// block lies between the automap bits and the scripts.
static_assert(offsetof(world_state, saved_in_combat) == 36194);
constexpr std::size_t script_kind_at = 20;  // offset of the kind in a script image

// Grows the vector and copies with memcpy: the tables never overlap the
// image, and a plain copy stays fast under the address sanitizer, whose
// memmove is a byte loop.
void append(std::vector<uint8_t>& to, const void* from, std::size_t n)
{
    const std::size_t at = to.size();
    to.resize(at + n);
    std::memcpy(to.data() + at, from, n);
}

// Every script position gets exactly script_image_size bytes. An empty slot is written as the
// image of blank_script, so the scripts that follow keep their offsets.
void append_script(std::vector<uint8_t>& to, const script_object* script)
{
    uint8_t image[script_image_size];
    write_script_image(script != nullptr ? *script : blank_script, image);
    append(to, image, sizeof image);
}

// Copies the record out of the image instead of casting a pointer into it, so the vector's
// alignment does not matter. The caller must make sure that at + sizeof(T) lies within bytes.
template <typename T>
T record_at(const std::vector<uint8_t>& bytes, std::size_t at)
{
    T record;
    std::memcpy(static_cast<void*>(&record), bytes.data() + at, sizeof record);
    return record;
}

// Both bounds are inclusive: in(v, -1, 3) accepts -1, 0, 1, 2 and 3.
bool in(int v, int low, int high)
{
    return v >= low && v <= high;
}

// A character slot, 1000 + an object, or -1.
bool thing_ok(int v)
{
    // For example, 1003 names zone object 3, and 1000 + zone_object_count is refused.
    return v == -1 || in(v, 0, char_count - 1) || in(v, 1000, 1000 + zone_object_count - 1);
}

bool item_ok(const item_instance& item)
{
    // Only the type and the map layer are checked. An empty item (type -1) must still have a layer
    // of 0 or 1.
    return item.type >= -1 && item.pos.layer <= 1;
}

bool items_ok(std::span<const item_instance> items)
{
    for (const item_instance& item : items)
        if (!item_ok(item))
            return false;
    return true;
}

// Returns the first problem found, as the text of the refusal, or null when the world block
// passes.
const char* check_world(const world_state& w)
{
    if (w.saved_in_combat > 1)
        return "the combat flag is not 0 or 1";
    if (w.current_zone_index >= world_zone_count || w.current_layer > 1)
        return "the zone or map layer is out of range";
    if (w.coins > max_coins || w.difficulty > 3)
        return "the coins or the difficulty are out of range";
    for (const auto& group : w.char_groups)
        for (int16_t ch : group)
            if (!in(ch, -1, char_count - 1))
                return "a creature group names a slot out of range";
    for (int16_t quest : w.quest_mark_quest)
        if (!in(quest, -1, quest_count - 1))
            return "a quest mark names a quest out of range";
    return nullptr;
}

// Live marks hold an angle in tenths of a degree, 0..3599.
bool marks_ok(std::span<const creature_mark> marks)
{
    // Only marks with a kind of 0 or more are checked, so unused marks may hold any angle.
    for (const creature_mark& m : marks)
        if (m.kind >= 0 && !in(m.angle, 0, 3599))
            return false;
    return true;
}

// The names are checked in every slot. An empty slot (type -1) passes once its names end inside
// their fields, whatever its other fields hold.
const char* check_char(const char_record& c)
{
    if (!in(c.type, -1, creature_type_count - 1))
        return "a character's creature type is out of range";
    if (!kelmor::has_nul(c.name) || !kelmor::has_nul(c.script_name))
        return "a character's name does not end inside its field";
    if (c.type < 0)
        return nullptr;
    if (c.pos.layer > 1 || !in(c.facing, 0, 7))
        return "a character's layer or facing is out of range";
    // The target may be a character, a zone object (1000 + index) or -1. The summon owner may only
    // be a character slot or -1.
    if (!thing_ok(c.target) || !in(c.summon_owner, -1, char_count - 1))
        return "a character's target is out of range";
    for (int16_t spell : c.quick_spells)
        if (!in(spell, -1, creature_ability_slot_count - 1))
            return "a character's quick spell is out of range";
    if (!items_ok(c.items))
        return "a character's item is damaged";
    if (!marks_ok(c.marks))
        return "a character's mark is out of range";
    return nullptr;
}

// The name is checked for every object. The layer and the marks are checked only when the type is
// 0 or more.
const char* check_object(const zone_object& o)
{
    if (!in(o.type, -1, object_type_count - 1))
        return "a zone object's type is out of range";
    if (!kelmor::has_nul(o.name))
        return "a zone object's name does not end inside its field";
    if (o.type >= 0 && o.pos.layer > 1)
        return "a zone object's layer is out of range";
    if (o.type >= 0 && !marks_ok(o.marks))
        return "a zone object's mark is out of range";
    return nullptr;
}

// Reads each projectile, special effect and timed effect from its block in the image, one record
// at a time, and returns the first problem found.
const char* check_effects(const std::vector<uint8_t>& data)
{
    for (int i = 0; i < projectile_count; ++i) {
        const auto p = record_at<projectile_record>(data, projectiles_at + i * sizeof(projectile_record));
        if (!in(p.type, -1, projectile_type_count - 1) || !thing_ok(p.source) || p.pos.layer > 1)
            return "a projectile is out of range";
        // Its facing, or a spiral's turning angle: an index of the angle tables.
        if (p.type >= 0 && !in(p.facing, 0, 359))
            return "a projectile's facing is out of range";
    }
    for (int i = 0; i < sfx_record_count; ++i) {
        const auto r = record_at<sfx_record>(data, sfx_at + i * sizeof(sfx_record));
        // Besides the listed effect types, the kinds 1000 to 1005 are also accepted.
        if (!(in(r.kind, -1, sfx_type_count - 1) || in(r.kind, 1000, 1005)) || !thing_ok(r.owner) ||
            !kelmor::has_nul(r.text))
            return "a special effect is out of range";
    }
    for (int i = 0; i < effect_record_count; ++i) {
        const auto r = record_at<effect_record>(data, effects_at + i * sizeof(effect_record));
        // The only timed-effect kinds accepted are -1, 2 and 10 to 16. The owner must be a
        // character slot or -1.
        if (!(r.kind == -1 || r.kind == 2 || in(r.kind, 10, 16)) || !in(r.owner, -1, char_count - 1))
            return "a timed effect is out of range";
    }
    return nullptr;
}

const char* check_combat(const combat_block& b)
{
    // turn_index may equal char_count, one past the last slot, while the two character fields must
    // name a slot or be -1.
    if (b.turn_index > char_count || !in(b.last_active_char, -1, char_count - 1) ||
        !in(b.combat_turn_char, -1, char_count - 1))
        return "the combat block is out of range";
    for (uint16_t ch : b.turn_order)
        if (ch >= char_count && ch != 0xFFFF)
            return "the turn order names a slot out of range";
    return nullptr;
}

// The scripts of a slot, read from their images (null for an empty slot).
struct loaded_scripts {
    // Indexed like the saved images: characters, then zone objects, then the zone script, then the
    // dialogue script.
    std::unique_ptr<script_object> scripts[saved_script_count];

    // Frees the contents of any script still held here, which covers a refused load. Scripts
    // handed over by install_script have been released and are null by then.
    ~loaded_scripts()
    {
        // Images hold no heap blocks until their files are read again.
        for (auto& s : scripts)
            if (s)
                free_script_contents(*s);
    }
};

// Which kind and owner the script image at position i must have.
void expected_script(int i, int zone, uint16_t& kind, int16_t& owner)
{
    // For example, position char_count + 2 must hold a script of kind script_kind_object owned by
    // zone object 2. The zone script's owner is the zone being loaded, and the dialogue script's
    // owner is -1.
    if (i < char_count) {
        kind = script_kind_creature;
        owner = static_cast<int16_t>(i);
    } else if (i < char_count + zone_object_count) {
        kind = script_kind_object;
        owner = static_cast<int16_t>(i - char_count);
    } else if (i == char_count + zone_object_count) {
        kind = script_kind_zone;
        owner = static_cast<int16_t>(zone);
    } else {
        kind = script_kind_dialogue;
        owner = -1;
    }
}

// Reads every position in turn. An image whose kind word is script_kind_none leaves its position
// null, and the first damaged or misplaced image stops the read with its reason.
const char* read_scripts(const std::vector<uint8_t>& data, std::size_t at, int zone, loaded_scripts& out)
{
    for (int i = 0; i < saved_script_count; ++i) {
        const uint8_t* image = data.data() + at + i * script_image_size;
        uint16_t marker;
        std::memcpy(&marker, image + script_kind_at, sizeof marker);
        if (marker == script_kind_none)
            continue;
        auto script = std::make_unique<script_object>();
        // The script is initialised before its image is read into it, so the destructor of
        // loaded_scripts can free it whatever the read left behind.
        init_script(*script);
        if (!read_script_image(image, script_image_size, *script))
            return "a script image is damaged";
        // The script is stored before its owner is checked, so a refusal on the next lines still
        // frees it through loaded_scripts.
        out.scripts[i] = std::move(script);
        uint16_t kind;
        int16_t owner;
        expected_script(i, zone, kind, owner);
        if (out.scripts[i]->kind != kind || out.scripts[i]->owner != owner)
            return "a script image belongs to another slot";
    }
    return nullptr;
}

void install_script(script_object*& slot, std::unique_ptr<script_object>& loaded)
{
    // The live script in the slot is freed first. When no script was loaded for this position,
    // nothing more is done.
    free_script_instance(slot);
    if (!loaded)
        return;
    // The slot takes ownership from the unique_ptr, and the script is then reloaded in place.
    slot = loaded.release();
    reload_script(*slot);
}

} // namespace

// Builds a fresh set of images. make_slot_images_into does the work so that a caller can reuse its
// buffers instead.
slot_images make_slot_images()
{
    slot_images out;
    make_slot_images_into(out);
    return out;
}

void make_slot_images_into(slot_images& out)
{
    // Every part is cleared first, so a reused buffer holds only this save's bytes.
    for (std::vector<uint8_t>* part : {&out.header, &out.data, &out.items, &out.journal, &out.junk})
        part->clear();
    // The header's zero words are written as zeros, whatever header was
    // loaded last.
    append(out.header, &game_save_header, sizeof game_save_header);
    // The pointer is taken after the append, because the resize may move the vector's storage.
    uint8_t* const header = out.header.data();
    std::memset(header + offsetof(save_header, zero_86), 0, sizeof game_save_header.zero_86);
    std::memset(header + offsetof(save_header, zero_196706), 0, sizeof game_save_header.zero_196706);
    std::memset(header + offsetof(save_header, zero_196730), 0, sizeof game_save_header.zero_196730);

    std::vector<uint8_t>& d = out.data;
    // Reserving room for the combat block as well means one allocation covers both cases.
    d.reserve(save_data_bytes + save_combat_block_bytes);
    append(d, &world, sizeof world);
    append(d, chars, sizeof chars);
    append(d, zone_objects, sizeof zone_objects);
    append(d, projectiles, sizeof projectiles);
    append(d, sfx_records, sizeof sfx_records);
    append(d, effects, sizeof effects);
    append(d, floor_items, sizeof floor_items);
    append(d, &current_zone_data, sizeof current_zone_data);
    append(d, automap_bits, sizeof automap_bits);
    // The combat block is written only when the world's flag is set. load_slot_images reads the
    // same flag to decide the size it expects.
    if (world.saved_in_combat != 0)
        append(d, &saved_combat_block, sizeof saved_combat_block);
    // The scripts are written in the order that expected_script checks when they are loaded.
    for (const script_object* s : creature_scripts)
        append_script(d, s);
    for (const script_object* s : object_scripts)
        append_script(d, s);
    append_script(d, zone_script);
    append_script(d, zone_dialogue_script);

    append(out.items, stored_zone_items, sizeof stored_zone_items);
    out.journal = journal_file_bytes();
    // The junk file is written only when at least one item in the bag has a type other than -1. An
    // empty junk part makes loading clear the bag.
    for (const item_instance& item : junk_bag)
        if (item.type != -1) {
            append(out.junk, junk_bag, sizeof junk_bag);
            break;
        }
}

// Checks every part before it touches any live table, so a refused slot leaves the game as it was;
// why then holds the reason and false is returned. After the checks pass, every table, the scripts
// and the header are replaced.
bool load_slot_images(const slot_images& images, std::string& why)
{
    auto refuse = [&why](const char* reason) {
        why = reason;
        return false;
    };
    why.clear();
    if (images.header.size() != sizeof(save_header))
        return refuse("the header file has the wrong size");
    // Copied to a heap block. The live header is replaced only at the very end, after its modes
    // have been set.
    auto header = std::make_unique<save_header>();
    std::memcpy(header.get(), images.header.data(), sizeof *header);
    if (header->magic != save_magic)
        return refuse("the header file has the wrong magic number");
    if (!kelmor::has_nul(header->title) || !kelmor::has_nul(header->zone_name))
        return refuse("a header text does not end inside its field");

    const std::vector<uint8_t>& data = images.data;
    // The world block is read first because its combat flag fixes the expected size:
    // save_data_bytes out of combat, or save_data_bytes + save_combat_block_bytes in combat.
    if (data.size() < sizeof(world_state))
        return refuse("the data file is too short");
    const auto loaded_world = record_at<world_state>(data, world_at);
    if (const char* problem = check_world(loaded_world))
        return refuse(problem);
    const bool in_combat = loaded_world.saved_in_combat != 0;
    const std::size_t combat_bytes = in_combat ? save_combat_block_bytes : 0;
    if (data.size() != save_data_bytes + combat_bytes)
        return refuse("the data file has the wrong size");
    if (images.items.size() != save_items_bytes)
        return refuse("the items file has the wrong size");
    // A missing junk file (empty part) is accepted, but a present one must have its full size.
    if (!images.junk.empty() && images.junk.size() != save_junk_bytes)
        return refuse("the junk file has the wrong size");

    for (int i = 0; i < char_count; ++i)
        if (const char* problem = check_char(record_at<char_record>(data, chars_at + i * sizeof(char_record))))
            return refuse(problem);
    for (int i = 0; i < zone_object_count; ++i)
        if (const char* problem = check_object(record_at<zone_object>(data, objects_at + i * sizeof(zone_object))))
            return refuse(problem);
    if (const char* problem = check_effects(data))
        return refuse(problem);
    // The floor items are checked in place in the data image, all floor_item_count of them.
    if (!items_ok({reinterpret_cast<const item_instance*>(data.data() + floor_items_at), floor_item_count}))
        return refuse("a floor item is damaged");
    // Zero-initialised, so the copy is used only when the flag is set.
    combat_block combat{};
    if (in_combat) {
        combat = record_at<combat_block>(data, combat_at);
        if (const char* problem = check_combat(combat))
            return refuse(problem);
    }
    const auto* stored = reinterpret_cast<const item_instance*>(images.items.data());
    // Holds floor_item_count items for each of the stored_item_zone_count zones, and all of them
    // are checked.
    if (!items_ok({stored, stored_item_zone_count * floor_item_count}))
        return refuse("a stored zone item is damaged");
    const auto* junk = reinterpret_cast<const item_instance*>(images.junk.data());
    if (!images.junk.empty() && !items_ok({junk, junk_bag_count}))
        return refuse("a junk bag item is damaged");
    // A truncated last note is left out; the notes are added again in file
    // order, whatever entries they were stored from.
    const std::span<const uint8_t> journal(images.journal.data(),
                                           images.journal.size() - images.journal.size() % sizeof(journal_file_record));
    // The zone block is sanitised in a copy of its own, so the image itself is left unchanged.
    auto zone = std::make_unique<zone_data>();
    std::memcpy(static_cast<void*>(zone.get()), data.data() + zone_data_at, sizeof *zone);
    sanitize_zone_block(*zone);
    auto scripts = std::make_unique<loaded_scripts>();
    // The script images start after the combat block when one is present, which is why
    // combat_bytes is added to combat_at.
    if (const char* problem = read_scripts(data, combat_at + combat_bytes, loaded_world.current_zone_index, *scripts))
        return refuse(problem);

    // Everything checked: from here on nothing is refused.
    world = loaded_world;
    std::memcpy(static_cast<void*>(chars), data.data() + chars_at, sizeof chars);
    std::memcpy(static_cast<void*>(zone_objects), data.data() + objects_at, sizeof zone_objects);
    std::memcpy(static_cast<void*>(projectiles), data.data() + projectiles_at, sizeof projectiles);
    std::memcpy(static_cast<void*>(sfx_records), data.data() + sfx_at, sizeof sfx_records);
    std::memcpy(static_cast<void*>(effects), data.data() + effects_at, sizeof effects);
    std::memcpy(static_cast<void*>(floor_items), data.data() + floor_items_at, sizeof floor_items);
    std::memcpy(static_cast<void*>(&current_zone_data), zone.get(), sizeof current_zone_data);
    std::memcpy(automap_bits, data.data() + explored_at, sizeof automap_bits);
    if (in_combat) {
        saved_combat_block = combat;
        // The turn order is restored only after the new combat block is in place.
        restore_turn_order();
    }
    std::memcpy(static_cast<void*>(stored_zone_items), images.items.data(), sizeof stored_zone_items);
    // An empty junk part empties the bag instead of keeping the items of the game that was
    // running.
    if (images.junk.empty())
        clear_junk_bag();
    else
        std::memcpy(static_cast<void*>(junk_bag), images.junk.data(), sizeof junk_bag);
    journal_load_file_bytes(journal);

    // The old dialogue texts are freed before any script is replaced, and the dialogue script is
    // parsed only after all of the scripts are installed.
    free_dialogue_texts();
    for (int i = 0; i < char_count; ++i)
        install_script(creature_scripts[i], scripts->scripts[i]);
    for (int i = 0; i < zone_object_count; ++i)
        install_script(object_scripts[i], scripts->scripts[char_count + i]);
    install_script(zone_script, scripts->scripts[char_count + zone_object_count]);
    install_script(zone_dialogue_script, scripts->scripts[char_count + zone_object_count + 1]);
    parse_dialogue_script();

    for (int i = 0; i < char_count; ++i) {
        // Each slot index is rewritten from its position whatever the image held, and only live
        // characters get their creature type's abilities copied in.
        chars[i].slot = static_cast<int16_t>(i);
        if (chars[i].type >= 0)
            copy_creature_type_abilities(chars[i]);
    }
    // A game saved with the party on an exit (the autosave is made there on
    // the way out) goes on where it was: the leave question waits until the
    // party has stepped off.
    hold_exit_question();

    // The modes as the game can go on in them.
    header->game_mode = in_combat ? game_mode_combat : game_mode_exploring;
    // The ui mode always starts at none, whatever it was when the game was saved.
    header->ui_mode = ui_mode_none;
    // The live header is replaced last, when nothing can be refused any more.
    std::memcpy(&game_save_header, header.get(), sizeof game_save_header);
    return true;
}
