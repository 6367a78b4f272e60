// What the tables of calls that the shell fills in at start-up share (the
// presentation table, the game-flow table): an entry is a plain function
// pointer, and its silent version does nothing and answers the empty value
// of its type (false, 0, an all-zero rectangle).
#pragma once

#include <type_traits>

// The pointer type of an entry written as a function type.
template <typename F>
using call_entry = F*;

template <typename F>
struct silent_call;

template <typename R, typename... A>
struct silent_call<R(A...)> {
    static R answer(A...)
    {
        if constexpr (!std::is_void_v<R>)
            return R{};
    }
};

// Whether an entry of function type F is still the silent one (or empty).
template <typename F>
bool call_is_silent(call_entry<F> entry)
{
    return entry == nullptr || entry == &silent_call<F>::answer;
}
