// The party choice window (companions joining and leaving).
#pragma once

// Opens the party choice: up to max_picks companions, one required (-1
// none).
void open_party_pick_window(int max_picks, int required);
