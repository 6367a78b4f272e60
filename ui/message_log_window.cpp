#include "ui/message_log_window.h"

// Not built yet: the log lines and the log's scroll bar.
void draw_message_log_window(rect) {}
