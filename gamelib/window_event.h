// Turning platform (SDL) events into the library's window events.
#pragma once

#include "gamelib/window.h"

// The most records one SDL event can give (a text event of 32 bytes).
constexpr int K_MAX_EVENTS_PER_MESSAGE = 32;

// Fills `out` with the window events of one SDL event and returns how many
// (at least 1 when capacity allows: a message that is none of the event
// kinds gives one record of type 0). `mouseX`, `mouseY` are the pointer
// position now, used for messages that carry none of their own. A typed text
// gives one character record per UTF-16 unit; the press of Return,
// Backspace, Tab, Escape or Control with a letter is followed by the record
// of its control character. Pure: reads nothing else.
int BuildWindowEvents(const SDL_Event& message, int32_t mouseX, int32_t mouseY, KWindowEvent* out,
                      int capacity);
