// The real frame of the demo after a new game, on SDL's software renderer:
// the game's own start-up wiring, the demo's pictures and scenario data, the
// party made as a new game makes it, and whole frames composed by the frame
// drawer. Each character is found on screen by drawing the frame once more
// without it and counting the pixels that change above its feet.
#include "tests/view/demo_game_window.h"

#include <cstdlib>
#include <cstring>
#include <set>
#include <functional>
#include <string>
#include <vector>

#include "gamelib/tinted_pieces.h"
#include "gamelib/window_blend.h"
#include "shell/startup.h"
#include "tests/support/demo_world.h"
#include "ui/interface_reset.h"
#include "ui/layout_rects.h"
#include "ui/roster.h"
#include "ui/party_choice.h"
#include "ui/story_slides.h"
#include "ui/screen_composition.h"
#include "ui/window_manager.h"
#include "view/creature_drawing.h"
#include "view/draw_list.h"
#include "view/effects.h"
#include "view/floating_text.h"
#include "view/graphics_files.h"
#include "view/move_markers.h"
#include "view/particles.h"
#include "view/terrain_scrolling.h"
#include "view/text_record.h"
#include "world/blockers.h"
#include "world/characters.h"
#include "world/combat_rounds.h"
#include "world/creature_actions.h"
#include "world/creature_moves.h"
#include "world/message_log.h"
#include "world/presentation.h"
#include "world/game_modes.h"
#include "world/geometry.h"
#include "world/party_view.h"
#include "world/party.h"
#include "world/screen_projection.h"
#include "world/selection.h"
#include "world/summons.h"
#include "world/world_clocks.h"
#include "world/zone_data.h"
#include "world/zone_entry.h"
#include "world/zone_objects.h"

namespace {

class DemoFrameRender : public DemoGameWindowTest {
protected:
    // Pixels within the box that change by more than a shade when the
    // character is left out of the frame.
    int PixelsOf(int ch, rect box)
    {
        compose_screen();
        std::vector<uint32_t> with = Read(box);
        const int16_t layer = chars[ch].pos.layer;
        chars[ch].pos.layer = static_cast<int16_t>(layer ^ 1);
        build_draw_list();
        compose_screen();
        std::vector<uint32_t> without = Read(box);
        chars[ch].pos.layer = layer;
        build_draw_list();
        return Changed(with, without);
    }
    // The pixels of the box the character changes, with or without the
    // standing pieces of the terrain (walls, trees) in the frame.
    int PixelsOf(int ch, rect box, bool standing_pieces)
    {
        auto frame = [&] {
            build_draw_list();
            for (int i = 0; i < draw_list_count && !standing_pieces; ++i)
                if (draw_list_kind[i] >= draw_kind_wall)
                    draw_list_id[i] = -1;
            compose_screen();
            return Read(box);
        };
        const std::vector<uint32_t> with = frame();
        const int16_t layer = chars[ch].pos.layer;
        chars[ch].pos.layer = static_cast<int16_t>(layer ^ 1);
        const std::vector<uint32_t> without = frame();
        chars[ch].pos.layer = layer;
        build_draw_list();
        return Changed(with, without);
    }
    // The leader set down on the middle of a cell with the view on it.
    void StandLeaderOn(int x, int y)
    {
        move_char_to(chars[0], x * 256 + 128, y * 256 + 128);
        compute_party_view();
        set_view_center(chars[0].pos.x, chars[0].pos.y);
        build_draw_list();
    }
    // The box above the middle of the character's ring: where its figure
// stands.
    static rect FigureBox(int ch)
    {
        const rect& s = chars[ch].pos.screen_area;
        const int mid = (s.left + s.right) / 2;
        return rect{s.top, static_cast<int16_t>(mid - 40), static_cast<int16_t>(s.bottom - 12),
                    static_cast<int16_t>(mid + 40)};
    }
    // Pixels of the box that differ by more than a shade between two reads.
    static int Changed(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b)
    {
        int changed = 0;
        for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
            int most = 0;
            for (int shift : {0, 8, 16})
                most = std::max(most, std::abs(int((a[i] >> shift) & 0xFF) - int((b[i] >> shift) & 0xFF)));
            changed += most > 24 ? 1 : 0;
        }
        return changed;
    }
    // The whole frame as composed now.
    std::vector<uint32_t> WholeFrame()
    {
        compose_screen();
        return Read(rect{0, 0, static_cast<int16_t>(window->GetHeight()), static_cast<int16_t>(window->GetWidth())});
    }
    // Frames drawn until what fades in on the first ones stands still: the
    // last of them.
    std::vector<uint32_t> StillFrame()
    {
        std::vector<uint32_t> still = WholeFrame();
        for (int n = 0; n < 100; ++n) {
            step_drawn_frame();
            std::vector<uint32_t> next = WholeFrame();
            if (next == still)
                break;
            still = std::move(next);
        }
        return still;
    }
    // The largest difference of one channel between two frames.
    static int LargestDifference(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b)
    {
        int most = a.size() == b.size() ? 0 : 255;
        for (size_t i = 0; i < a.size() && i < b.size(); ++i)
            for (int shift : {0, 8, 16})
                most = std::max(most, std::abs(int((a[i] >> shift) & 0xFF) - int((b[i] >> shift) & 0xFF)));
        return most;
    }
    static rect Around(int x, int y, int half_w, int half_h)
    {
        return rect{static_cast<int16_t>(y - half_h), static_cast<int16_t>(x - half_w),
                    static_cast<int16_t>(y + half_h), static_cast<int16_t>(x + half_w)};
    }
    static bool Inside(rect box, rect area)
    {
        return box.top >= area.top && box.left >= area.left && box.bottom <= area.bottom && box.right <= area.right;
    }
};

