// Modal screens of the demo composed whole with the demo's own pictures and
// font, at the window sizes players use: what each screen's pictures and
// texts leave to be seen, checked at the pixels of the frame.
#include "tests/view/demo_game_window.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "script/script_instances.h"
#include "tests/support/demo_world.h"
#include "ui/conversation.h"
#include "tests/support/test_items.h"
#include "ui/inventory.h"
#include "ui/party_choice.h"
#include "ui/roster.h"
#include "ui/story_slides.h"
#include "ui/title_screen.h"
#include "ui/yes_no_box.h"
#include "ui/layout_rects.h"
#include "ui/message_log_window.h"
#include "ui/query_window.h"
#include "ui/screen_composition.h"
#include "ui/window_manager.h"
#include "world/characters.h"
#include "world/definitions.h"
#include "world/message_log.h"

namespace {

struct frame_size {
    int width, height;
};
constexpr frame_size player_sizes[] = {{1280, 1024}, {1000, 590}};

class DemoScreensRender : public DemoGameWindowTest {
protected:
    uint32_t At(int x, int y)
    {
        uint32_t p = 0;
        SDL_Rect one{x, y, 1, 1};
        EXPECT_EQ(SDL_RenderReadPixels(window->GetRenderer(), &one, SDL_PIXELFORMAT_ARGB8888, &p, 4), 0);
        return p & 0xFFFFFFu;
    }
    static int Red(uint32_t p) { return static_cast<int>((p >> 16) & 0xFF); }
    static int Green(uint32_t p) { return static_cast<int>((p >> 8) & 0xFF); }
    static int Blue(uint32_t p) { return static_cast<int>(p & 0xFF); }
};

// The gold edge of an item well: warm and light.
bool gold_edge(uint32_t p)
{
    const int r = static_cast<int>((p >> 16) & 0xFF), b = static_cast<int>(p & 0xFF);
    return r >= 90 && r >= b + 45;
}

// The wells of the twelve equipment slots stand round the character's
// picture and partly inside its rectangle: every class's and companion's
// picture leaves each well's gold frame whole, empty or holding an item.
TEST_F(DemoScreensRender, TheCharacterPictureLeavesEveryEquipmentWellFramed)
{
    for (const frame_size size : player_sizes) {
        NewGame(size.width, size.height, 1);
        if (HasFatalFailure())
            return;
        // A sword in the hand, the other slots empty.
        chars[0].items[0].type = 80;
        chars[0].items[0].amount = 1;
        for (int16_t id = 0; id < 8; ++id) {
            SCOPED_TRACE("picture " + std::to_string(420 + id) + " at " + std::to_string(size.width) + "x" +
                         std::to_string(size.height));
            chars[0].char_id = id;
            open_inventory(0, 0, inventory_plain, -1, chars[0].pos.x, chars[0].pos.y);
            ASSERT_EQ(ui_mode, ui_mode_inventory);
            compose_screen();
            const rect screen = get_window_rect(21);
            for (int s = 0; s < 12; ++s) {
                const rect r = inventory_slot_rects[s];
                const int left = screen.left + r.left, top = screen.top + r.top;
                const int right = screen.left + r.right, bottom = screen.top + r.bottom;
                // The frame is stroked along the well's edge, on the row or
                // column just outside it and the first inside it.
                int framed = 0, edge = 0;
                for (int k = 2; k < 34; ++k) {
                    const int x = left + k, y = top + k;
                    for (const auto& [a, b] : {std::pair{At(x, top - 1), At(x, top)},
                                               std::pair{At(x, bottom), At(x, bottom - 1)},
                                               std::pair{At(left - 1, y), At(left, y)},
                                               std::pair{At(right, y), At(right - 1, y)}}) {
                        framed += gold_edge(a) || gold_edge(b) ? 1 : 0;
                        ++edge;
                    }
                }
                EXPECT_GE(framed * 10, edge * 9) << "slot " << s << ": " << framed << " of " << edge
                                                 << " points of its frame seen";
            }
            close_inventory();
        }
    }
}

// A stack's count in a pack or quick-use slot stands clear of the slot's
// use gem, at its lower left corner: the count ("2" for two draughts) drawn
// over a slot changes no pixel of the gem, in the slot and on the gem alike.
TEST_F(DemoScreensRender, AStacksCountStandsClearOfItsUseGem)
{
    NewGame(1280, 1024, 1);
    if (HasFatalFailure())
        return;
    constexpr int16_t draught = 160;
    const int slots[] = {16, 20, 33};
    for (int s : slots)
        chars[0].items[s] = test_items::make(draught, 1);
    open_inventory(0, 0, inventory_plain, -1, chars[0].pos.x, chars[0].pos.y);
    ASSERT_EQ(ui_mode, ui_mode_inventory);
    const rect screen = get_window_rect(21);
    // The points of the slots' rectangles (slot or gem) in a frame with the
    // stacks at the amount.
    auto points = [&](const rect* rects, int16_t amount) {
        for (int s : slots)
            chars[0].items[s].amount = amount;
        compose_screen();
        std::vector<uint32_t> px;
        for (int s : slots)
            for (int y = rects[s].top; y < rects[s].bottom; ++y)
                for (int x = rects[s].left; x < rects[s].right; ++x)
                    px.push_back(At(screen.left + x, screen.top + y));
        return px;
    };
    auto changed = [&](const rect* rects) {
        const std::vector<uint32_t> one = points(rects, 1), two = points(rects, 2);
        int n = 0;
        for (size_t i = 0; i < one.size(); ++i)
            n += one[i] != two[i] ? 1 : 0;
        return n;
    };
    EXPECT_EQ(changed(inventory_gem_rects), 0) << "points of the gems drawn over by the count";
    EXPECT_GT(changed(inventory_slot_rects), 3 * 15) << "the count is drawn in each slot";
    close_inventory();
}

// A new notice's panel comes with its line: its first frame draws nothing
// of the panel over the world (its sparkles announce it), and the panel
// darkens as the line fades in, standing whole once the line is.
TEST_F(DemoScreensRender, ANoticesPanelFadesInWithItsLine)
{
    NewGame(1280, 1024, 1);
    if (HasFatalFailure())
        return;
    compose_screen();  // the heads-up windows placed
    show_notice("Tip: Poison hurts every turn until it wears off or is cured.", log_kind_normal);
    const rect bar = get_window_rect(window_quick_bar);
    // The notice's panel, between the column's edges over the quick bar.
    const rect panel{static_cast<int16_t>(bar.top - 28), static_cast<int16_t>(bar.left + 197),
                     static_cast<int16_t>(bar.top - 2), static_cast<int16_t>(bar.right - 197)};
    // Points of the panel (over a light ground) the notice changes, and the
    // ground's darkest point left there.
    struct seen {
        int changed, darkest;
    };
    auto frame = [&] {
        window->SetDefaultWorldView();
        fill_rect(28, 28, 28, 1.0f, screen_rect);
        const int ground = Red(At(panel.left, panel.top));
        draw_notice_bar();
        step_notice_bar();  // the frame drawn: the notice fades in further
        seen s{0, 255};
        for (int y = panel.top; y < panel.bottom; y += 2)
            for (int x = panel.left; x < panel.right; x += 2) {
                const int r = Red(At(x, y));
                s.changed += r != ground ? 1 : 0;
                s.darkest = std::min(s.darkest, r);
            }
        return s;
    };
    EXPECT_EQ(frame().changed, 0) << "the first frame: no empty panel";
    int last_dark = 255;
    seen now{};
    for (int step = 1; step < 12; ++step) {
        now = frame();
        EXPECT_LE(now.darkest, last_dark) << "the panel darkens, step " << step;
        last_dark = now.darkest;
    }
    EXPECT_LT(now.darkest, 80) << "the panel whole";
    EXPECT_GT(now.changed, (panel.bottom - panel.top) * (panel.right - panel.left) / 4 * 9 / 10);
    notice_text[0] = 0;
}

// Whether a pixel is as light as the names' letters are.
bool lettering(uint32_t p)
{
    return std::min({(p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF}) > 150;
}

// "Use What Ability?" shows each ability's name on its icon: every class's
// own abilities and every ability of the demo at once (the longest names
// among them), each name drawn inside its icon and none in the gaps between.
TEST_F(DemoScreensRender, EveryAbilityNameStaysOnItsIcon)
{
    for (const frame_size size : player_sizes) {
        for (const int16_t cls : {1, 6, 11, 16, -1}) {
            NewGameFromTitle(size.width, size.height, cls < 0 ? 1 : cls);
            if (HasFatalFailure())
                return;
            SCOPED_TRACE(std::string(cls < 0 ? "every ability" : creature_types[cls].cr_name) + " at " +
                         std::to_string(size.width) + "x" + std::to_string(size.height));
            if (cls < 0) {
                int slot = 0;
                for (int16_t a = 0; a < ability_type_count && slot < 24; ++a)
                    if (ability_types[a].ab_name[0] != 0 && std::strcmp(ability_types[a].ab_name, "Unused") != 0)
                        chars[0].abilities[slot++].cr_abil_num = a;
            }
            open_query_window(query_use_ability, 0, "");
            ASSERT_EQ(query_kind, query_use_ability);
            compose_screen();
            const rect screen = get_window_rect(27);
            auto on_screen = [&](const rect& r) {
                return rect{static_cast<int16_t>(r.top + screen.top), static_cast<int16_t>(r.left + screen.left),
                            static_cast<int16_t>(r.bottom + screen.top), static_cast<int16_t>(r.right + screen.left)};
            };
            std::vector<rect> cells;
            for (int row = 0; row < query_list_size && query_list[row] >= 0; ++row)
                cells.push_back(on_screen(query_icon_rects[row]));
            ASSERT_FALSE(cells.empty());
            auto in_a_cell = [&](int x, int y) {
                for (const rect& c : cells)
                    if (x >= c.left && x < c.right && y >= c.top && y < c.bottom)
                        return true;
                return false;
            };
            for (size_t row = 0; row < cells.size(); ++row) {
                const rect& c = cells[row];
                int letters = 0;
                for (int y = c.top; y < c.bottom; ++y)
                    for (int x = c.left; x < c.right; ++x)
                        letters += lettering(At(x, y)) ? 1 : 0;
                EXPECT_GT(letters, 20) << "no name on icon " << row;
            }
            // Round the icons, up to the OK button: the window's own ground.
            int strays = 0;
            const rect band = on_screen(rect{60, 40, 430, 368});
            for (int y = band.top; y < band.bottom; ++y)
                for (int x = band.left; x < band.right; ++x)
                    if (!in_a_cell(x, y) && lettering(At(x, y)))
                        ++strays;
            EXPECT_EQ(strays, 0) << "pixels of lettering off the icons";
            close_query_window();
        }
    }
}

// A companion taken on in the group window shows there the same picture as
// in the roster afterwards: the gate guard's offer (his brother Brannoc
// required) opens the window in a new campaign of a Sorceress; the picture
// points of the head and the robe show alike in both, and unlike the
// Sorceress's own picture.
TEST_F(DemoScreensRender, ACompanionShowsTheSamePictureInTheGroupWindowAndTheRoster)
{
    ASSERT_NO_FATAL_FAILURE(OpenGameWindow(1280, 1024));
    ASSERT_TRUE(load_font_metrics());
    setup_title_screen();
    ASSERT_NO_FATAL_FAILURE(demo_world::load_data());
    demo_world::make_main_character(16);
    start_new_campaign();
    ASSERT_EQ(game_mode, game_mode_exploring);
    ui_mode = ui_mode_none;

    int guard = -1;
    for (int c = party_slot_count; c < char_count; ++c)
        if (creature_is_present(chars[c]) && std::strcmp(chars[c].script_name, "guard") == 0)
            guard = c;
    ASSERT_GE(guard, 0);
    ASSERT_TRUE(run_char_script_state(guard, state_talking));
    ASSERT_EQ(ui_mode, ui_mode_talking);
    talk_window_drawn = 1;
    int offer = -1;
    for (int k = 0; k < talk_response_count; ++k)
        if (std::string(talk_response_texts[k]) == "Do you know anyone who would come with us?")
            offer = k;
    ASSERT_GE(offer, 0);
    handle_talk_click(200 + offer, 0, 0);
    ASSERT_EQ(ui_mode, ui_mode_party_pick);

    // Points of the picture (184 x 274): the face, the robe's middle and
    // its two sides, lower down, and above the hem.
    const int points[][2] = {{92, 60}, {92, 110}, {66, 130}, {118, 130}, {92, 150}, {80, 190}};
    auto sample = [&](const rect& shown, int src_top, int src_w, int src_h) {
        std::vector<uint32_t> out;
        for (const auto& p : points)
            out.push_back(At(shown.left + p[0] * (shown.right - shown.left) / src_w,
                             shown.top + (p[1] - src_top) * (shown.bottom - shown.top) / src_h));
        return out;
    };
    compose_screen();
    const rect group = party_pick_picture_rect(0, get_window_rect(39));
    const std::vector<uint32_t> in_group = sample(group, 0, 184, 274);

    // OK, and yes to going with one companion of the two the party may take.
    handle_party_pick_click(100, 0, 0);
    ASSERT_EQ(ui_mode, ui_mode_confirm);
    handle_confirm_click(100, 0, 0);
    ASSERT_EQ(ui_mode, ui_mode_none) << confirm_kind;
    const int brannoc = find_pc_by_id(4);
    ASSERT_GE(brannoc, 0);
    ASSERT_EQ(chars[brannoc].party_state, party_state_in_party);
    compose_screen();
    // The roster shows the picture's rows 10 to 194 in its picture square.
    auto roster_picture = [](int slot) {
        const rect e = roster_entry_rect(slot);
        return rect{static_cast<int16_t>(e.top + portrait_picture_rect.top),
                    static_cast<int16_t>(e.left + portrait_picture_rect.left),
                    static_cast<int16_t>(e.top + portrait_picture_rect.bottom),
                    static_cast<int16_t>(e.left + portrait_picture_rect.right)};
    };
    const std::vector<uint32_t> in_roster = sample(roster_picture(brannoc), 10, 184, 184);
    const std::vector<uint32_t> hers = sample(roster_picture(0), 10, 184, 184);
    auto alike = [](uint32_t a, uint32_t b) {
        return std::abs(Red(a) - Red(b)) <= 30 && std::abs(Green(a) - Green(b)) <= 30 && std::abs(Blue(a) - Blue(b)) <= 30;
    };
    int differ_from_hers = 0;
    for (size_t k = 0; k < in_group.size(); ++k) {
        EXPECT_TRUE(alike(in_group[k], in_roster[k]))
            << "point " << k << std::hex << ": 0x" << in_group[k] << " in the group window, 0x" << in_roster[k]
            << " in the roster";
        differ_from_hers += alike(in_group[k], hers[k]) ? 0 : 1;
    }
    EXPECT_GE(differ_from_hers, 2) << "Brannoc's picture is not the Sorceress's";
}

} // namespace
