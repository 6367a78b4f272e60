#include "script/script_program.h"

#include <algorithm>

#include "script/keywords.h"

namespace {

// Partners of "(" ")" and of "{" "}", each pair nesting on its own: what a
// scan that counts nesting of the same pair finds, in either direction.
void match_brackets(const script_object& script, script_program& program)
{
    std::vector<int32_t> parens;
    std::vector<int32_t> braces;
    for (int32_t k = 0; k < script.token_count; ++k) {
        const uint8_t type = script.tokens[k].type;
        std::vector<int32_t>* open = nullptr;
        if (type == token_open_paren || type == token_close_paren)
            open = &parens;
        else if (type == token_open_brace || type == token_close_brace)
            open = &braces;
        else
            continue;
        if (type == token_open_paren || type == token_open_brace) {
            open->push_back(k);
        } else if (!open->empty()) {
            program.tokens[static_cast<std::size_t>(k)].partner = open->back();
            program.tokens[static_cast<std::size_t>(open->back())].partner = k;
            open->pop_back();
        }
    }
}

// From each token: the first ";" when it comes before any "{"; otherwise the
// "}" closing the first "{"; -1 when the tokens run out first.
void find_statement_ends(const script_object& script, script_program& program)
{
    int32_t next_semicolon = -1;
    int32_t next_open = -1;
    for (int32_t k = script.token_count - 1; k >= 0; --k) {
        const uint8_t type = script.tokens[k].type;
        if (type == token_semicolon)
            next_semicolon = k;
        else if (type == token_open_brace)
            next_open = k;
        int32_t end = -1;
        if (next_semicolon >= 0 && (next_open < 0 || next_semicolon < next_open))
            end = next_semicolon;
        else if (next_open >= 0)
            end = program.tokens[static_cast<std::size_t>(next_open)].partner;
        program.tokens[static_cast<std::size_t>(k)].statement_end = end;
    }
}

bool is_flow(const script_object& script, int32_t index, int16_t row)
{
    return token_is_value(script, index, token_flow, static_cast<uint16_t>(row));
}

// The owner of each block: the "{" matching the "}" comes after `else`, or
// after a ")" whose "(" comes after `if` or `while`.
void find_block_owners(const script_object& script, script_program& program)
{
    for (int32_t k = 0; k < script.token_count; ++k) {
        if (script.tokens[k].type != token_close_brace)
            continue;
        const int32_t open = program.tokens[static_cast<std::size_t>(k)].partner;
        int32_t owner = block_owner_unmatched;
        if (open >= 0) {
            owner = block_owner_neither;
            if (is_flow(script, open - 1, flow_else)) {
                owner = open - 1;
            } else if (token_is(script, open - 1, token_close_paren)) {
                const int32_t paren = program.tokens[static_cast<std::size_t>(open - 1)].partner;
                owner = block_owner_no_conditional;
                if (is_flow(script, paren - 1, flow_if) || is_flow(script, paren - 1, flow_while))
                    owner = paren - 1;
            }
        }
        program.tokens[static_cast<std::size_t>(k)].block_owner = owner;
    }
}

// "body", then each "beginstate N" in order up to the first one without a
// number; the first of two states with one number is the one found.
void find_states(const script_object& script, script_program& program)
{
    for (int32_t i = 0; i < script.token_count && program.body < 0; ++i)
        if (token_is_value(script, i, token_block_definer, static_cast<uint16_t>(bd_body)))
            program.body = i;
    if (program.body < 0)
        return;
    for (int32_t i = program.body + 2; i < script.token_count; ++i) {
        if (!token_is_value(script, i, token_block_definer, static_cast<uint16_t>(bd_beginstate)))
            continue;
        if (!token_is(script, i + 1, token_number)) {
            program.numberless_state = i;
            return;
        }
        program.states.emplace_back(static_cast<int16_t>(script.tokens[i + 1].value), i);
    }
}

// By number; of two states with one number the first stays.
void sort_states(script_program& program)
{
    auto& states = program.states;
    std::stable_sort(states.begin(), states.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    states.erase(std::unique(states.begin(), states.end(),
                             [](const auto& a, const auto& b) { return a.first == b.first; }),
                 states.end());
}

} // namespace

void prepare_script(script_object& script)
{
    free_script_program(script);
    auto* program = new script_program;
    const auto count = static_cast<std::size_t>(script.tokens != nullptr && script.token_count > 0 ? script.token_count : 0);
    program->tokens.assign(count, prepared_token{-1, -1, block_owner_unmatched, nullptr, statement_plan::unplanned, false, 0, 0, 0, nullptr});
    if (count > 0) {
        match_brackets(script, *program);
        find_block_owners(script, *program);
        find_statement_ends(script, *program);
        find_states(script, *program);
        sort_states(*program);
    }
    script.program = program;
}

script_program& build_prepared_program(const script_object& script)
{
    // What is prepared is a cache of the tokens: building it changes nothing
    // a reader of the record sees.
    prepare_script(const_cast<script_object&>(script));
    return *script.program;
}

int32_t script_program::state_at(int16_t number) const
{
    const auto found = std::lower_bound(states.begin(), states.end(), number,
                                        [](const auto& state, int16_t n) { return state.first < n; });
    return found != states.end() && found->first == number ? found->second : -1;
}

void free_script_program(script_object& script)
{
    delete script.program;
    script.program = nullptr;
}