// The party leader of every class stands drawn over its ring in the town, in
// windows of several sizes, and still after a walk.
TEST_F(DemoFrameRender, TheLeaderIsDrawnOverItsRingAfterANewGame)
{
    struct Game {
        int width, height, creature_type;
    };
    for (Game g : {Game{1000, 590, 1}, Game{1024, 768, 6}, Game{1280, 1024, 11}, Game{800, 600, 16}}) {
        NewGame(g.width, g.height, g.creature_type);
        if (HasFatalFailure())
            return;
        const rect box = FigureBox(0);
        ASSERT_TRUE(Inside(box, game_area)) << g.width << "x" << g.height;
        EXPECT_GT(PixelsOf(0, box), 300) << "class " << g.creature_type << " at " << g.width << "x" << g.height;
        EXPECT_EQ(quit_flag, 0);
    }
    // A walk along the screen's row: the leader is still drawn where it
    // stands.
    const int x = chars[0].pos.cell_x, y = chars[0].pos.cell_y;
    demo_world::walk_to(x - 2, y + 2);
    ASSERT_NE(chars[0].pos.cell_x, x) << "the leader walked";
    // The view back on the leader (the pointer, resting in the window's
    // corner, scrolled it meanwhile).
    set_view_center(chars[0].pos.x, chars[0].pos.y);
    build_draw_list();
    const rect box = FigureBox(0);
    ASSERT_TRUE(Inside(box, game_area));
    EXPECT_GT(PixelsOf(0, box), 300) << "after a walk";
}

// A word floated over a party member the view has left ("Can't reach
// target." over a caster off screen) is shown with the arrow that points to
// it, inside the game area, on each side the member can be off to; gone with
// the word.
TEST_F(DemoFrameRender, AWordOverAMemberOffScreenIsShownByItsArrow)
{
    NewGame(1280, 1024, 1);
    if (HasFatalFailure())
        return;
    const int32_t x = chars[0].pos.x, y = chars[0].pos.y;
    notice_text[0] = 0;  // the welcome, whose fading in would change the frames
    struct Away {
        int32_t dx, dy;
        const char* side;
    };
    for (const Away& a : {Away{12 * 256, 0, "one way along the map"}, Away{-12 * 256, 0, "the other way"},
                          Away{0, 12 * 256, "a third way"}, Away{0, -12 * 256, "the fourth way"}}) {
        SCOPED_TRACE(a.side);
        compute_party_view();
        set_view_center(x + a.dx, y + a.dy);
        build_draw_list();
        ASSERT_FALSE(rects_overlap16(chars[0].pos.screen_area, game_area)) << "the leader off screen";
        const std::vector<uint32_t> before = StillFrame();
        float_text(0, "Can't reach target.");
        build_draw_list();
        const std::vector<uint32_t> with = WholeFrame();
        const int w = window->GetWidth();
        int inside = 0, outside = 0;
        for (size_t i = 0; i < with.size(); ++i) {
            int most = 0;
            for (int shift : {0, 8, 16})
                most = std::max(most, std::abs(int((with[i] >> shift) & 0xFF) - int((before[i] >> shift) & 0xFF)));
            if (most <= 24)
                continue;
            const int px = static_cast<int>(i) % w, py = static_cast<int>(i) / w;
            (px >= game_area.left && px < game_area.right && py >= game_area.top && py < game_area.bottom ? inside
                                                                                                          : outside)++;
        }
        EXPECT_GT(inside, 60) << "the word's letters in the game area";
        EXPECT_EQ(outside, 0);
        clear_bubble_texts(0);
        build_draw_list();
        EXPECT_EQ(LargestDifference(WholeFrame(), before), 0) << "the word gone";
    }
}

