#include "world/stand_in_calls.h"

stand_in_call stand_in_calls[stand_in_call_capacity] = {};
int stand_in_call_count = 0;

void note_stand_in_call(const char* name, int a, int b, int c, int d)
{
    if (stand_in_call_count >= stand_in_call_capacity)
        return;
    stand_in_calls[stand_in_call_count++] = stand_in_call{name, {a, b, c, d}};
}

void reset_stand_in_calls()
{
    for (auto& c : stand_in_calls)
        c = stand_in_call{};
    stand_in_call_count = 0;
}
