/*
 * Runs the conversation window. begin_talk_mode opens it and places the first dialogue node;
 * handle_talk_click turns keys and clicks into leaving, recording the speech as a journal note, or
 * picking a response; draw_talk_window draws the background, name, portrait, texts and buttons
 * each frame. Placing a node first copies the shown speech and responses, so drawing can
 * cross-fade from the old texts to the new ones over talk_fade_ms. Response rectangles are stored
 * while drawing and read by the click routine, which ignores clicks until the window has been
 * drawn once. close_talk_window puts back the saved ui_mode, and clear_talk_work_area resets this
 * state.
 */
#include "ui/conversation.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "gamelib/graphic.h"
#include "shell/sounds.h"
#include "ui/layout_rects.h"
#include "ui/window_manager.h"
#include "view/creature_drawing.h"
#include "view/graphics_files.h"
#include "view/primitives.h"
#include "view/text_drawing.h"
#include "world/byte_layout.h"
#include "world/characters.h"
#include "world/game_clock.h"
#include "world/game_modes.h"
#include "world/journal_notes.h"
#include "world/world_clocks.h"
#include "world/world_state.h"
#include "world/zone_data.h"

// -1 means no speaker. can_leave requires a speaker, so with -1 the window cannot be left by
// click.
int16_t talk_speaker = -1;
char talk_speaker_name[32] = {};
uint8_t talk_exit_barred = 0;
// Picture chosen from the personality. talk_portrait takes precedence over it whenever it is 0 or
// above.
int16_t talk_portrait_picture = -1;
// Cleared when a conversation begins and set at the end of each draw. Clicks are ignored while it
// is 0, so the response rectangles have been filled first.
uint8_t talk_window_drawn = 0;
// Window-relative rectangles of the shown responses. A response not drawn keeps an all-zero
// rectangle.
rect talk_response_rects[talk_response_count] = {};
// The texts of the node shown before, drawn fading out over the new ones.
char talk_previous_speech[dialogue_text_count][talk_speech_size] = {};
char talk_previous_responses[talk_response_count][talk_response_size] = {};
uint32_t talk_fade_start = 0;

