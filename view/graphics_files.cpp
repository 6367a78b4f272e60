/*
 * Finds and loads numbered picture files and keeps two kinds of slot: the interface and font
 * pictures, each in its own global, and the sheet library, a packed cache of sprite sheets in
 * parallel arrays indexed by slot. load_graphic is the guarded entry point, and load_graphic_file
 * does the file search and decode. When a load fails, load_graphic frees the zone's sheets through
 * reload_zone_sheets and tries again. get_sheet finds or loads a sheet, reloading the zone's
 * sheets once for a sheet that has no file. find_sheet marks each slot it returns as in use, and
 * purge_unused_sheets drops the unmarked ones and then clears every mark. A bitset of picture
 * numbers with no file and a failure counter are shared by all these paths until
 * clear_sheet_library resets them.
 */
#include "view/graphics_files.h"

#include <bitset>
#include <cstdio>
#include <string>

#include "gamelib/factory.h"
#include "gamelib/graphic.h"
#include "gamelib/system_tools.h"
#include "script/scenario_loader.h"
#include "view/draw_list.h"
#include "view/terrain_scrolling.h"
#include "view/text_drawing.h"
#include "world/characters.h"
#include "world/data_faults.h"
#include "world/definitions.h"
#include "world/game_modes.h"
#include "world/message_log.h"
#include "world/world_state.h"

KGraphic* ui_graphic_132 = nullptr;
KGraphic* ui_graphic_136 = nullptr;
KGraphic* ui_graphic_133 = nullptr;
KGraphic* ui_graphic_134 = nullptr;
KGraphic* ui_graphic_300 = nullptr;
KGraphic* ui_graphic_301 = nullptr;
KGraphic* ui_graphic_128 = nullptr;
KGraphic* ui_graphic_135 = nullptr;
KGraphic* ui_graphic_137 = nullptr;
KGraphic* font_graphic = nullptr;

KGraphic* sheet_graphics[sheet_library_size] = {};
sheet_key sheet_keys[sheet_library_size] = {};
uint16_t sheet_icon_width[sheet_library_size] = {};
uint16_t sheet_icon_height[sheet_library_size] = {};
uint16_t sheet_in_use[sheet_library_size] = {};
int16_t num_sheets_in_library = 0;
uint16_t graphic_load_failures = 0;

namespace {

// Null until the shell installs a handler; load_graphic calls it only when it refuses a picture at
// the failure limit.
void (*picture_failure_handler)(int picture, const char* tried_path) = nullptr;

// Tried in this order, and the first one that exists is loaded, so a ".bmp" hides a ".png" of the
// same number.
const char* const graphic_extensions[] = {".bmp", ".png", ".jpg"};

// Log lines are cut to this many characters.
constexpr size_t log_line_kept = 79;

void log_error(const char* text)
{
    char line[log_line_kept + 1];
    // "%.79s" copies at most 79 characters, which fits the 80-byte buffer with its terminator.
    std::snprintf(line, sizeof line, "%.79s", text);
    add_string_to_log(line, 1);
}

// Picture numbers found to have no file. A missing file stays missing for
// the run, so it costs one failed look-up, not a retry (and a reload of the
// library) on every frame that wants it.
std::bitset<32768> missing_pictures;

bool known_missing(int n)
{
    // Negative or too-large numbers are never recorded, so they always read as not missing.
    return n >= 0 && n < static_cast<int>(missing_pictures.size()) && missing_pictures.test(static_cast<size_t>(n));
}

// Set while reload_zone_sheets runs: the lookups it makes never start
// another reload.
bool reloading_sheets = false;

bool is_transparent_black(int n)
{
    // These two pictures take black as their transparent colour; every other picture takes white
    // (see load_graphic_file).
    return n == 135 || n == 290;
}

const graphic_template_type* template_of(int graphic_template)
{
    // Null for a template outside the definition table, so callers must check before reading icon
    // sizes or counts.
    if (graphic_template < 0 || graphic_template >= graphic_template_type_count)
        return nullptr;
    return &graphic_template_types[graphic_template];
}

// A character whose sheets the zone needs: on the current layer, with a
// creature type, and for party slots present in the party.
bool char_needs_sheets(int slot)
{
    const char_record& c = chars[slot];
    if (c.type < 0 || c.type >= creature_type_count)
        return false;
    if (c.pos.layer != world.current_layer)
        return false;
    // Only party slots are tested for health and membership; other characters need just a valid
    // type and the current layer.
    if (slot < party_slot_count && (c.health < 0 || c.party_state != party_state_in_party))
        return false;
    return true;
}

// The template the character is drawn with.
int creature_template(int slot)
{
    return creature_sprite_index(chars[slot]);
}

// A creature's sheet that could not be had: the notice, and for the world's
// author the creature type that asked for it, once per sheet.
void say_sheet_not_loaded(int graphic_template, int sheet, int creature_type)
{
    char notice[96];
    std::snprintf(notice, sizeof notice, "Error 5: A Graphic (Template %d, Sheet %d) Couldn't Be Loaded.",
                  graphic_template, sheet);
    show_notice(notice, 1);
    // The fault is keyed by template and sheet, e.g. "sheet 120 3", so the author note comes once
    // per pair, while the notice is shown on every call.
    const std::string asked = "  Asked for by " + definition_reference(bd_begindefinecreature, creature_type) + ".";
    report_data_fault_once("sheet " + std::to_string(graphic_template) + " " + std::to_string(sheet), notice,
                           asked.c_str());
}

// Frees the picture and clears its in-use mark but leaves the key and icon sizes in place;
// load_sheet overwrites them when it reuses the slot.
void drop_slot_picture(int slot)
{
    free_graphic(sheet_graphics[slot]);
    sheet_in_use[slot] = 0;
}

} // namespace