// The party with two companions, the view moved off it to each side: the
// names by the arrows stand apart from each other, inside the game area and
// off the heads-up windows (the roster at the top, the quick bar below),
// and each is drawn.
TEST_F(DemoFrameRender, NamesOfMembersOffScreenStandApart)
{
    NewGame(1280, 1024, 1);
    if (HasFatalFailure())
        return;
    notice_text[0] = 0;
    start_new_campaign();  // the companions, waiting in the town
    ASSERT_EQ(game_mode, game_mode_exploring);
    // Wren asked along, Elsa free to come and picked: both join beside the
    // leader.
    chars[find_pc_by_id(6)].party_state = 0;
    open_party_pick_window(2, 1);
    handle_party_pick_click(-1, 348 + 40, 62 + 40);
    handle_party_pick_click(100, 0, 0);
    ASSERT_GE(char_in_party(5), 0);
    ASSERT_GE(char_in_party(6), 0);
    const int32_t x = chars[0].pos.x, y = chars[0].pos.y;
    const std::string names[3] = {name_of(chars[0]).c_str(), name_of(chars[char_in_party(5)]).c_str(),
                                  name_of(chars[char_in_party(6)]).c_str()};
    struct Away {
        int32_t dx, dy;
        const char* side;
    };
    for (const Away& a : {Away{-12 * 256, -12 * 256, "party below"}, Away{12 * 256, 12 * 256, "party above"},
                          Away{16 * 256, 0, "one way along the map"}, Away{0, 16 * 256, "the other way"}}) {
        SCOPED_TRACE(a.side);
        compute_party_view();
        set_view_center(x + a.dx, y + a.dy);
        build_draw_list();
        compose_screen();
        for (int s = 0; s < party_slot_count; ++s) {
            if (char_in_play(s)) {
                ASSERT_FALSE(rects_overlap16(chars[s].pos.screen_area, game_area)) << "member " << s << " on screen";
            }
        }
        start_text_record(screen_rect);
        compose_screen();
        stop_text_record();
        for (const std::string& n : names) {
            int drawn = 0;
            for (int i = 0; i < drawn_text_count; ++i) {
                if (std::strncmp(drawn_texts[i].text, (n + " (").c_str(), n.size() + 2) != 0)
                    continue;
                ++drawn;
                const rect& ink = drawn_texts[i].ink;
                EXPECT_TRUE(ink.left >= game_area.left && ink.right <= game_area.right &&
                            ink.top >= game_area.top && ink.bottom <= game_area.bottom)
                    << n << " outside the game area";
            }
            EXPECT_EQ(drawn, 1) << n;
        }
        // Apart from each other and off the heads-up windows.
        static char faults[8000];
        EXPECT_EQ(check_text_layout(faults, sizeof faults), 0) << faults;
    }
}

// The creatures of the wilds the party sees are drawn where they stand: the
// rat by the north entry, where the travel map sets the party down, is a
// small figure.
TEST_F(DemoFrameRender, ACreatureOfTheWildsIsDrawn)
{
    NewGame(1280, 1024, 1);
    // In by the north road as the travel map brings the party.
    ASSERT_TRUE(enter_zone(3, 0, scen_header.zones[3].travel_entry));
    game_mode = game_mode_exploring;
    select_whole_party(false);
    build_draw_list();
    int seen = 0;
    for (int i = 0; i < draw_list_count; ++i) {
        const int ch = draw_list_id[i] - 7000;
        if (draw_list_kind[i] != 7 || ch < party_slot_count)
            continue;
        const rect box = FigureBox(ch);
        if (!Inside(box, game_area))
            continue;
        ++seen;
        EXPECT_GT(PixelsOf(ch, box), 40) << chars[ch].name << " (type " << chars[ch].type << ")";
    }
    EXPECT_GT(seen, 0) << "a creature in view near the wilds' entry";
}