namespace {

constexpr int click_sound = 11;
constexpr int16_t text_left = 210;
constexpr int16_t text_right = 665;
constexpr int16_t text_top = 45;
constexpr int16_t text_bottom = 490;
constexpr int16_t portrait_small_width = 90;
constexpr rect name_rect{40, 20, 62, 190};
constexpr rect portrait_large_rect{68, 20, 268, 190};
// Where a speaker without a portrait picture is shown as its own figure.
constexpr rect figure_portrait_rect{68, 20, 192, 190};
constexpr rect coins_line_rect{508, 214, 530, 640};
constexpr uint32_t record_marks_ms = 1000;

KGraphic* portrait_graphic = nullptr;
KGraphic* background_graphic = nullptr;
// -1 means nothing is loaded. Comparing against it stops the portrait from being reloaded every
// frame.
int16_t loaded_portrait = -1;   // the number in portrait_graphic
// Set after one load attempt, so a missing background is not retried every frame. release_pictures
// clears it for the next conversation.
uint8_t background_tried = 0;
uint32_t record_marks_start = 0;
uint8_t record_marks_shown = 0;

void click_sound_now()
{
    play_sound(click_sound, 255);
}

void release_pictures()
{
    free_graphic(portrait_graphic);
    free_graphic(background_graphic);
    loaded_portrait = -1;
    background_tried = 0;
}

bool can_leave()
{
    return talk_speaker >= 0 && talk_exit_barred == 0;
}

void leave()
{
    click_sound_now();
    close_talk_window();
}

// The current zone's name, or empty.
const char* zone_name()
{
    const int zone = world.current_zone_index;
    // Out-of-range zone indexes give an empty name.
    return zone >= 0 && zone < max_zones ? scen_header.zones[zone].name : "";
}

// A journal note of the shown speech: the speaker (or "Tutorial Message"),
// where it was heard, then the paragraphs.
void record_speech()
{
    char heading[96];
    kelmor::format_into(heading, sizeof heading, "Recorded in %s:", zone_name());
    // Entries past n stay null. Empty paragraphs are skipped, and any that do not fit in
    // journal_note_texts are left out.
    const char* texts[journal_note_texts] = {};
    // The speaker's name is used only when there is a speaker and the name is not empty.
    texts[0] = talk_speaker >= 0 && talk_speaker_name[0] != 0 ? talk_speaker_name : "Tutorial Message";
    texts[1] = heading;
    int n = 2;
    for (int p = 0; p < dialogue_text_count && n < journal_note_texts; ++p)
        if (talk_speech_texts[p][0] != 0)
            texts[n++] = talk_speech_texts[p];
    journal_add_note(texts);
    // Starts the rising marks drawn by draw_record_marks.
    record_marks_start = now_ms;
    record_marks_shown = 1;
}

void pick_response(int k)
{
    if (k < 0 || k >= talk_response_count)
        return;
    const int node = talk_response_nodes[k];
    // talk_response_end ends the talk, and so does -1 on the first response. Any other negative
    // node does nothing; -1 on response 2, for example, is ignored.
    if (node == talk_response_end || (k == 0 && node == -1)) {
        leave();
        return;
    }
    if (node < 0)
        return;
    click_sound_now();
    place_dialogue_node(node, get_window_rect(talk_window_type));
}

// The fade of the new node, 0..1.
float fade_in()
{
    // The unsigned difference stays correct when now_ms wraps. Halfway through talk_fade_ms the
    // result is 0.5.
    const uint32_t t = now_ms - talk_fade_start;
    return t >= static_cast<uint32_t>(talk_fade_ms) ? 1.0f : static_cast<float>(t) / talk_fade_ms;
}

// The paragraphs and numbered responses in the text column from the top;
// the response rectangles are kept when `keep` is set.
void draw_texts(const char (*speech)[talk_speech_size], const char (*responses)[talk_response_size], rect window,
                float alpha, bool keep)
{
    const screen_point at{window.left, window.top};
    const int16_t size = body_font_size();
    int16_t y = text_top;
    set_draw_alpha(alpha);
    for (int p = 0; p < dialogue_text_count; ++p) {
        if (speech[p][0] == 0 || y >= text_bottom)
            continue;
        draw_text_in_rect_at(0, speech[p], size, 31, 29, 29, rect{y, text_left, text_bottom, text_right}, at);
        y = static_cast<int16_t>(y + std::max<int>(text_line_height, size + 1) + 6);
    }
    for (int k = 0; k < talk_response_count; ++k) {
        // When kept, each rectangle is cleared first, so a response that is empty or below
        // text_bottom cannot be clicked.
        if (keep)
            talk_response_rects[k] = rect{0, 0, 0, 0};
        if (responses[k][0] == 0 || y >= text_bottom)
            continue;
        char line[talk_response_size + 8];
        // Response k is numbered k + 1, so key 200 and the line "1." both pick response 0.
        kelmor::format_into(line, sizeof line, "%d. %s", k + 1, responses[k]);
        draw_text_in_rect_at(0, line, size, 31, 27, 16, rect{y, text_left, text_bottom, text_right}, at);
        const int16_t height = static_cast<int16_t>(std::max<int>(text_line_height, size + 1));
        // Stored without the window offset at, in the same frame as talk_close_rect and
        // talk_record_rect.
        if (keep)
            talk_response_rects[k] = rect{y, text_left, static_cast<int16_t>(y + height), text_right};
        y = static_cast<int16_t>(y + height + 4);
    }
    reset_draw_state();
}

void draw_portrait(rect window)
{
    const int16_t wanted = talk_portrait >= 0 ? talk_portrait : talk_portrait_picture;
    if (wanted != loaded_portrait) {
        free_graphic(portrait_graphic);
        loaded_portrait = wanted;
        if (wanted >= 0)
            load_graphic(portrait_graphic, wanted);
    }
    // When no picture is loaded, the speaker's creature figure is drawn if the speaker exists and
    // has a type.
    if (portrait_graphic == nullptr) {
        // No picture for this personality: the speaker's own figure stands in.
        const char_record* speaker = char_at(talk_speaker);
        if (speaker != nullptr && speaker->type >= 0)
            draw_creature_portrait(speaker->type,
                                   rect{static_cast<int16_t>(window.top + figure_portrait_rect.top),
                                        static_cast<int16_t>(window.left + figure_portrait_rect.left),
                                        static_cast<int16_t>(window.top + figure_portrait_rect.bottom),
                                        static_cast<int16_t>(window.left + figure_portrait_rect.right)});
        return;
    }
    int16_t w = 0, h = 0;
    graphic_size(portrait_graphic, w, h);
    const rect source{0, 0, h, w};
    rect dest;
    // A picture wider than 90 pixels fills the large rectangle. A narrower one keeps its size and
    // is centred over the name column: a width of 60 gives left = 20 + (170 - 60) / 2 = 75.
    if (w > portrait_small_width) {
        dest = portrait_large_rect;
    } else {
        const int16_t left = static_cast<int16_t>(name_rect.left + (name_rect.right - name_rect.left - w) / 2);
        dest = rect{portrait_large_rect.top, left, static_cast<int16_t>(portrait_large_rect.top + h),
                    static_cast<int16_t>(left + w)};
    }
    draw_graphic_offset(portrait_graphic, 0, 0, screen_point{window.left, window.top}, source, dest);
}

// Two marks rising beside the window after a recording.
void draw_record_marks(rect window)
{
    if (record_marks_shown == 0)
        return;
    const uint32_t t = now_ms - record_marks_start;
    if (t >= record_marks_ms) {
        record_marks_shown = 0;
        return;
    }
    // The marks rise one pixel every 20 ms, so they reach 49 pixels before they stop after one
    // second.
    const int16_t lift = static_cast<int16_t>(t / 20);
    const rect button{static_cast<int16_t>(window.top + talk_record_rect.top),
                      static_cast<int16_t>(window.left + talk_record_rect.left),
                      static_cast<int16_t>(window.top + talk_record_rect.bottom),
                      static_cast<int16_t>(window.left + talk_record_rect.right)};
    // One mark stands 10 to 30 pixels left of the record button and the other the same distance to
    // its right.
    draw_floating_label("+", lift, 2, rect{button.top, static_cast<int16_t>(button.left - 30), button.bottom,
                                           static_cast<int16_t>(button.left - 10)}, 1, 18);
    draw_floating_label("+", lift, 2, rect{button.top, static_cast<int16_t>(button.right + 10), button.bottom,
                                           static_cast<int16_t>(button.right + 30)}, 1, 18);
}

} // namespace

