// A presentation table for tests that records what the rules asked for: the
// name of every entry called, and the details of floating texts and numbers,
// special effects, sounds and screens. Installed by install() (after the
// world reset, which puts the silent table back) until the recorder ends.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "tests/support/world_reset.h"
#include "world/game_modes.h"
#include "world/presentation.h"

namespace test_presentation {

struct record {
    std::vector<std::string> calls;    // the name of every entry called, in order
    std::vector<std::string> texts;    // "slot:text" for every floating text
    std::vector<int> numbers;          // every floating number
    std::vector<int> sounds;           // every sound played
    std::vector<int> effects;          // the type of every make_sfx_on
    int anim_frames = 0;               // what sprite_anim_frames answers
    std::vector<std::string> screens;  // every screen or view call, as "name a b ... text"
    std::vector<int> confirms;         // question kind of every yes/no box opened
    int move_markers = 0;              // move markers shown
};

inline record& current()
{
    static record r;
    return r;
}

class recorder {
public:
    void install()
    {
        current() = record{};
        presentation = make();
    }
    ~recorder() { reset_presentation(); }
    record& operator*() { return current(); }
    record* operator->() { return &current(); }

    // How many times the entry was called.
    int calls_to(const std::string& name) const
    {
        int n = 0;
        for (const std::string& c : current().calls)
            n += c == name ? 1 : 0;
        return n;
    }

    // Whether some floating text over any character equals text.
    bool floated(const std::string& text) const
    {
        for (const std::string& t : current().texts)
            if (t.substr(t.find(':') + 1) == text)
                return true;
        return false;
    }

private:
    static void screen(const std::string& name, std::initializer_list<int> numbers, const std::string& text)
    {
        std::string line = name;
        for (int n : numbers)
            line += " " + std::to_string(n);
        if (!text.empty())
            line += " " + text;
        current().screens.push_back(line);
    }

    // Every entry notes its name, then does what the details below say
    // (silently where they say nothing).
    static presentation_calls make()
    {
        details() = make_details();
        presentation_calls p{};
#define PRESENTATION_ENTRY(name, type)    \
    p.name = [](auto... args) {           \
        current().calls.push_back(#name); \
        return details().name(args...);   \
    };
#include "world/presentation_entries.h"
#undef PRESENTATION_ENTRY
        return p;
    }

    static presentation_calls& details()
    {
        static presentation_calls d = silent_presentation();
        return d;
    }

    static presentation_calls make_details()
    {
        presentation_calls p = silent_presentation();
        p.float_text = [](int ch, const char* text) { current().texts.push_back(std::to_string(ch) + ":" + text); };
        p.float_text_num = [](int n, int, int ch, const char* a, const char* b) {
            current().texts.push_back(std::to_string(ch) + ":" + a + (n == -1 ? "" : std::to_string(n)) + b);
        };
        p.float_number = [](int, int n) { current().numbers.push_back(n); };
        p.play_sound = [](int n, int) { current().sounds.push_back(n); };
        p.make_sfx_on = [](int, int type, int, int) { current().effects.push_back(type); };
        p.sprite_anim_frames = [](int, int) { return current().anim_frames; };
        p.begin_talk_mode = [](int speaker, int tag, bool barred, int personality, const char* name) {
            screen("talk", {speaker, tag, barred ? 1 : 0, personality}, name);
        };
        p.open_inventory = [](int selling, int ch, int sub_mode, int shop, int32_t, int32_t) {
            screen("inventory", {selling, ch, sub_mode, shop}, "");
        };
        p.begin_shop_mode = [](int shop, int cost, const char* a, const char* b) {
            screen("shop", {shop, cost}, std::string(a) + "|" + b);
        };
        p.open_query_window = [](int kind, int arg, const char* text) { screen("query", {kind, arg}, text); };
        p.open_party_pick_window = [](int most, int required) { screen("party", {most, required}, ""); };
        p.set_view_center = [](int32_t x, int32_t y) { screen("view", {x, y}, ""); };
        // The box is modal, as the real one is.
        p.open_confirm_window = [](int kind) {
            current().confirms.push_back(kind);
            ui_mode = ui_mode_confirm;
        };
        p.show_move_marker = [](int32_t, int32_t) { ++current().move_markers; };
        return p;
    }
};

} // namespace test_presentation
