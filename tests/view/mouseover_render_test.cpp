// The mouseover box in the demo after a new game, on SDL's software
// renderer: the pointer moved over the quick bar, the inventory's slots and
// cells, the shop's list and the townsfolk, and right clicks made through
// the window's own events; the box's lines and where it stands, and the
// pixels it is drawn with. Also the icons of skills and abilities and the
// roster's training mark.
#include "tests/view/demo_game_window.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <utility>
#include <string>
#include <vector>

#include "gamelib/input_device.h"
#include "shell/input_dispatch.h"
#include "tests/support/demo_world.h"
#include "tests/support/log_reader.h"
#include "tests/support/sdl_events.h"
#include "ui/char_creation.h"
#include "ui/hints.h"
#include "ui/inventory.h"
#include "ui/item_icons.h"
#include "ui/layout_rects.h"
#include "ui/mouseover.h"
#include "ui/mouseover_items.h"
#include "ui/query_window.h"
#include "ui/roster.h"
#include "ui/screen_composition.h"
#include "ui/shop.h"
#include "ui/window_manager.h"
#include "view/draw_list.h"
#include "view/terrain_scrolling.h"
#include "world/characters.h"
#include "world/definitions.h"
#include "world/floor_items.h"
#include "world/presentation.h"
#include "world/screen_projection.h"
#include "ui/story_slides.h"
#include "world/message_log.h"
#include "world/party.h"
#include "world/game_modes.h"
#include "world/scenario_file.h"
#include "world/party_view.h"
#include "world/selection.h"
#include "world/zone_objects.h"
#include "world/zone_entry.h"

namespace {

constexpr int16_t healing_draught = 160;
constexpr int16_t arrows = 46;
constexpr int16_t iron_sword = 80;
constexpr int16_t broadsword = 81;

class MouseoverRender : public DemoGameWindowTest {
protected:
    void SetUp() override
    {
        DemoGameWindowTest::SetUp();
        NewGame(1024, 768);
    }

    // A window of the size with the mouse wired to it, and a new game of a
    // Blademaster begun in the town.
    void NewGame(int width, int height)
    {
        ASSERT_NO_FATAL_FAILURE(OpenGameWindow(width, height));
        KInputDevice::Init(window.get());
        ASSERT_NO_FATAL_FAILURE(BeginNewGame(1));
        PointAt(2, 2);
        compose_screen();
    }

    void PointAt(int x, int y)
    {
        SDL_WarpMouseInWindow(window->GetWindowHandle(), x, y);
        window->ProcessEvents();
    }
    void PointAt(const rect& r) { PointAt((r.left + r.right) / 2, (r.top + r.bottom) / 2); }

    // A click of the button where the pointer is, through the window's
    // events and the frame loop's poll of the mouse.
    void Click(Uint8 button)
    {
        const int x = KInputDevice::GetMouseX(), y = KInputDevice::GetMouseY();
        for (Uint32 type : {Uint32{SDL_MOUSEBUTTONDOWN}, Uint32{SDL_MOUSEBUTTONUP}}) {
            SDL_Event e = sdl_events::button(type, button, x, y, SDL_GetWindowID(window->GetWindowHandle()));
            ASSERT_EQ(SDL_PushEvent(&e), 1);
        }
        for (int poll = 0; poll < 2; ++poll) {
            window->ProcessEvents();
            poll_mouse_and_modifiers();
        }
    }