// Where the party comes into each zone of the demo and where it walks out,
// the leader is seen: no wall or tree standing in front of it hides the
// figure. Its pixels are counted with the zone's standing pieces drawn and
// once more with them left out of the frame; at most a fifth may be hidden.
TEST_F(DemoFrameRender, ThePartyIsSeenWhereItEntersAndLeavesEachZone)
{
    NewGame(1024, 768, 1);
    if (HasFatalFailure())
        return;
    for (int zone : {0, 3, 4}) {
        ASSERT_TRUE(enter_zone(zone, 0, 0));
        game_mode = game_mode_exploring;
        const layer_map& m = current_zone_data.layers[0];
        auto open = [&](int x, int y) {
            return x >= 0 && y >= 0 && x < zone_cells && y < zone_cells &&
                   terrain_types[m.terrain[x][y]].tr_blockage_type1 == 0;
        };
        // The entry points, and the open cells of each exit; an exit with
        // none is walked into from the open cells beside it.
        std::vector<world_point> spots(std::begin(current_zone_data.entry_points),
                                       std::end(current_zone_data.entry_points));
        for (const world_rect& r : m.regions) {
            if (r.left < 0 || r.top < 0 || r.right < r.left || r.bottom < r.top || (r.right == 0 && r.bottom == 0))
                continue;
            const size_t before = spots.size();
            for (int x = r.left; x <= r.right; ++x)
                for (int y = r.top; y <= r.bottom; ++y)
                    if (open(x, y))
                        spots.push_back(world_point{x, y});
            const bool none_inside = spots.size() == before;
            for (int x = r.left - 1; x <= r.right + 1 && none_inside; ++x)
                for (int y = r.top - 1; y <= r.bottom + 1; ++y) {
                    const bool in_x = x >= r.left && x <= r.right, in_y = y >= r.top && y <= r.bottom;
                    if (in_x != in_y && open(x, y))
                        spots.push_back(world_point{x, y});
                }
            ASSERT_GT(spots.size(), before) << "zone " << zone << ": an exit the party can reach";
        }
        for (const world_point& p : spots) {
            SCOPED_TRACE(std::string(scen_header.zones[zone].name) + ", cell (" + std::to_string(p.x) + ", " +
                         std::to_string(p.y) + ")");
            ASSERT_TRUE(open(p.x, p.y));
            StandLeaderOn(p.x, p.y);
            const rect box = FigureBox(0);
            ASSERT_TRUE(Inside(box, game_area));
            const int whole = PixelsOf(0, box, false), seen = PixelsOf(0, box, true);
            ASSERT_GT(whole, 150) << "the figure on open ground";
            EXPECT_GE(seen * 5, whole * 4) << seen << " of " << whole << " pixels of the figure seen";
        }
    }
}

// The townsfolk one talks to are seen where they stand, each from the open
// cell beside it nearest the view: no wall in front hides more than a fifth
// of the figure (an innkeeper hidden to the waist behind her own wall is
// hard to find and to click).
TEST_F(DemoFrameRender, TheTownsfolkAreSeenWhereTheyStand)
{
    NewGame(1024, 768, 1);
    if (HasFatalFailure())
        return;
    game_mode = game_mode_exploring;
    const layer_map& m = current_zone_data.layers[0];
    auto open = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < zone_cells && y < zone_cells &&
               terrain_types[m.terrain[x][y]].tr_blockage_type1 == 0;
    };
    int people = 0;
    for (int c = party_slot_count; c < char_count; ++c) {
        const char_record& r = chars[c];
        if (!creature_is_present(r) || r.script_name[0] == 0 || std::strcmp(r.script_name, "wanderer") == 0 ||
            std::strcmp(r.script_name, "companion") == 0)
            continue;
        const int x = r.pos.x / 256, y = r.pos.y / 256;
        SCOPED_TRACE(std::string(r.name) + " at (" + std::to_string(x) + ", " + std::to_string(y) + ")");
        // The leader on the open cell beside it, north or west first (out
        // of the way of the figure's picture).
        bool placed = false;
        for (const auto& [dx, dy] : {std::pair{-1, -1}, {-1, 0}, {0, -1}, {1, -1}, {-1, 1}, {1, 0}, {0, 1}, {1, 1}})
            if (!placed && open(x + dx, y + dy)) {
                StandLeaderOn(x + dx, y + dy);
                placed = true;
            }
        ASSERT_TRUE(placed);
        set_view_center(r.pos.x, r.pos.y);
        build_draw_list();
        const rect box = FigureBox(c);
        ASSERT_TRUE(Inside(box, game_area));
        ++people;
        const int whole = PixelsOf(c, box, false), seen = PixelsOf(c, box, true);
        ASSERT_GT(whole, 150) << "the figure on open ground";
        EXPECT_GE(seen * 5, whole * 4) << seen << " of " << whole << " pixels of the figure seen";
    }
    EXPECT_GE(people, 5) << "townsfolk looked at";
}

