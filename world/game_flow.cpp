/*
 * Builds the silent table, and lists the entries that are still silent, by expanding
 * GAME_FLOW_ENTRY over the entry list; game_flow starts silent during static initialization and
 * reset_game_flow puts that back.
 */
#include "world/game_flow.h"

game_flow_calls silent_game_flow()
{
    game_flow_calls f{};
#define GAME_FLOW_ENTRY(name, type) f.name = &silent_call<type>::answer;
#include "world/game_flow_entries.h"
#undef GAME_FLOW_ENTRY
    return f;
}

std::vector<const char*> silent_game_flow_entries(const game_flow_calls& calls)
{
    std::vector<const char*> names;
#define GAME_FLOW_ENTRY(name, type)       \
    if (call_is_silent<type>(calls.name)) \
        names.push_back(#name);
#include "world/game_flow_entries.h"
#undef GAME_FLOW_ENTRY
    return names;
}

game_flow_calls game_flow = silent_game_flow();

void reset_game_flow()
{
    game_flow = silent_game_flow();
}
