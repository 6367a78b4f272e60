// The conversation window (window type 31, ui_mode 18): one dialogue node at
// a time with the speaker's portrait and name, the node's paragraphs and a
// numbered list of responses. The node logic lives in script/dialogue.h;
// this window opens, draws, takes clicks and closes.
#pragma once

#include <cstdint>

#include "script/dialogue.h"
#include "world/game_modes.h"
#include "world/rect.h"

constexpr int talk_window_type = 31;
constexpr int talk_background_picture = 142;
constexpr int16_t talk_fade_ms = 400;

// The character spoken to, -1 none (an area trigger or a tutorial).
extern int16_t talk_speaker;
// The name shown over the speech (empty for none).
extern char talk_speaker_name[32];
// Set when the conversation may only end through a response.
extern uint8_t talk_exit_barred;
// The portrait picture chosen from the personality, -1 none.
extern int16_t talk_portrait_picture;
// Set once the window has been drawn; clicks wait for it.
extern uint8_t talk_window_drawn;
// The response rectangles of the last draw, window-relative; all zero for a
// response not shown.
extern rect talk_response_rects[talk_response_count];
// The texts of the node before, fading out while the new node fades in.
extern char talk_previous_speech[dialogue_text_count][talk_speech_size];
extern char talk_previous_responses[talk_response_count][talk_response_size];
// now_ms when the shown node was placed.
extern uint32_t talk_fade_start;

// The close button and the record button, window-relative.
constexpr rect talk_close_rect{533, 622, 579, 668};
constexpr rect talk_record_rect{500, 166, 532, 206};

// The portrait picture of a personality (-1 none).
int talk_portrait_for(int personality);

// Opens the conversation at the zone dialogue node with the tag: speaker
// character (-1 none), exit barred, the speaker's personality and name.
// Only in plain exploring or combat.
void begin_talk_mode(int speaker, int tag, bool exit_barred, int personality, const char* name);

// Shows node n in the window: the old texts kept for the fade, the node run.
// A slot without a node gives the notice and changes nothing.
void place_dialogue_node(int n, rect window);

// The conversation window's click routine: 100 / 101 leave, 200 + k picks
// response k, -1 a click at the window-relative point.
void handle_talk_click(int key, int x, int y);

// Draws the window into its rectangle.
void draw_talk_window(rect window);

// Closes the conversation (only in ui_mode 18): pictures released, the
// saved mode back, the timers reset, the window closed.
void close_talk_window();

// Clears the conversation window's work area (start-up).
void clear_talk_work_area();