// No tree crown of the wilds hides a figure whole where the party walks the
// trail: on every cell of the dirt path at least half of the leader's figure
// is seen past the trees and walls in front of it.
TEST_F(DemoFrameRender, NoTreeHidesAFigureWholeOnTheTrailOfTheWilds)
{
    NewGame(1024, 768, 1);
    if (HasFatalFailure())
        return;
    constexpr int wilds = 3;
    ASSERT_TRUE(enter_zone(wilds, 0, 0));
    game_mode = game_mode_exploring;
    const layer_map& m = current_zone_data.layers[0];
    int cells = 0;
    for (int x = 0; x < zone_cells; ++x)
        for (int y = 0; y < zone_cells; ++y) {
            if (std::strcmp(floor_types[m.floor[x][y]].fl_name, "Dirt Path") != 0 ||
                terrain_types[m.terrain[x][y]].tr_blockage_type1 != 0)
                continue;
            SCOPED_TRACE("cell (" + std::to_string(x) + ", " + std::to_string(y) + ")");
            StandLeaderOn(x, y);
            const rect box = FigureBox(0);
            ASSERT_TRUE(Inside(box, game_area));
            ++cells;
            const int whole = PixelsOf(0, box, false), seen = PixelsOf(0, box, true);
            ASSERT_GT(whole, 150) << "the figure on open ground";
            EXPECT_GE(seen * 2, whole) << seen << " of " << whole << " pixels of the figure seen";
        }
    EXPECT_GT(cells, 60) << "cells of the trail looked at";
}

// Nor does one in the Sunken Ruins, along the dirt path from the west road
// to the far hall, where the leader walks it and the others follow a cell
// beside it, nor beside the chests a few cells off it, where the party goes
// to open them: on each such cell at least half of a figure is seen past
// the trees in front of it. (The far hall's own west wall stands beside the
// path's last steps; walls are left out of the count.)
TEST_F(DemoFrameRender, NoTreeHidesAFigureWholeOnOrBesideTheRuinsPath)
{
    NewGame(1024, 768, 1);
    if (HasFatalFailure())
        return;
    constexpr int ruins = 4;
    if (scen_header.zones_in_use <= ruins)
        GTEST_SKIP() << "the demo has no ruins";
    ASSERT_TRUE(enter_zone(ruins, 0, 0));
    game_mode = game_mode_exploring;
    const layer_map& m = current_zone_data.layers[0];
    const auto path = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < zone_cells && y < zone_cells &&
               std::strcmp(floor_types[m.floor[x][y]].fl_name, "Dirt Path") == 0;
    };
    const auto tree = [&](int x, int y) {
        const int16_t t = m.terrain[x][y];
        return t >= 71 && t < terrain_type_count && terrain_types[t].tr_blockage_type1 != 0;
    };
    // The chests a few cells off the path, where the party goes to open them.
    std::vector<cell_point> chests;
    for (const zone_object& o : zone_objects) {
        const cell_point c{o.pos.world_area.left / 256, o.pos.world_area.top / 256};
        bool near = false;
        for (int dx = -6; dx <= 6; ++dx)
            for (int dy = -6; dy <= 6; ++dy)
                near = near || path(c.x + dx, c.y + dy);
        if (o.type == 2 && near)
            chests.push_back(c);
    }
    ASSERT_GE(chests.size(), 3u) << "chests by the path";
    int cells = 0;
    std::string hidden;
    for (int x = 1; x < zone_cells - 1; ++x)
        for (int y = 1; y < zone_cells - 1; ++y) {
            bool by_path = false;
            for (int dx = -1; dx <= 1; ++dx)
                for (int dy = -1; dy <= 1; ++dy)
                    by_path = by_path || path(x + dx, y + dy);
            for (const cell_point& c : chests)
                by_path = by_path || (max_axis_distance(c.x, c.y, x, y) == 1);
            if (!by_path || terrain_types[m.terrain[x][y]].tr_blockage_type1 != 0)
                continue;
            // Only what the trees hide counts: a cell with none in front is
            // left alone.
            bool fronted = false;
            for (int dx = -2; dx <= 3; ++dx)
                for (int dy = -2; dy <= 3; ++dy)
                    fronted = fronted || (dx + dy > 0 && x + dx < zone_cells && y + dy < zone_cells &&
                                          x + dx >= 0 && y + dy >= 0 && tree(x + dx, y + dy));
            if (!fronted)
                continue;
            StandLeaderOn(x, y);
            const rect box = FigureBox(0);
            ASSERT_TRUE(Inside(box, game_area));
            ++cells;
            const int whole = PixelsOf(0, box, false), seen = PixelsOf(0, box, true);
            if (whole <= 150 || seen * 2 < whole)
                hidden += " (" + std::to_string(x) + "," + std::to_string(y) + ") " + std::to_string(seen) + "/" +
                          std::to_string(whole);
        }
    EXPECT_EQ(hidden, "") << "cells where a tree hides more than half of the figure";
    EXPECT_GT(cells, 100) << "cells by the path looked at";
}

// The templates whose sheets drawing the character looked up.
std::set<int> TemplatesDrawing(int ch)
{
    for (int i = 0; i < num_sheets_in_library; ++i)
        sheet_in_use[i] = 0;
    draw_creature(ch, 0);
    std::set<int> out;
    for (int i = 5; i < num_sheets_in_library; ++i)
        if (sheet_in_use[i] != 0)
            out.insert(sheet_keys[i].graphic_template);
    return out;
}

