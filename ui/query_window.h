// The query window (disarming, opening, choices).
#pragma once

// Opens the query window of a kind with its argument and text.
void open_query_window(int kind, int arg, const char* text);