void set_picture_failure_handler(void (*handler)(int picture, const char* tried_path))
{
    picture_failure_handler = handler;
}

bool graphic_file_name(int n, const char* extension, char* out, size_t out_size)
{
    // Example: n = 1500 is not below 1000 but is below 2500, so it gives "Kelmor Files/Graphics
    // A/G1500" before the extension is added.
    const char* folder = n < 1000 ? "Graphics Core" : (n < 2500 ? "Graphics A" : "Graphics B");
    char base[64];
    std::snprintf(base, sizeof base, "Kelmor Files/%s/G%d", folder, n);
    int written = std::snprintf(out, out_size, "%s%s", base, extension);
    // False on a snprintf error or when the name was cut to fit out_size.
    return written > 0 && static_cast<size_t>(written) < out_size;
}

int sheet_picture_number(int graphic_template, int sheet)
{
    // Template 20, sheet 3 gives 10 × 120 + 3 = 1203. Template 0, sheet 0 gives 1000, so no sheet
    // number falls in "Graphics Core".
    return 10 * (graphic_template + 100) + sheet;
}

void free_graphic(KGraphic*& slot)
{
    // Deleting null does nothing, so freeing an empty slot is harmless.
    delete slot;
    slot = nullptr;
}

bool load_graphic_file(KGraphic*& slot, int16_t n)
{
    // A filled slot is refused without being touched, which is why callers free or empty a slot
    // before loading into it.
    if (slot != nullptr || known_missing(n))
        return false;
    char path[KSystemTools::path_size] = {};
    bool found = false;
    for (const char* extension : graphic_extensions) {
        char relative[128];
        if (!graphic_file_name(n, extension, relative, sizeof relative))
            continue;
        std::snprintf(path, sizeof path, "%s", KSystemTools::MakeFilePath(relative));
        if (KSystemTools::FileExists(path)) {
            found = true;
            break;
        }
    }
    if (!found) {
        // Only a number with no file under any extension is recorded. A file that exists but fails
        // to decode is tried again on later calls.
        if (n >= 0)
            missing_pictures.set(static_cast<size_t>(n));
        return false;
    }
    slot = KFactory::CreateKGraphic();
    if (slot == nullptr)
        return false;
    // The colour key is set before the picture loads, so it must be in place before
    // LoadPictureFull.
    if (is_transparent_black(n))
        slot->SetColorKey(true, 0, 0, 0);
    else
        slot->SetColorKey(true, 255, 255, 255);
    slot->SetTextureFilter(true);
    // A failed decode deletes the new object and leaves the slot null, as the header promises.
    if (!slot->LoadPictureFull(path, false, true)) {
        free_graphic(slot);
        return false;
    }
    return true;
}