int talk_portrait_for(int personality)
{
    // Personalities not listed give -1, and draw_portrait then falls back to the speaker's figure.
    switch (personality) {
    case 44: return 400;
    case 100: return 401;
    case 1:
    case 13: return 402;
    case 4: return 403;
    case 2: return 404;
    case 281:
    case 342: return 405;
    case 201: return 407;
    case 280: return 408;
    case 8: return 409;
    case 105: return 410;
    case 15: return 0;
    case 16: return 3;
    case 17: return 2;
    case 18: return 1;
    default: return -1;
    }
}

void begin_talk_mode(int speaker, int tag, bool exit_barred, int personality, const char* name)
{
    // Starts only while exploring or in combat with no other UI mode, and only when the tag has a
    // start node.
    if (!exploring_or_combat() || ui_mode != ui_mode_none)
        return;
    const int node = conversation_start_node(tag);
    if (node < 0)
        return;
    // Both modes are put back if the window fails to open, so a failed open leaves them as they
    // were.
    const int16_t previous_mode = ui_mode, previous_saved_mode = saved_ui_mode;
    open_window(talk_window_type, big_window_rect.right, big_window_rect.bottom);
    if (!window_is_open(talk_window_type)) {
        ui_mode = previous_mode;
        saved_ui_mode = previous_saved_mode;
        return;
    }
    // close_talk_window restores this mode.
    saved_ui_mode = ui_mode;
    talk_portrait_picture = static_cast<int16_t>(talk_portrait_for(personality));
    talk_portrait = -1;
    // Any negative speaker is stored as -1.
    talk_speaker = static_cast<int16_t>(speaker >= 0 ? speaker : -1);
    talk_end_pending = 0;
    talk_exit_barred = exit_barred ? 1 : 0;
    talk_personality = static_cast<int16_t>(personality);
    kelmor::format_into(talk_speaker_name, sizeof talk_speaker_name, "%s", name != nullptr ? name : "");
    ui_mode = ui_mode_talking;
    talk_window_drawn = 0;
    talk_state = dialogue_nodes[node]->nextstate;
    // Slots and all texts are cleared so the first node fades in from nothing.
    for (auto& s : talk_speech_slots)
        s = -1;
    std::memset(talk_speech_texts, 0, sizeof talk_speech_texts);
    std::memset(talk_response_texts, 0, sizeof talk_response_texts);
    std::memset(talk_previous_speech, 0, sizeof talk_previous_speech);
    std::memset(talk_previous_responses, 0, sizeof talk_previous_responses);
    place_dialogue_node(node, get_window_rect(talk_window_type));
}

void place_dialogue_node(int n, rect)
{
    // An invalid node still goes to show_dialogue_node for its notice, but the previous texts are
    // not copied and the fade does not restart.
    if (n < 0 || n >= dialogue_node_count || dialogue_nodes[n] == nullptr) {
        show_dialogue_node(n);  // gives the notice
        return;
    }
    // The copy has to come before show_dialogue_node replaces the texts, or there would be no old
    // text to fade out.
    std::memcpy(talk_previous_speech, talk_speech_texts, sizeof talk_previous_speech);
    std::memcpy(talk_previous_responses, talk_response_texts, sizeof talk_previous_responses);
    show_dialogue_node(n);
    talk_fade_start = now_ms;
}

