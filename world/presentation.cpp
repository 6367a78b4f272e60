/*
 * Fills presentation tables from the single entry list: the silent table points every entry at
 * silent_call's answer, the check names each entry still silent, and the global table starts
 * silent until it is replaced or reset.
 */
#include "world/presentation.h"

presentation_calls silent_presentation()
{
    presentation_calls p{};
#define PRESENTATION_ENTRY(name, type) p.name = &silent_call<type>::answer;
#include "world/presentation_entries.h"
#undef PRESENTATION_ENTRY
    return p;
}

std::vector<const char*> silent_presentation_entries(const presentation_calls& calls)
{
    std::vector<const char*> names;
#define PRESENTATION_ENTRY(name, type)     \
    if (call_is_silent<type>(calls.name)) \
        names.push_back(#name);
#include "world/presentation_entries.h"
#undef PRESENTATION_ENTRY
    return names;
}

presentation_calls presentation = silent_presentation();

void reset_presentation()
{
    presentation = silent_presentation();
}
