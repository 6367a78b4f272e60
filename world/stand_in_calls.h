// Calls that reach functions whose work is not built yet. Each such function
// notes its name and arguments here, so the callers' tests can see that the
// call was made with the right arguments.
#pragma once

constexpr int stand_in_call_capacity = 16;

struct stand_in_call {
    const char* name;
    int args[4];
};

// The calls noted since the last reset, oldest first (later calls beyond the
// capacity are dropped).
extern stand_in_call stand_in_calls[stand_in_call_capacity];
extern int stand_in_call_count;

void note_stand_in_call(const char* name, int a = 0, int b = 0, int c = 0, int d = 0);
void reset_stand_in_calls();