// A template's name without the weapon its armed figures add.
std::string FigureFamily(int t)
{
    std::string name = graphic_template_types[t].tmp_name;
    for (const char* suffix : {"1H", "2H", "Bow"}) {
        const size_t n = std::strlen(suffix);
        if (name.size() > n && name.compare(name.size() - n, n, suffix) == 0)
            return name.substr(0, name.size() - n);
    }
    return name;
}

// In a fight every class is drawn from its own templates, armed as it is:
// its class template bare-handed, + 1 with a one-handed weapon, + 2 with
// another melee weapon and + 3 in missile mode; and every creature of the
// demo from its own template, each sheet with pixels on screen.
TEST_F(DemoFrameRender, InAFightEveryClassAndCreatureIsDrawnFromItsOwnTemplate)
{
    struct Arms {
        int16_t melee, missile;
        uint16_t attack_mode;
        int figure;
        const char* name;
    };
    const Arms arms[] = {{-1, -1, 0, 0, "bare hands"},
                         {80, -1, 0, 1, "a one-handed sword"},
                         {110, -1, 0, 2, "a two-handed staff"},
                         {80, 45, 1, 3, "a bow in missile mode"}};
    for (int16_t cls : {1, 6, 11, 16}) {
        NewGame(1024, 768, cls);
        if (HasFatalFailure())
            return;
        const int base = creature_types[cls].cr_graphic_template;
        const int foe = 100;
        ASSERT_TRUE(place_new_creature(0, 30, foe, 10, chars[0].pos.x + 512, chars[0].pos.y));
        start_combat(true);
        ASSERT_EQ(game_mode, game_mode_combat) << "class " << cls;
        for (const Arms& a : arms) {
            SCOPED_TRACE(std::string(creature_types[cls].cr_name) + " with " + a.name);
            char_record& c = chars[0];
            c.items[item_slot_melee] = item_instance{};
            c.items[item_slot_melee].type = a.melee;
            c.items[item_slot_missile] = item_instance{};
            c.items[item_slot_missile].type = a.missile;
            c.items[item_slot_missile].amount = a.missile >= 0 ? 1 : 0;
            c.attack_mode = a.attack_mode;
            build_draw_list();
            compose_screen();
            EXPECT_EQ(TemplatesDrawing(0), std::set<int>{base + a.figure});
            EXPECT_EQ(FigureFamily(base + a.figure), graphic_template_types[base].tmp_name);
            const rect box = FigureBox(0);
            ASSERT_TRUE(box.top < box.bottom && Inside(box, game_area))
                << box.top << " " << box.left << " " << box.bottom << " " << box.right;
            EXPECT_GT(PixelsOf(0, box), 150);
        }
    }
    // Every creature of the demo, one at a time beside the party.
    int creatures = 0;
    for (int16_t type = 30; type < creature_type_count; ++type) {
        const int t = creature_types[type].cr_graphic_template;
        if (std::strcmp(creature_types[type].cr_name, "Unused") == 0 || t < 0 || t >= graphic_template_type_count)
            continue;
        ++creatures;
        SCOPED_TRACE(creature_types[type].cr_name);
        const int ch = 101;
        ASSERT_TRUE(place_new_creature(0, type, ch, 10, chars[0].pos.x - 512, chars[0].pos.y));
        build_draw_list();
        compose_screen();
        EXPECT_EQ(TemplatesDrawing(ch), std::set<int>{creature_types[type].cr_graphic_template});
        const rect box = FigureBox(ch);
        ASSERT_TRUE(box.top < box.bottom && Inside(box, game_area));
        EXPECT_GT(PixelsOf(ch, box), 40);
        chars[ch].type = -1;
    }
    EXPECT_GE(creatures, 14) << "the foes, the townsfolk and the summoned wolf";
}