    static std::vector<std::string> Lines()
    {
        std::vector<std::string> out;
        for (int i = 0; i <= mouseover_last_line; ++i)
            if (mouseover_line_types[i] == mouseover_text)
                out.emplace_back(mouseover_lines[i]);
        return out;
    }
    static bool Has(const std::vector<std::string>& lines, const std::string& line)
    {
        for (const std::string& l : lines)
            if (l == line)
                return true;
        return false;
    }
    // Where the box of this frame is drawn.
    static rect Box()
    {
        int h = 0, w = 0;
        layout_mouseover_lines(0, 0, 0.0f, h, w);
        return mouseover_box_rect(h, w);
    }
    static rect Moved(const rect& r, const rect& window)
    {
        return rect{static_cast<int16_t>(r.top + window.top), static_cast<int16_t>(r.left + window.left),
                    static_cast<int16_t>(r.bottom + window.top), static_cast<int16_t>(r.right + window.left)};
    }
    static bool Overlap(const rect& a, const rect& b)
    {
        return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
    }
    uint32_t At(int x, int y)
    {
        uint32_t p = 0;
        SDL_Rect r{x, y, 1, 1};
        EXPECT_EQ(SDL_RenderReadPixels(window->GetRenderer(), &r, SDL_PIXELFORMAT_ARGB8888, &p, 4), 0);
        return p;
    }
    void Dump(const char* path)
    {
        const int w = window->GetWidth(), h = window->GetHeight();
        std::vector<uint32_t> px(static_cast<size_t>(w * h));
        SDL_Rect r{0, 0, w, h};
        SDL_RenderReadPixels(window->GetRenderer(), &r, SDL_PIXELFORMAT_ARGB8888, px.data(), w * 4);
        FILE* f = std::fopen(path, "wb");
        std::fprintf(f, "P6\n%d %d\n255\n", w, h);
        for (uint32_t p : px) {
            const unsigned char c[3] = {static_cast<unsigned char>(p >> 16), static_cast<unsigned char>(p >> 8),
                                        static_cast<unsigned char>(p)};
            std::fwrite(c, 1, 3, f);
        }
        std::fclose(f);
    }
    static int Red(uint32_t p) { return static_cast<int>((p >> 16) & 0xFF); }
    static int Green(uint32_t p) { return static_cast<int>((p >> 8) & 0xFF); }
    static int Blue(uint32_t p) { return static_cast<int>(p & 0xFF); }
    // Pixels of the area whose blue stands well above their red: the
    // ability icons' backing.
    int BluePixels(const rect& r)
    {
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) {
                const uint32_t p = At(x, y);
                n += Blue(p) > Red(p) + 40 ? 1 : 0;
            }
        return n;
    }
    // A townsperson well inside the game area that a pointer on its figure
    // finds; -1 none.
    static int TownspersonInView()
    {
        build_draw_list();
        for (int c = party_slot_count; c < char_count; ++c) {
            const char_record& r = chars[c];
            if (r.type < 0 || !creature_is_present(r) || r.pos.layer != world.current_layer)
                continue;
            const rect& s = r.pos.screen_area;
            const int x = (s.left + s.right) / 2, y = s.bottom - 12;
            if (x >= game_area.left + 150 && x <= game_area.right - 150 && y >= game_area.top + 150 &&
                y <= game_area.bottom - 200 && find_thing_at_point(x, y) == c)
                return c;
        }
        return -1;
    }
    static item_instance Item(int16_t type)
    {
        item_instance item;
        init_item_instance(item);
        item.type = type;
        item.amount = item_types[type].it_charges;
        return item;
    }
};

// The quick bar's boxes stand just above the button under the pointer, not
// in a corner of the screen.
TEST_F(MouseoverRender, AQuickBarBoxStandsAboveItsButton)
{
    notice_text[0] = 0;  // the new game's welcome
    const rect bar = get_window_rect(window_quick_bar);
    ASSERT_GT(bar.right, bar.left);
    struct Case {
        rect button;
        const char* line;
    };
    for (const Case& c : {Case{Moved(quick_bar_rects[4], bar), "See Journal/Quest Log"},
                          Case{Moved(quick_bar_rects[6], bar), "Save/Load/Quit Menu (Escape)"},
                          Case{Moved(quick_bar_combat_rect, bar), "Start Combat (F)"}}) {
        PointAt(c.button);
        compose_screen();
        ASSERT_EQ(Lines(), std::vector<std::string>{c.line});
        const rect box = Box();
        EXPECT_EQ(box.bottom, c.button.top - 9) << c.line;
        EXPECT_LE(std::abs((box.left + box.right) - (c.button.left + c.button.right)), 2)
            << c.line << ": centred over the button";
        // The label's letters are drawn there: white pixels in the box.
        int white = 0;
        for (int y = box.top; y < box.bottom; ++y)
            for (int x = box.left; x < box.right; x += 2)
                white += Red(At(x, y)) > 230 && Blue(At(x, y)) > 200 ? 1 : 0;
        EXPECT_GT(white, 10) << c.line;
    }
}

