// The hidden commands typed into the text entry box during play (testing
// aids that change the party, the map display and the world).
#pragma once

#include <cstdint>

// Set by the commands that hand out health, vitality, experience or coins.
extern uint8_t command_used_mark;
// The four companions' loyalty: 4 disloyal, 3 loyal again.
extern uint8_t companion_loyalty[4];

// Matches the text against every command in turn; a text may match more than
// one. Exact words are compared whole and case-sensitively.
void run_typed_command(const char* text);

// The marks and loyalties back to their start.
void reset_typed_commands();