// In a fight every creature of the demo that fits one combat cell, small ones
// too, stands on the middle of the cell it holds, where its health bar is
// drawn: the lowest of its figure's pixels (its feet and shadow) lie within a
// quarter of the cell's height of the cell's middle, and its pixels are
// centred across it. One slot takes each creature in turn, as the slots of a
// zone are taken again by the creatures of the next.
TEST_F(DemoFrameRender, InAFightEveryCreatureStandsOnItsOwnCell)
{
    NewGame(1024, 768, 1);
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(place_new_creature(0, 30, 100, 10, chars[0].pos.x + 512, chars[0].pos.y));
    start_combat(true);
    ASSERT_EQ(game_mode, game_mode_combat);
    int creatures = 0;
    for (int16_t type = 30; type < creature_type_count; ++type) {
        const int t = creature_types[type].cr_graphic_template;
        if (std::strcmp(creature_types[type].cr_name, "Unused") == 0 || t < 0 || t >= graphic_template_type_count ||
            creature_types[type].cr_size[0] > grid_cell_size || creature_types[type].cr_size[1] > grid_cell_size)
            continue;
        ++creatures;
        SCOPED_TRACE(creature_types[type].cr_name);
        const int ch = 101;
        ASSERT_TRUE(place_new_creature(0, type, ch, 10, chars[0].pos.x - 512, chars[0].pos.y));
        snap_creature_to_grid(ch);
        build_draw_list();
        const world_rect& w = chars[ch].pos.world_area;
        const int32_t gx = (w.left + w.right) / 2 / grid_cell_size, gy = (w.top + w.bottom) / 2 / grid_cell_size;
        const screen_point middle =
            world_to_screen(gx * grid_cell_size + grid_cell_size / 2, gy * grid_cell_size + grid_cell_size / 2);
        const rect box = rect{static_cast<int16_t>(middle.y - 160), static_cast<int16_t>(middle.x - 80),
                              static_cast<int16_t>(middle.y + 40), static_cast<int16_t>(middle.x + 80)};
        ASSERT_TRUE(Inside(box, game_area));
        compose_screen();
        const std::vector<uint32_t> with = Read(box);
        chars[ch].pos.layer = 1;
        build_draw_list();
        compose_screen();
        const std::vector<uint32_t> without = Read(box);
        chars[ch].pos.layer = 0;
        const int width = box.right - box.left;
        int lowest = -1, count = 0;
        long columns = 0;
        for (size_t i = 0; i < with.size() && i < without.size(); ++i)
            if (Changed({with[i]}, {without[i]}) > 0) {
                lowest = std::max(lowest, box.top + static_cast<int>(i) / width);
                columns += box.left + static_cast<int>(i) % width;
                ++count;
            }
        ASSERT_GT(count, 40);
        // A combat cell is 40 pixels high on screen.
        EXPECT_NEAR(lowest, middle.y, 10) << "the figure's feet against the middle of its cell";
        EXPECT_NEAR(columns / count, middle.x, 8);
        chars[ch].type = -1;
    }
    EXPECT_GE(creatures, 12) << "the foes and the townsfolk";
}

// A click on the ground: a marker shows on the ground where the party was
// sent, and fades out.
TEST_F(DemoFrameRender, AMoveOrderShowsAMarkerWhereThePartyWasSent)
{
    NewGame(1024, 768, 1);
    const int tx = chars[0].pos.cell_x - 3, ty = chars[0].pos.cell_y + 3;
    const int32_t x = tx * 256 + 128, y = ty * 256 + 128;
    const screen_point at = world_to_screen(x, y);
    const rect box = Around(at.x, at.y, 28, 18);
    ASSERT_TRUE(Inside(box, game_area));
    compose_screen();
    const std::vector<uint32_t> before = Read(box);
    order_move_to(x, y);
    ASSERT_NE(chars[0].action_kind, 0) << "the party set off";
    compose_screen();
    EXPECT_GT(Changed(before, Read(box)), 300) << "the marker on the ground";

    demo_world::test_now += move_marker_life_ms;
    read_frame_clock();
    compose_screen();
    EXPECT_LT(Changed(before, Read(box)), 30) << "gone once its time is up";
}

// A fight started: the Peace button, which the Fight button has become,
// gets a burst of particles at each end (seen against the same frame with
// the particles cleared).
TEST_F(DemoFrameRender, AFightStartsWithBurstsOverThePeaceButton)
{
    NewGame(1024, 768, 1);
    compose_screen();
    const rect bar = get_window_rect(window_quick_bar);
    ASSERT_GT(bar.right, bar.left) << "the quick bar is up";
    const int mid_y = bar.top + (quick_bar_combat_rect.top + quick_bar_combat_rect.bottom) / 2;
    const rect left = Around(bar.left + quick_bar_combat_rect.left, mid_y, 70, 70);
    const rect right = Around(bar.left + quick_bar_combat_rect.right, mid_y, 70, 70);
    clear_particles();
    start_combat(true);
    ASSERT_EQ(game_mode, game_mode_combat);
    compose_screen();
    int at_left = 0, at_right = 0;
    for (const particle_record& p : particles) {
        if (p.kind != 1003 || p.y != mid_y)
            continue;
        at_left += p.x == bar.left + quick_bar_combat_rect.left ? 1 : 0;
        at_right += p.x == bar.left + quick_bar_combat_rect.right ? 1 : 0;
    }
    EXPECT_EQ(at_left, 10);
    EXPECT_EQ(at_right, 10);
    const std::vector<uint32_t> left_burst = Read(left), right_burst = Read(right);
    clear_particles();
    compose_screen();
    EXPECT_GT(Changed(left_burst, Read(left)), 40);
    EXPECT_GT(Changed(right_burst, Read(right)), 40);
}