// A notice stands just above the quick bar: a button's box shown while it
// is up stands above the notice, and leaves every pixel of the notice as it
// was.
TEST_F(MouseoverRender, AQuickBarBoxStandsAboveANotice)
{
    const rect bar = get_window_rect(window_quick_bar);
    const rect fight = Moved(quick_bar_combat_rect, bar);
    show_notice("Quicksave: Done. (Press F4 to load Quicksave game.)", log_kind_normal);
    // The notice's panel over the quick bar, where its line stands.
    const rect band{static_cast<int16_t>(bar.top - 29), static_cast<int16_t>(bar.left + 196), bar.top,
                    static_cast<int16_t>(bar.right - 196)};
    auto frame = [&](bool pointing) {
        PointAt(pointing ? fight : rect{0, 0, 4, 4});
        for (int i = 0; i < 12; ++i)  // the notice faded in whole
            compose_screen();
        std::vector<uint32_t> px;
        for (int y = band.top; y < band.bottom; ++y)
            for (int x = band.left; x < band.right; ++x)
                px.push_back(At(x, y));
        return px;
    };
    const std::vector<uint32_t> without = frame(false);
    const std::vector<uint32_t> with = frame(true);
    ASSERT_EQ(Lines(), std::vector<std::string>{"Start Combat (F)"});
    int changed = 0;
    for (size_t i = 0; i < with.size(); ++i)
        changed += with[i] != without[i] ? 1 : 0;
    EXPECT_EQ(changed, 0) << "points of the notice drawn over by the button's box";
    // The box's letters stand above the notice.
    int white = 0;
    for (int y = band.top - 22; y < band.top; ++y)
        for (int x = fight.left - 40; x < fight.right + 40; ++x)
            white += Red(At(x, y)) > 230 && Blue(At(x, y)) > 200 ? 1 : 0;
    EXPECT_GT(white, 10) << "the box above the notice";
    notice_text[0] = 0;
}

// A quick-use item tells what it is: its name, its description lines and
// its shortcut, in a panel above the button.
TEST_F(MouseoverRender, AQuickUseItemShowsItsDescriptionAndShortcut)
{
    notice_text[0] = 0;  // the new game's welcome
    chars[0].items[16] = Item(healing_draught);
    const rect bar = get_window_rect(window_quick_bar);
    const rect button = Moved(quick_bar_rects[11], bar);
    PointAt(button);
    compose_screen();
    const std::vector<std::string> lines = Lines();
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines.front(), "Healing Draught");
    EXPECT_TRUE(Has(lines, "Ability: Drink Draught")) << "its description lines";
    EXPECT_EQ(lines.back(), "Shortcut: F9");
    const rect box = Box();
    EXPECT_EQ(box.bottom, button.top - 9);
    // The panel: black at 0.75 over the world, framed in white.
    const uint32_t inside = At(box.left - 4, box.top - 4);
    EXPECT_LT(Red(inside) + Green(inside) + Blue(inside), 3 * 70);
    const uint32_t frame = At(box.left - 8, (box.top + box.bottom) / 2);
    EXPECT_GT(Red(frame), 150);
}