bool load_graphic(KGraphic*& slot, int16_t n)
{
    // The existing picture is kept and the call fails. The line reads, for example, "Error:
    // Loading duplicate pict, graphic 132".
    if (slot != nullptr) {
        char line[128];
        if (n >= 0)
            std::snprintf(line, sizeof line, "%s%s%s%s%d%s", "Error: ", "Loading duplicate pict", ", ", "graphic ",
                          n, "");
        else
            std::snprintf(line, sizeof line, "%s%s%s%s%s", "Error: ", "Loading duplicate pict", ", ", "graphic ", "");
        log_error(line);
        return false;
    }
    // Returns before the counter check, so pictures already known to have no file never add to the
    // failure count.
    if (known_missing(n)) {
        slot = nullptr;
        return false;
    }
    // Once the counter reaches graphic_failure_limit, every new load is refused. The handler gets
    // the name with ".*" because no single extension was tried.
    if (graphic_load_failures >= graphic_failure_limit) {
        slot = nullptr;
        if (picture_failure_handler != nullptr) {
            char relative[128] = "";
            graphic_file_name(n, ".*", relative, sizeof relative);
            picture_failure_handler(n, KSystemTools::MakeFilePath(relative));
        }
        return false;
    }
    // The first try marks a picture with no file as missing, so the retry after the reload helps
    // only a file that exists but couldn't be loaded, for example when memory is short.
    if (!load_graphic_file(slot, n)) {
        ++graphic_load_failures;
        // With load_characters false, this frees every non-permanent sheet and loads none back.
        reload_zone_sheets(false, false);
        // A failed retry leaves the counter raised by one.
        if (!load_graphic_file(slot, n)) {
            slot = nullptr;
            return false;
        }
    }
    // Each success takes back one failure, so three failures and then one success leave the
    // counter at 2.
    if (graphic_load_failures > 0)
        --graphic_load_failures;
    return true;
}

void graphic_size(KGraphic* picture, int16_t& width, int16_t& height)
{
    if (picture == nullptr) {
        width = 0;
        height = 0;
        return;
    }
    // Narrowed to int16_t, so the sizes must fit 16 signed bits.
    width = static_cast<int16_t>(picture->GetWidth());
    height = static_cast<int16_t>(picture->GetHeight());
}

bool load_interface_pictures()
{
    struct entry {
        KGraphic** slot;
        int16_t number;
    };
    // Reloaded whether or not they are present.
    const entry reloaded[] = {{&ui_graphic_132, 132}, {&ui_graphic_136, 136}, {&ui_graphic_133, 133}};
    // The first failure returns at once, and the slots after it in these lists are left as they
    // were.
    for (const entry& e : reloaded) {
        free_graphic(*e.slot);
        if (!load_graphic(*e.slot, e.number))
            return false;
    }
    // Emptied (not freed: they are loaded once) and loaded.
    const entry emptied[] = {{&ui_graphic_134, 134}, {&ui_graphic_300, 300}, {&ui_graphic_301, 301},
                             {&ui_graphic_128, 128}};
    for (const entry& e : emptied) {
        *e.slot = nullptr;
        if (!load_graphic(*e.slot, e.number))
            return false;
    }
    // Loaded only when still empty.
    const entry once[] = {{&ui_graphic_135, 135}, {&ui_graphic_137, 137}};
    for (const entry& e : once) {
        // The && skips the load for a slot already filled, so these two are loaded at most once
        // per run.
        if (*e.slot == nullptr && !load_graphic(*e.slot, e.number))
            return false;
    }
    return true;
}

void load_font_picture()
{
    // The picture is loaded only once, but the metric tables are read again on every call. A read
    // failure is only printed and the run goes on.
    if (font_graphic == nullptr)
        load_graphic(font_graphic, 290);
    // The glyph columns that go with the picture.
    if (!load_font_metrics())
        std::fprintf(stderr, "kelmor: can't read the font metrics \"%s\"\n",
                     KSystemTools::MakeFilePath("Kelmor Files/Graphics Core/Font290.dat"));
}