// In the game's own order of frames (each composed, then presented with the
// view reset for the next), a still frame is either left out whole or drawn
// over the kept ground, which covers it whole, so the clear put off at the
// reset is never made.
TEST_F(DemoFrameRender, TheKeptGroundSavesTheClearOfEachStillFrame)
{
    NewGame(1024, 768, 6);
    StillFrame();
    draw_screen();
    const int reuses = window->KeptLayerReuses(), saved = window->ClearsSaved(),
              left_out = window->FramesLeftOut();
    for (int frame = 0; frame < 4; ++frame)
        draw_screen();
    const int drawn = window->KeptLayerReuses() - reuses;
    EXPECT_EQ(drawn + window->FramesLeftOut() - left_out, 4);
    EXPECT_GE(drawn, 1) << "the first still frame after a change is drawn";
    EXPECT_EQ(window->ClearsSaved() - saved, drawn);
}

// The software renderer's tinted and see-through draws go straight onto the
// window four pixels at a time, or through pieces with the tint applied: the
// whole frame (lit ground, figures, interface) is the one the renderer's own
// drawing gives, give or take the rounding steps of its faster blend where
// see-through draws stack (four where the zone map's outlined labels lie
// over its cells on the panel).
TEST_F(DemoFrameRender, FastDrawsDrawTheFrameTheRendererWould)
{
    NewGame(1024, 768, 6);
    use_tinted_pieces(false);
    use_window_blends(false);
    const std::vector<uint32_t> slow = StillFrame();
    ASSERT_EQ(WholeFrame(), slow) << "frames that stand still";
    use_tinted_pieces(true);
    const std::vector<uint32_t> pieces = WholeFrame();
    EXPECT_GT(tinted_piece_count(), 0);
    use_window_blends(true);
    const std::vector<uint32_t> onWindow = WholeFrame();
    EXPECT_LE(LargestDifference(slow, pieces), 4);
    EXPECT_LE(LargestDifference(slow, onWindow), 4);
    EXPECT_NE(slow, std::vector<uint32_t>(slow.size(), slow[0])) << "a frame with something drawn";
}

// The ground is kept from one frame to the next while it stays the same:
// each change to what it shows draws it anew, and the frame is always the
// one drawn without keeping it.
TEST_F(DemoFrameRender, TheKeptGroundIsDrawnAnewWheneverWhatItShowsChanges)
{
    NewGame(1024, 768, 6);
    StillFrame();
    const int cx = chars[0].pos.cell_x, cy = chars[0].pos.cell_y;
    ASSERT_TRUE(tile_visibility(cx + 1, cy) > 0) << "a cell in sight beside the leader";
    struct Change {
        const char* what;
        std::function<void()> make;
        bool drawnAnew;
    };
    const Change changes[] = {
        {"nothing", [] {}, false},
        {"the view scrolled", [] { scroll_view(36, 24); }, true},
        {"a cell no longer explored nor seen",
         [&] {
             explored_map[cx + 1][cy] = 0;
             visible_map[cx + 1][cy] = 0;
         },
         true},
        {"the layer's colour", [] {
             uint16_t& red = current_zone_data.layers[world.current_layer & 1].tint[0];
             red = static_cast<uint16_t>(red - 6);
         }, true},
        {"a cell's floor", [&] {
             uint8_t& f = current_zone_data.layers[world.current_layer & 1].floor[cx][cy + 2];
             f = static_cast<uint8_t>(f == 1 ? 2 : 1);
         }, true},
        {"the zone's pictures loaded anew", [] { reload_zone_sheets(true, true); }, true},
        {"a shaking frame", [] { screen_shake_x = 7; }, true},
        {"nothing again", [] {}, false},
    };
    for (const Change& c : changes) {
        c.make();
        const int reuses = window->KeptLayerReuses();
        const std::vector<uint32_t> kept = WholeFrame();
        EXPECT_EQ(window->KeptLayerReuses(), reuses + (c.drawnAnew ? 0 : 1)) << c.what;
        window->KeepLayers(false);
        const std::vector<uint32_t> anew = WholeFrame();
        window->KeepLayers(true);
        EXPECT_EQ(LargestDifference(kept, anew), 0) << c.what;
        EXPECT_EQ(LargestDifference(WholeFrame(), anew), 0) << c.what << ", the frame after";
    }
    screen_shake_x = 0;
}

} // namespace