// In the inventory, opened by a click on the quick bar: a pack item shows
// its lines and the item it would replace, a worn item only its own, and an
// item on the ground its lines too.
TEST_F(MouseoverRender, InventoryItemsAreDescribedAndComparedWithWhatIsWorn)
{
    char_record& leader = chars[0];
    leader.items[0] = Item(iron_sword);
    leader.items[20] = Item(broadsword);
    // The arrows alone on the ground near the leader (the demo lays draughts
    // by the gate).
    for (item_instance& lying : floor_items)
        lying.type = -1;
    ASSERT_TRUE(place_floor_item(Item(arrows), world.current_layer, false, leader.pos.x, leader.pos.y));
    const rect bar = get_window_rect(window_quick_bar);
    PointAt(Moved(quick_bar_rects[3], bar));
    Click(SDL_BUTTON_LEFT);
    ASSERT_EQ(ui_mode, ui_mode_inventory) << "the Items button opened the inventory";
    const rect w = get_window_rect(21);
    // The quick bar, which does nothing while a screen is up, says nothing
    // either.
    PointAt(Moved(quick_bar_rects[4], bar));
    compose_screen();
    EXPECT_TRUE(Lines().empty());

    const rect pack = Moved(inventory_slot_rects[20], w);
    PointAt(pack);
    compose_screen();
    std::vector<std::string> lines = Lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "Broadsword");
    EXPECT_TRUE(Has(lines, "Currently Using:"));
    EXPECT_EQ(std::count(lines.begin(), lines.end(), std::string("Iron Sword")), 1);
    EXPECT_FALSE(Overlap(Box(), pack)) << "beside the slot, not over it";

    const rect worn = Moved(inventory_slot_rects[0], w);
    PointAt(worn);
    compose_screen();
    lines = Lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "Iron Sword");
    EXPECT_FALSE(Has(lines, "Currently Using:"));
    EXPECT_FALSE(Overlap(Box(), worn));

    const rect ground = Moved(inventory_cell_rects[0], w);
    PointAt(ground);
    compose_screen();
    lines = Lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "Arrows");
    EXPECT_FALSE(Overlap(Box(), ground));
}

// A shop line tells what its item is.
TEST_F(MouseoverRender, AShopLineDescribesItsItem)
{
    begin_shop_mode(0, 0, "Hobb's Goods", "");
    ASSERT_EQ(ui_mode, ui_mode_shop);
    const rect line = Moved(shop_row_rects[0].frame, get_window_rect(shop_window_type));
    PointAt(line);
    compose_screen();
    const std::vector<std::string> lines = Lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "Healing Draught");
    EXPECT_GT(lines.size(), 1u);
    EXPECT_FALSE(Overlap(Box(), line));
}

// A creature under the pointer has its name over it; a right click on it
// looks at it: its name, level and health.
TEST_F(MouseoverRender, TheThingUnderThePointerIsNamedAndARightClickLooksAtIt)
{
    const int seen = TownspersonInView();
    ASSERT_GE(seen, 0) << "a townsperson in view";
    const rect s = chars[seen].pos.screen_area;
    PointAt((s.left + s.right) / 2, s.bottom - 12);
    update_hover_thing();
    ASSERT_EQ(hover_thing, seen);
    compose_screen();
    const std::string name = name_of(chars[seen]).c_str();
    EXPECT_EQ(Lines(), std::vector<std::string>{name});
    rect box = Box();
    // Just over the figure's head, which stands at the foot of its taller
    // picture box.
    const rect figure = char_figure_box(seen);
    EXPECT_LT(s.top, figure.top - 30);
    EXPECT_EQ(box.bottom, figure.top - 9) << "over the figure";

    Click(SDL_BUTTON_RIGHT);
    EXPECT_EQ(looked_at_thing, seen);
    compose_screen();
    const std::vector<std::string> lines = Lines();
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], name);
    char health[48];
    std::snprintf(health, sizeof health, "Health: %d/%d", chars[seen].health, chars[seen].max_health);
    EXPECT_TRUE(Has(lines, health));
    box = Box();
    EXPECT_EQ(box.bottom, figure.top - 9);

    // The pointer moved off it: the look ends.
    PointAt(game_area.left + 20, game_area.top + 20);
    update_hover_thing();
    compose_screen();
    EXPECT_EQ(looked_at_thing, -1);

    // An object under the pointer is named by its kind, not by the script
    // that runs it (the storeroom door's is "lockdoor"): the view is turned
    // to each object with a script until one can be pointed at.
    int object = -1, at_x = 0, at_y = 0;
    for (int i = 0; i < zone_object_count && object < 0; ++i) {
        const zone_object& o = zone_objects[i];
        if (o.type < 0 || o.name[0] == 0)
            continue;
        set_view_center(o.pos.x, o.pos.y);
        build_draw_list();
        compose_screen();
        const rect& r = o.pos.screen_area;
        for (int y = r.top; y < r.bottom && object < 0; y += 4)
            for (int x = r.left; x < r.right && object < 0; x += 4)
                if (rect_holds(game_area, x, y) && find_thing_at_point(x, y) == 1000 + i)
                    object = i, at_x = x, at_y = y;
    }
    PointAt(at_x, at_y);
    ASSERT_GE(object, 0) << "an object with a script that can be pointed at";
    update_hover_thing();
    ASSERT_EQ(hover_thing, 1000 + object);
    compose_screen();
    EXPECT_EQ(Lines(), std::vector<std::string>{kelmor::text_of(object_types[zone_objects[object].type].ob_name).c_str()});
}