int16_t find_sheet(sheet_key& key)
{
    key.variant = 0;
    // A linear search over the filled prefix. A slot counts only if it holds a picture and has the
    // same template, sheet and variant 0.
    for (int i = 0; i < num_sheets_in_library && i < sheet_library_size; ++i) {
        const sheet_key& held = sheet_keys[i];
        if (sheet_graphics[i] != nullptr && held.graphic_template == key.graphic_template &&
            held.sheet == key.sheet && held.variant == 0) {
            // This mark is what keeps the slot through the next purge_unused_sheets.
            sheet_in_use[i] = 1;
            return static_cast<int16_t>(i);
        }
    }
    return -1;
}

int16_t get_sheet(sheet_key key)
{
    key.variant = 0;
    // The purge runs before the lookup, so it can move the sheet being asked for into a lower
    // slot. The index is therefore taken after it.
    if (num_sheets_in_library >= sheet_purge_threshold)
        purge_unused_sheets();
    int16_t slot = find_sheet(key);
    if (slot >= 0)
        return slot;
    const graphic_template_type* t = template_of(key.graphic_template);
    if (t == nullptr)
        return -1;
    const auto width = static_cast<uint16_t>(t->tmp_icon_width);
    const auto height = static_cast<uint16_t>(t->tmp_icon_height);
    // Read before load_sheet, because a failed load_sheet marks the number missing. This way only
    // a sheet's first failure triggers the full reload below.
    const bool missing = known_missing(sheet_picture_number(key.graphic_template, key.sheet));
    if (!load_sheet(width, height, key) && !reloading_sheets && !missing) {
        // This frees the zone's sheets and loads the ones its characters need. reloading_sheets
        // stops the nested get_sheet calls from reloading again.
        reload_zone_sheets(true, true);
        load_sheet(width, height, key);
    }
    // Looked up again, because the reload may have put the sheet in a different slot, and so that
    // the slot is marked in use.
    return find_sheet(key);
}

bool load_sheet(uint16_t icon_width, uint16_t icon_height, sheet_key key)
{
    // The key's fields are unsigned here; a negative template or sheet from
    // a definition arrives as a huge number and is refused the same way.
    if (key.graphic_template >= graphic_template_type_count || key.sheet > 9)
        return false;
    key.variant = 0;
    // find_sheet also marks an existing sheet in use, so asking for a loaded sheet keeps it alive.
    if (find_sheet(key) >= 0)
        return true;
    if (num_sheets_in_library >= sheet_library_size) {
        // With the library full, a purge gets one chance to free room, and only then is the load
        // refused.
        purge_unused_sheets();
        if (num_sheets_in_library >= sheet_library_size) {
            log_error("Error: Too many graphics in memory. Failed to load.");
            return false;
        }
    }
    if (num_sheets_in_library < 0) {
        log_error("Error: Corrupt value of num_sheets_in_library!");
        return false;
    }
    // The sheet always goes in the slot just after the filled prefix, which keeps slots 0..count-1
    // free of holes.
    const int slot = num_sheets_in_library;
    sheet_keys[slot] = key;
    sheet_icon_width[slot] = icon_width;
    sheet_icon_height[slot] = icon_height;
    sheet_in_use[slot] = 0;
    // The slot is emptied first because load_graphic_file refuses a filled slot.
    free_graphic(sheet_graphics[slot]);
    const int n = sheet_picture_number(key.graphic_template, key.sheet);
    // On failure the key and sizes stay written, but the count is not raised, so the slot stays
    // free and the next load overwrites it.
    if (!load_graphic_file(sheet_graphics[slot], static_cast<int16_t>(n)))
        return false;
    ++num_sheets_in_library;
    return true;
}