void handle_talk_click(int key, int x, int y)
{
    if (ui_mode != ui_mode_talking || talk_window_drawn == 0)
        return;
    // Keys 100 and 101 leave at once when leaving is allowed. Otherwise they fall through to the
    // close-button test with x and y.
    if (key == 100 || key == 101) {
        if (can_leave()) {
            leave();
            return;
        }
    }
    if (key == 100 || key == 101 || key == -1) {
        if (rect_holds(talk_close_rect, x, y)) {
            if (can_leave())
                leave();
            return;
        }
    }
    // The bounds include the record rectangle's top and left edges but exclude its bottom and
    // right.
    if (key == -1 && x > talk_record_rect.left - 1 && x < talk_record_rect.right && y > talk_record_rect.top - 1 &&
        y < talk_record_rect.bottom) {
        record_speech();
        return;
    }
    // Keys 200 and up pick a response without a pointer test.
    if (key >= 200 && key < 200 + talk_response_count) {
        pick_response(key - 200);
        return;
    }
    // Only responses with text are tested, so their cleared rectangles cannot match.
    if (key == -1)
        for (int k = 0; k < talk_response_count; ++k)
            if (talk_response_texts[k][0] != 0 && rect_holds(talk_response_rects[k], x, y)) {
                pick_response(k);
                return;
            }
}

void draw_talk_window(rect window)
{
    const screen_point at{window.left, window.top};
    if (background_graphic == nullptr && background_tried == 0) {
        background_tried = 1;
        load_graphic(background_graphic, talk_background_picture);
    }
    if (background_graphic != nullptr) {
        // The background is copied in two halves of the big window's width, each to the same place
        // in the window.
        const int16_t half = big_window_rect.right / 2;
        draw_graphic_offset(background_graphic, 0, 0, at, rect{0, 0, big_window_rect.bottom, half},
                            rect{0, 0, big_window_rect.bottom, half});
        draw_graphic_offset(background_graphic, 0, 0, at, rect{0, half, big_window_rect.bottom, big_window_rect.right},
                            rect{0, half, big_window_rect.bottom, big_window_rect.right});
    } else {
        draw_window_frame(2, window.left, window.top);
    }
    if (talk_speaker_name[0] != 0)
        draw_text_in_rect_at(1, talk_speaker_name, 14, 31, 29, 29, name_rect, at);
    draw_portrait(window);

    const float alpha = fade_in();
    // During the fade the old texts are drawn at 1 - alpha without keeping their rectangles, so
    // clicks reach only the new responses.
    if (alpha < 1.0f)
        draw_texts(talk_previous_speech, talk_previous_responses, window, 1.0f - alpha, false);
    draw_texts(talk_speech_texts, talk_response_texts, window, alpha, true);

    if (can_leave())
        draw_ok_button(at, talk_close_rect);
    // The record panel is drawn only when there is no background picture.
    if (background_graphic == nullptr)
        draw_panel(0, 1.0f, at, talk_record_rect);
    char line[96];
    kelmor::format_into(line, sizeof line, "Record   You have %d coins.", static_cast<int>(world.coins));
    draw_text_in_rect_at(2, line, 12, 31, 29, 29, coins_line_rect, at);
    draw_record_marks(window);
    talk_window_drawn = 1;
}

void close_talk_window()
{
    // Only acts in talking mode. It frees the pictures, restores the saved mode, resets the timers
    // and then closes the window.
    if (ui_mode != ui_mode_talking)
        return;
    release_pictures();
    ui_mode = saved_ui_mode;
    reset_all_timers();
    close_window(talk_window_type);
}

void clear_talk_work_area()
{
    // Resets the module's state and sets saved_ui_mode to none, but leaves ui_mode and the window
    // itself unchanged.
    release_pictures();
    saved_ui_mode = ui_mode_none;
    talk_speaker = -1;
    talk_speaker_name[0] = 0;
    talk_exit_barred = 0;
    talk_portrait_picture = -1;
    talk_window_drawn = 0;
    std::memset(talk_response_rects, 0, sizeof talk_response_rects);
    std::memset(talk_previous_speech, 0, sizeof talk_previous_speech);
    std::memset(talk_previous_responses, 0, sizeof talk_previous_responses);
    talk_fade_start = 0;
    record_marks_start = 0;
    record_marks_shown = 0;
}