// The ruins' sealing lever, standing up and pulled down, is found and named
// wherever the pointer touches its picture: every point the lever's
// picture covers is one the pointer finds it at.
TEST_F(MouseoverRender, TheSealingLeverIsFoundWhereverItIsDrawn)
{
    enter_zone(4, 0, scen_header.zones[4].travel_entry);
    game_mode = game_mode_exploring;
    select_whole_party(false);
    int seal = -1;
    for (int i = 0; i < zone_object_count && seal < 0; ++i)
        if (zone_objects[i].type >= 0 && std::strcmp(zone_objects[i].name, "seal") == 0)
            seal = i;
    ASSERT_GE(seal, 0) << "the sealing lever in the ruins";
    zone_object& lever = zone_objects[seal];
    teleport_party(0, lever.pos.x + 300, lever.pos.y + 300);
    compute_party_view();
    set_view_center(lever.pos.x, lever.pos.y);
    PointAt(game_area.left + 20, game_area.top + 20);
    build_draw_list();
    const rect box = lever.pos.screen_area;
    auto frame = [&] {
        build_draw_list();
        compose_screen();
        std::vector<uint32_t> px;
        for (int y = box.top; y < box.bottom; ++y)
            for (int x = box.left; x < box.right; ++x)
                px.push_back(At(x, y));
        return px;
    };
    const int16_t layer = lever.pos.layer;
    for (uint16_t icon : {uint16_t{16}, uint16_t{19}}) {
        SCOPED_TRACE("icon " + std::to_string(icon));
        lever.icon = icon;
        const std::vector<uint32_t> drawn = frame();
        lever.pos.layer = static_cast<int16_t>(1 - layer);
        const std::vector<uint32_t> bare = frame();
        lever.pos.layer = layer;
        frame();
        int covered = 0, found = 0, nx = 0, ny = 0;
        const int width = box.right - box.left;
        for (size_t k = 0; k < drawn.size(); ++k) {
            if (drawn[k] == bare[k])
                continue;
            const int x = box.left + static_cast<int>(k) % width, y = box.top + static_cast<int>(k) / width;
            ++covered;
            if (find_thing_at_point(x, y) == 1000 + seal) {
                ++found;
                nx = x, ny = y;
            }
        }
        ASSERT_GT(covered, 200) << "the lever is drawn";
        EXPECT_GE(found * 100, covered * 95) << found << " of the " << covered << " points of the lever find it";
        PointAt(nx, ny);
        update_hover_thing();
        compose_screen();
        EXPECT_EQ(Lines(), std::vector<std::string>{"Lever"});
        PointAt(game_area.left + 20, game_area.top + 20);
    }
}