bool reload_zone_sheets(bool load_characters, bool /*unused*/)
{
    // Returns true when already running. This stops the recursion from get_sheet and load_graphic,
    // which both call back into this function.
    if (reloading_sheets)
        return true;
    reloading_sheets = true;
    // The draw list is emptied before any sheet slot is freed or reused.
    clear_draw_list_full();
    // The permanent sheets, templates 50..54 and sheet 0 at 36 × 36, are loaded only when the
    // library is empty. Otherwise slots 0..4 are taken to hold them already.
    if (num_sheets_in_library <= 0) {
        num_sheets_in_library = 0;
        for (int i = 0; i < permanent_sheet_count; ++i) {
            sheet_key key{static_cast<uint16_t>(first_permanent_template + i), 0, 0};
            load_sheet(permanent_sheet_icon_size, permanent_sheet_icon_size, key);
        }
    }
    // Frees slots 5..219 and caps the count at 5, leaving only the permanent prefix.
    for (int i = permanent_sheet_count; i < sheet_library_size; ++i)
        drop_slot_picture(i);
    if (num_sheets_in_library > permanent_sheet_count)
        num_sheets_in_library = permanent_sheet_count;
    if (load_characters && game_mode >= game_mode_exploring) {
        for (int c = 0; c < char_count; ++c) {
            if (!char_needs_sheets(c))
                continue;
            const int graphic_template = creature_template(c);
            const graphic_template_type* t = template_of(graphic_template);
            // Party members load sheets 0..8 and other characters load sheets 0..2. Sheets 0..2
            // are always asked for, and sheets 3 and up only when the template lists icons for
            // them.
            const int last_sheet = c < party_slot_count ? 8 : 2;
            for (int sheet = 0; sheet <= last_sheet; ++sheet) {
                if (sheet >= 3 && (t == nullptr || t->tmp_num_icons[sheet] <= 0))
                    continue;
                sheet_key key{static_cast<uint16_t>(graphic_template), static_cast<uint16_t>(sheet), 0};
                // A negative template is reported without a lookup.
                if (graphic_template < 0 || get_sheet(key) < 0)
                    say_sheet_not_loaded(graphic_template, sheet, chars[c].type);
            }
        }
    }
    // The reload always ends here, whether or not character sheets were loaded.
    free_edge_overlay_pictures();
    reloading_sheets = false;
    return true;
}

void purge_unused_sheets()
{
    // Outside exploring or combat the purge does nothing, so the library can fill up until
    // load_sheet refuses sheets.
    if (game_mode < game_mode_exploring)
        return;
    // Each unused slot is filled with the last filled slot, so the prefix keeps no holes but the
    // slot order changes. For example, with count 7 and slot 5 unused, slot 6 moves to 5 and the
    // count becomes 6.
    for (int i = permanent_sheet_count; i < num_sheets_in_library; ++i) {
        if (sheet_in_use[i] != 0)
            continue;
        free_graphic(sheet_graphics[i]);
        const int last = num_sheets_in_library - 1;
        if (last != i) {
            sheet_graphics[i] = sheet_graphics[last];
            sheet_keys[i] = sheet_keys[last];
            sheet_icon_width[i] = sheet_icon_width[last];
            sheet_icon_height[i] = sheet_icon_height[last];
            sheet_in_use[i] = sheet_in_use[last];
            // The moved-from slot is set to null without a free, because its picture now belongs
            // to slot i.
            sheet_graphics[last] = nullptr;
            sheet_in_use[last] = 0;
        }
        --num_sheets_in_library;
    }
    // All marks are cleared, then set again only for the sheets the zone's characters and layer
    // styles still need. Any other sheet looked up before the next purge also survives it.
    for (int i = 0; i < num_sheets_in_library; ++i)
        sheet_in_use[i] = 0;
    for (int c = 0; c < char_count; ++c) {
        if (!char_needs_sheets(c))
            continue;
        const int graphic_template = creature_template(c);
        if (graphic_template < 0 || graphic_template >= graphic_template_type_count)
            continue;
        const int last_sheet = c < party_slot_count ? 8 : 2;
        for (int sheet = 0; sheet <= last_sheet; ++sheet) {
            sheet_key key{static_cast<uint16_t>(graphic_template), static_cast<uint16_t>(sheet), 0};
            // Called only for its side effect of marking the slot in use. Sheets that aren't
            // loaded are not loaded here.
            find_sheet(key);
        }
    }
    mark_layer_style_sheets();
}

void clear_sheet_library()
{
    // Covers all 220 slots, not just the filled count, so pictures left past the count are freed
    // too.
    for (int i = 0; i < sheet_library_size; ++i) {
        free_graphic(sheet_graphics[i]);
        sheet_keys[i] = sheet_key{};
        sheet_icon_width[i] = 0;
        sheet_icon_height[i] = 0;
        sheet_in_use[i] = 0;
    }
    num_sheets_in_library = 0;
    graphic_load_failures = 0;
    // Forgetting the missing numbers lets pictures added since then be found again.
    missing_pictures.reset();
}
