// The message log window and the notice bar.
#pragma once

#include "world/rect.h"

// The last lines of the message log with its scroll bar.
void draw_message_log_window(rect window);
