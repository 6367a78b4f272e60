// Loading the quicksave again and again holds what the first load held: the
// game as start-up wires it, with the demo pictures on SDL's software
// renderer, a new game quicksaved with F3 and loaded with F4 (twice, as the
// player confirms it) five times, each load followed by frames of play. The
// pictures alive, the sheets of the sheet library, the bytes their textures
// hold and the bytes the C library's allocator has handed out are the same
// after the fifth load as after the first.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <unistd.h>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "gamelib/graphic_dx.h"
#include "gamelib/tinted_pieces.h"
#include "shell/file_paths.h"
#include "shell/frame_loop.h"
#include "shell/input_dispatch.h"
#include "shell/saved_games.h"
#include "tests/support/log_reader.h"
#include "tests/ui/started_game.h"
#include "ui/screen_composition.h"
#include "view/graphics_files.h"
#include "world/message_log.h"
#include "world/world_clocks.h"

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool reloads_heap_replaced = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool reloads_heap_replaced = true;
#else
constexpr bool reloads_heap_replaced = false;
#endif
#else
constexpr bool reloads_heap_replaced = false;
#endif

constexpr int32_t reload_key_f3 = 12, reload_key_f4 = 13;

// What the game holds between loads.
struct held_after_load {
    int32_t pictures = 0;
    int16_t sheets = 0;
    int64_t texels = 0;  // bytes of the pictures' textures
    // Bytes the allocator has handed out, in the heap and in blocks of
    // mapped pages of their own (a large block may come from either); -1
    // unknown.
    int64_t allocated = -1;
};

std::ostream& operator<<(std::ostream& out, const held_after_load& h)
{
    return out << h.pictures << " pictures, " << h.sheets << " sheets, " << h.texels << " bytes of textures, "
               << h.allocated << " bytes allocated";
}

// The heap's small blocks freed last wait in per-thread caches, where they
// count as handed out: at most 7 blocks of each size up to 1 KB, some 240 KB.
constexpr int64_t heap_cache_slack = 512 * 1024;

class Reloads : public started_game::fixture {
protected:
    void SetUp() override
    {
        started_game::fixture::SetUp();
        root_ = std::filesystem::temp_directory_path() / ("kelmor_reloads_" + std::to_string(::getpid()));
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_);
        std::snprintf(save_root, sizeof save_root, "%s", root_.c_str());
        save_root_ok = 1;
        create_save_folders();
    }
    void TearDown() override
    {
        play_running = 0;
        reset_saved_games();
        save_root[0] = 0;
        save_root_ok = 0;
        std::filesystem::remove_all(root_);
        started_game::fixture::TearDown();
    }

    // About two seconds of play as the frame loop runs it.
    static void play_frames()
    {
        for (int i = 0; i < 120; ++i) {
            started_game::test_now += 16;
            read_frame_clock();
            update_world_time();
            compose_screen();
        }
    }

    // F4 twice, then play; what the game holds then (tinted pieces let go:
    // their own budget bounds them).
    static held_after_load load_and_play()
    {
        clear_message_log();
        handle_key_down(reload_key_f4);
        handle_key_down(reload_key_f4);
        const std::vector<std::string> lines = test_log::lines();
        EXPECT_NE(std::find(lines.begin(), lines.end(), "Load: Game loaded."), lines.end()) << "F4 loaded";
        play_frames();
        EXPECT_LE(tinted_piece_pixels(), k_tinted_piece_pixel_budget);
        forget_all_tinted_pieces();
        held_after_load h{KGraphicDX::LiveCount(), num_sheets_in_library, KGraphicDX::HeldBytes()};
#if defined(__GLIBC__)
        if (!reloads_heap_replaced) {
            const struct mallinfo2 m = mallinfo2();
            h.allocated = static_cast<int64_t>(m.uordblks + m.hblkhd);
        }
#endif
        return h;
    }

    std::filesystem::path root_;
};

TEST_F(Reloads, TheFifthLoadHoldsWhatTheFirstHeld)
{
    title_click(-1, 0, 0);  // the intro skipped
    ASSERT_NO_FATAL_FAILURE(new_game());
    play_running = 1;
    play_frames();
    handle_key_down(reload_key_f3);
    read_slot_headers();
    ASSERT_NE(slot_headers[quicksave_slot], nullptr) << "F3 made the quicksave";
    const held_after_load first = load_and_play();
    EXPECT_GT(first.sheets, permanent_sheet_count) << "the zone's sheets are loaded";
    held_after_load last;
    for (int n = 2; n <= 5; ++n)
        last = load_and_play();
    std::cout << "after the first load: " << first << "\nafter the fifth: " << last << "\n";
    EXPECT_EQ(last.pictures, first.pictures);
    EXPECT_EQ(last.sheets, first.sheets);
    EXPECT_EQ(last.texels, first.texels);
    EXPECT_LE(last.allocated, first.allocated + heap_cache_slack);
}

} // namespace