// A companion waiting in the town is looked at through the creature that
// stands in for it there: the look gives the companion's own level and
// maximum health, the ones the party choice ("Health: %d") and the
// character sheet give once it joins, not the stand-in's (a creature's
// level gains are not a party member's).
TEST_F(MouseoverRender, AWaitingCompanionIsLookedAtWithItsOwnNumbers)
{
    start_new_campaign();  // the companions made, waiting in the town
    ASSERT_EQ(game_mode, game_mode_exploring);
    for (int id = 5; id <= 7; ++id) {
        const int companion = find_pc_by_id(id);
        ASSERT_GE(companion, 0);
        const char_record& pc = chars[companion];
        SCOPED_TRACE(name_of(pc).c_str());
        int stand_in = -1;
        for (int c = party_slot_count; c < char_count && stand_in < 0; ++c)
            if (chars[c].type == pc.type && creature_is_present(chars[c]))
                stand_in = c;
        ASSERT_GE(stand_in, 0) << "waiting in the town";
        EXPECT_EQ(companion_stood_in_for(stand_in), companion);

        const char_record& r = chars[stand_in];
        set_view_center(r.pos.x, r.pos.y);
        build_draw_list();
        compose_screen();
        const rect& sa = r.pos.screen_area;
        int at_x = -1, at_y = -1;
        for (int y = sa.bottom - 1; y > sa.top && at_x < 0; y -= 4)
            for (int x = sa.left; x < sa.right && at_x < 0; x += 4)
                if (rect_holds(game_area, x, y) && find_thing_at_point(x, y) == stand_in)
                    at_x = x, at_y = y;
        ASSERT_GE(at_x, 0) << "the stand-in can be pointed at";
        PointAt(at_x, at_y);
        update_hover_thing();
        ASSERT_EQ(hover_thing, stand_in);
        compose_screen();
        Click(SDL_BUTTON_RIGHT);
        compose_screen();
        const std::vector<std::string> lines = Lines();
        char level[32], health[48];
        std::snprintf(level, sizeof level, "Level %d", pc.level);
        std::snprintf(health, sizeof health, "Health: %d/%d", pc.max_health, pc.max_health);
        EXPECT_TRUE(Has(lines, level)) << level;
        EXPECT_TRUE(Has(lines, health)) << health << " (the stand-in's own maximum is " << r.max_health << ")";
        PointAt(game_area.left + 20, game_area.top + 20);
        update_hover_thing();
        compose_screen();
    }
}

// A creature's name has no panel of its own: where a tip box stands over
// the creature, just where the name would go, the name is drawn clear of the
// box, and not one pixel of the box changes under it.
TEST_F(MouseoverRender, ACreaturesNameKeepsOffATipBox)
{
    const int seen = TownspersonInView();
    ASSERT_GE(seen, 0) << "a townsperson in view";
    const rect s = chars[seen].pos.screen_area;
    const rect figure = char_figure_box(seen);
    const int mid = (s.left + s.right) / 2;
    // Two lines of the tip's text fill its panel down past where the name
    // would stand, above the figure.
    const rect tip{static_cast<int16_t>(figure.top - 30), static_cast<int16_t>(mid - 150),
                   static_cast<int16_t>(figure.top + 20), static_cast<int16_t>(mid + 150)};
    auto frame = [&](bool pointing) {
        clear_hints();
        place_hint_box("When you click on an enemy, you will attack it with your current weapon.", 0, -1,
                       screen_point{0, 0}, rect{}, tip);
        if (pointing)
            PointAt(mid, s.bottom - 12);
        else
            PointAt(game_area.left + 20, game_area.top + 20);
        update_hover_thing();
        compose_screen();
        std::vector<uint32_t> out;
        for (int y = game_area.top; y < game_area.bottom; ++y)
            for (int x = game_area.left; x < game_area.right; ++x)
                out.push_back(At(x, y));
        return out;
    };
    const std::vector<uint32_t> without = frame(false);
    const std::vector<uint32_t> with = frame(true);
    ASSERT_EQ(hover_thing, seen);
    ASSERT_EQ(Lines(), std::vector<std::string>{name_of(chars[seen]).c_str()});
    const rect panel = hint_box_rects[0];
    ASSERT_EQ(panel.top, tip.top);
    int under_tip = 0, elsewhere = 0;
    const int width = game_area.right - game_area.left;
    for (int y = game_area.top; y < game_area.bottom; ++y)
        for (int x = game_area.left; x < game_area.right; ++x) {
            const size_t i = static_cast<size_t>((y - game_area.top) * width + (x - game_area.left));
            if (with[i] == without[i])
                continue;
            const bool in_tip = x >= panel.left - 4 && x < panel.right + 4 && y >= panel.top - 4 &&
                                y < panel.top + 30;
            const bool on_figure = x >= s.left && x < s.right && y >= s.top && y < s.bottom;
            (in_tip ? under_tip : elsewhere) += on_figure ? 0 : 1;
        }
    EXPECT_EQ(under_tip, 0) << "pixels of the tip box changed by the name";
    EXPECT_GT(elsewhere, 40) << "the name drawn beside the creature";
    clear_hints();
}

// The training mark is drawn over the bars, not under them.
TEST_F(MouseoverRender, TheTrainingMarkLiesOverTheBars)
{
    chars[0].training_points = 1;
    const rect portrait{100, 100, 201, 234};
    draw_roster_entry(portrait, 0);
    const uint32_t mark = At(portrait.left + 106, portrait.top + 86);
    EXPECT_GT(Red(mark), 220);
    EXPECT_GT(Green(mark), 180);
    EXPECT_LT(Blue(mark), 100);
}

// Skill cells show the skill icons of picture 132's sheet; the ability
// lists and a filled quick-spell button show the ability's icon.
TEST_F(MouseoverRender, SkillsAndAbilitiesShowTheirIcons)
{
    for (int offset = 0; offset < 13; ++offset)
        chars[0].stats[10 + offset] = 1;  // trained skills are drawn in full colour
    open_char_creation_window(3, 0);
    const rect sheet = get_window_rect(29);
    draw_windows();
    for (int cell = 0; cell < creation_skill_cells; ++cell) {
        const rect r = Moved(creation_skill_rects[cell], sheet);
        const uint32_t middle = At((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        EXPECT_GT(Red(middle), 240) << "the star of skill cell " << cell;
        EXPECT_GT(Green(middle), 215) << cell;
    }
    close_char_creation_window(true);

    open_query_window(query_use_ability, 0, nullptr);
    ASSERT_EQ(ui_mode, ui_mode_query);
    ASSERT_GE(query_list[0], 0) << "the leader has an ability to list";
    draw_windows();
    EXPECT_GT(BluePixels(Moved(query_icon_rects[0], get_window_rect(27))), 300) << "the ability's icon";
    close_query_window();

    chars[0].quick_spells[0] = 0;
    compose_screen();
    const rect button = Moved(quick_bar_rects[7], get_window_rect(window_quick_bar));
    EXPECT_GT(BluePixels(button), 300) << "the quick spell's ability";
}

// Every item of the demo shows, in the pack and on the floor, an icon with a
// picture of its own (the picture generator's list of them: drawn for a demo
// item, or an author's file): an item the generator drew a picture for by
// name shows that picture, and any other item one of the pictures there, not
// the plain bundle of an icon nobody gave a picture. The Healing Draught's
// picture is its red bottle.
TEST_F(MouseoverRender, EveryDemoItemShowsThePictureMadeForIt)
{
    std::ifstream manifest(std::string(KELMOR_GAME_DIR) + "/item_icons.txt");
    ASSERT_TRUE(manifest) << "the picture generator's list of item icons";
    std::set<int> pictured;
    std::map<std::string, int> drawn_for;
    std::string line;
    while (std::getline(manifest, line)) {
        std::istringstream fields(line);
        int icon = -1;
        std::string source, what;
        fields >> icon >> source;
        std::getline(fields >> std::ws, what);
        ASSERT_TRUE(icon >= 0 && (source == "drawn" || source == "file") && !what.empty()) << line;
        pictured.insert(icon);
        if (source == "drawn")
            drawn_for[what] = icon;
    }
    ASSERT_FALSE(pictured.empty());
    int items = 0;
    for (int t = 0; t < item_type_count; ++t) {
        const std::string item = kelmor::text_of(item_types[t].it_name).c_str();
        if (item.empty() || item == "Unused")
            continue;
        ++items;
        const int inven = item_types[t].it_which_icon_inven, ground = item_types[t].it_which_icon_ground;
        EXPECT_EQ(pictured.count(inven), 1u) << item << " (item " << t << ") shows icon " << inven
                                             << " in the pack, which has no picture of its own";
        EXPECT_EQ(pictured.count(ground), 1u) << item << " (item " << t << ") shows icon " << ground
                                              << " on the floor, which has no picture of its own";
        if (drawn_for.count(item) != 0) {
            EXPECT_EQ(inven, drawn_for[item]) << item << " (item " << t << "): its picture is icon "
                                              << drawn_for[item];
        }
    }
    EXPECT_GT(items, 20);

    const rect cell{300, 300, 348, 348};
    fill_rect(0, 0, 0, 1.0f, cell);
    draw_item_icon(Item(healing_draught), cell);
    const uint32_t bottle = At(324, 332);
    EXPECT_GT(Red(bottle), 2 * Green(bottle)) << "a red potion, not a sword";
}

// An icon number past the end of its item's sheet draws nothing; the
// world's author is told which item and where it is defined, once.
TEST_F(MouseoverRender, AnItemIconPastItsSheetIsSaidOnce)
{
    const item_type& draught = item_types[healing_draught];
    std::ifstream in(std::string(KELMOR_SOURCE_DIR) + "/data/Scripts/keitemschars.txt");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::size_t at = text.find("begindefineitem " + std::to_string(healing_draught) + ";");
    ASSERT_NE(at, std::string::npos);
    const int line = 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<long>(at), '\n'));
    const std::string used = "  Used by item type 160 (Healing Draught, keitemschars.txt line " + std::to_string(line) +
                             ").";
    struct icon_case {
        const char* which;
        int16_t item_type::*field;
    };
    const icon_case cases[] = {{"Inventory icon", &item_type::it_which_icon_inven},
                               {"Ground icon", &item_type::it_which_icon_ground}};
    for (const icon_case& c : cases) {
        SCOPED_TRACE(c.which);
        const int16_t drawn_icon = item_types[healing_draught].*c.field;
        item_types[healing_draught].*c.field = 999;
        for (item_instance& lying : floor_items)
            lying.type = -1;
        const char_record& leader = chars[0];
        ASSERT_TRUE(place_floor_item(Item(healing_draught), world.current_layer, false, leader.pos.x, leader.pos.y));
        build_draw_list();
        reset_message_log();
        const std::string fault = std::string(c.which) + " 999 lies past the end of its sheet (template " +
                                  std::to_string(draught.it_graphic_template) + ", sheet " +
                                  std::to_string(draught.it_graphic_sheet) + ").";
        for (int frame = 0; frame < 2; ++frame) {
            ::testing::internal::CaptureStderr();
            const rect cell{300, 300, 348, 348};
            fill_rect(0, 0, 0, 1.0f, cell);
            draw_item_icon(Item(healing_draught), cell);
            compose_screen();
            const std::string said = ::testing::internal::GetCapturedStderr();
            EXPECT_EQ(said, frame == 0 ? "Kelmor: script error: " + fault + " " + used.substr(2) + "\n" : "");
            EXPECT_EQ(test_log::lines(), (std::vector<std::string>{fault, used}));
        }
        item_types[healing_draught].*c.field = drawn_icon;
    }
}

} // namespace
