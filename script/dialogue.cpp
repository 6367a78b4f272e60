/*
 * Loads a dialogue script's nodes and runs a conversation through them. parse_dialogue_script must
 * come first: it allocates one dialogue_node per begintalknode into dialogue_nodes and fills each
 * from the statements that follow it, keeping token indexes for conditions and code.
 * begin_conversation or conversation_start_node picks the hub node by tag, and each
 * show_dialogue_node then runs a node. Running a node sets talk_state, the speech and flag arrays
 * and the response arrays. pick_dialogue_response turns a chosen response back into a node. All of
 * this works through the file's global arrays and the single zone_dialogue_script.
 */
#include "script/dialogue.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "script/builtin_support.h"
#include "script/expression.h"
#include "script/interpreter.h"
#include "script/keywords.h"
#include "script/script_instances.h"
#include "world/message_log.h"
#include "world/world_state.h"

// Owned node per slot; nullptr marks a free slot, and free_dialogue_texts deletes every one.
dialogue_node* dialogue_nodes[dialogue_node_count] = {};
int16_t current_dialogue_node = -1;
// Only nodes whose state equals this value are offered as responses, and a state below 1 is never
// offered.
int16_t talk_state = 0;
// The tag of the hub node: find_dialogue_node returns the first node carrying it, and reaching
// that node clears node_visited.
uint16_t wanted_dialogue_tag = 0;
int16_t talk_personality = -1;
// A speech slot p whose flag is 0 after the node's action and code have run is dropped before the
// texts are copied.
uint16_t dialogue_string_flags[dialogue_text_count] = {};
int16_t talk_speech_slots[dialogue_text_count] = {};
char talk_speech_texts[dialogue_text_count][talk_speech_size] = {};
// Node index per response; -1 means none, and talk_response_end ends the talk when picked.
int16_t talk_response_nodes[talk_response_count] = {};
char talk_response_texts[talk_response_count][talk_response_size] = {};
uint8_t node_visited[dialogue_node_count] = {};
// Set by the end-talk and shop actions; run_dialogue_node then offers only the ending response.
uint8_t talk_end_pending = 0;
int16_t talk_portrait = -1;

namespace {

constexpr int16_t bd_tag = 39;
constexpr int16_t bd_last = bd_tag;
// Procedure rows that hand the talk over to a trade window.
constexpr uint16_t proc_begin_sell_mode = 58;
constexpr uint16_t proc_begin_shop_mode = 109;

// ---------------------------------------------------------------------------
// Parsing

struct dialogue_parser {
    // Also used to log errors and set the failed mark.
    script_object& script;
    // The node the statements fill; nullptr until the first begintalknode, so field statements
    // before it fail.
    dialogue_node* node = nullptr;

    // Every failure returns false, which stops the statement loop in parse_dialogue_script with
    // the nodes built so far left in place.
    bool fail(const char* message, int32_t at) { return fail_at_line(message, token_line(script, at)); }
    bool fail_at_line(const char* message, int line)
    {
        log_script_error(script, message, line);
        script.failed = 1;
        return false;
    }
    bool is(int32_t i, uint8_t type) const { return token_is(script, i, type); }
    int16_t number_at(int32_t i) const { return static_cast<int16_t>(script.tokens[i].value); }

    bool expect_assign(int32_t i)
    {
        return is(i, token_assign) || fail("Dialogue script error: Missing = in line ", i);
    }
    bool expect_end(int32_t i)
    {
        return is(i, token_semicolon) || fail_at_line("Dialogue script error: Missing semicolon in line ",
                                                      missing_semicolon_line(script, i));
    }

    // Each handler starts at the block definer and leaves `i` past the ";".
    bool new_node(int32_t& i)
    {
        // Takes the lowest free slot, so nodes keep the order of their begintalknode statements as
        // long as the table was emptied first.
        int slot = 0;
        while (slot < dialogue_node_count && dialogue_nodes[slot] != nullptr)
            ++slot;
        if (slot == dialogue_node_count)
            return fail("Dialogue script error: Too many dialogue nodes in line ", i);
        // An allocation failure is reported with the same message as a full table.
        node = new (std::nothrow) dialogue_node;
        if (node == nullptr)
            return fail("Dialogue script error: Too many dialogue nodes in line ", i);
        init_dialogue_node(*node);
        dialogue_nodes[slot] = node;
        if (!expect_end(i + 1))
            return false;
        // Skips the definer and its ";".
        i += 2;
        return true;
    }
    bool number_field(int32_t& i, int16_t& field)
    {
        if (!expect_assign(i + 1))
            return false;
        if (!is(i + 2, token_number))
            return fail("Dialogue script error: Missing number in line ", i + 2);
        field = number_at(i + 2);
        if (!expect_end(i + 3))
            return false;
        // Skips "tag", "=", the number and ";".
        i += 4;
        return true;
    }
    bool condition(int32_t& i)
    {
        if (!expect_assign(i + 1))
            return false;
        // Only finds the ";" here; the expression itself is evaluated each time, starting at the
        // stored token index.
        int32_t end = i + 2;
        while (end < script.token_count && !is(end, token_semicolon))
            ++end;
        if (end >= script.token_count)
            return fail("Dialogue script error: Missing ; in line ", i);
        // Token index of the expression's first token; -1, the value set by init_dialogue_node,
        // means no condition.
        node->condition = i + 2;
        i = end + 1;
        return true;
    }
    bool code(int32_t& i)
    {
        if (!expect_assign(i + 1))
            return false;
        int32_t end = i + 2;
        // The code runs up to the first break block definer, so a block can hold several
        // statements and their semicolons.
        while (end < script.token_count && !token_is_value(script, end, token_block_definer, bd_break))
            ++end;
        if (end >= script.token_count)
            return fail("Dialogue script error: Missing matching break in line ", i);
        if (!expect_end(end + 1))
            return false;
        // run_dialogue_node runs the code only when this is at least 1; a script always has its
        // header at tokens 0 and 1.
        node->code = i + 2;
        // A node whose code can open a shop or sell window is marked trade, so offered keeps it on
        // offer after a visit.
        for (int32_t t = i + 2; t < end; ++t)
            if (token_is_value(script, t, token_procedure, proc_begin_shop_mode) ||
                token_is_value(script, t, token_procedure, proc_begin_sell_mode))
                node->trade = true;
        i = end + 2;
        return true;
    }
    bool text(int32_t& i, int16_t& field)
    {
        if (!expect_assign(i + 1))
            return false;
        if (!is(i + 2, token_string_literal))
            return fail("Dialogue script error: Missing string data in line ", i + 2);
        // Stores the literal's slot, not its text; literal_text looks it up when the node runs.
        field = number_at(i + 2);
        if (!expect_end(i + 3))
            return false;
        i += 4;
        return true;
    }
    bool action(int32_t& i)
    {
        if (!expect_assign(i + 1))
            return false;
        int32_t at = i + 2;
        // Reads at most dialogue_action_count numbers; any not given keep -1 from
        // init_dialogue_node.
        for (int k = 0; k < dialogue_action_count && is(at, token_number); ++k, ++at)
            node->action[k] = number_at(at);
        if (!expect_end(at))
            return false;
        // The value an action stores in a flag stays within 0..255.
        if (node->action[0] == dialogue_action_set_sdf)
            node->action[3] = static_cast<int16_t>(flag_value_kept(script, node->action[3], token_line(script, i)));
        i = at + 1;
        return true;
    }

    bool statement(int32_t& i)
    {
        // A lone ";" is skipped; any other token outside a statement stops the parse.
        if (!is(i, token_block_definer)) {
            if (is(i, token_semicolon)) {
                ++i;
                return true;
            }
            return fail("Dialogue script error:  in line ", i);
        }
        const int16_t row = static_cast<int16_t>(script.tokens[i].value);
        if (row >= bd_personality && row <= bd_last && node == nullptr)
            return fail("Dialogue script error: No dialogue node selected in line ", i);
        // Text definers map in order onto node->text, so the first text definer fills index 0.
        if (row >= bd_text1 && row <= bd_text10)
            return text(i, node->text[row - bd_text1]);
        switch (row) {
        case bd_begintalkscript: return fail("Dialogue script error: Extra begintalkscript in line ", i);
        case bd_begintalknode: return new_node(i);
        case bd_tag: return number_field(i, node->tag);
        case bd_personality: return number_field(i, node->personality);
        case bd_state: return number_field(i, node->state);
        case bd_nextstate: return number_field(i, node->nextstate);
        case bd_condition: return condition(i);
        case bd_code: return code(i);
        case bd_question: return text(i, node->question);
        case bd_action: return action(i);
        default: return fail("Dialogue script error: Improper block definer in line ", i);
        }
    }
};

// ---------------------------------------------------------------------------
// Running

const char* literal_text(int slot)
{
    // A bad slot gives nullptr, which copy_literal turns into an empty string and offered treats
    // as no question.
    if (zone_dialogue_script == nullptr || slot < 0 || slot >= script_literal_count)
        return nullptr;
    return zone_dialogue_script->string_literals[slot];
}

// Copies a literal into a buffer of its own size, "_" turned into '"'.
void copy_literal(char* to, std::size_t size, const char* text)
{
    // Copies at most size - 1 characters and always terminates; for example "a_bc" into a 4-byte
    // buffer gives a, '"', b.
    std::size_t i = 0;
    if (text != nullptr)
        for (; text[i] != 0 && i + 1 < size; ++i)
            to[i] = text[i] == '_' ? '"' : text[i];
    to[i] = 0;
}

void set_response(int k, int16_t node, const char* text)
{
    talk_response_nodes[k] = node;
    // snprintf cuts a text longer than the buffer and always terminates it.
    std::snprintf(talk_response_texts[k], talk_response_size, "%s", text);
}

void clear_responses()
{
    for (int k = 0; k < talk_response_count; ++k) {
        talk_response_nodes[k] = -1;
        talk_response_texts[k][0] = 0;
    }
}

// Shows only strings 0 and 1 (argument 0) or 2 and 3 (argument 2), hiding strings 0 to 7
// otherwise.
void show_paragraph_pair(int first_hidden_pair_shown)
{
    for (int f = 0; f < 8; ++f)
        dialogue_string_flags[f] = 0;
    dialogue_string_flags[first_hidden_pair_shown] = 1;
    dialogue_string_flags[first_hidden_pair_shown + 1] = 1;
}

void clear_flags(int from, int to)
{
    for (int f = from; f <= to; ++f)
        dialogue_string_flags[f] = 0;
}

void do_action(const dialogue_node& node)
{
    const int a = node.action[1];
    const int b = node.action[2];
    const int c = node.action[3];
    switch (node.action[0]) {
    case dialogue_action_dep_on_sdf:
        // Strings 2 and 3 when the flag is above action[3], else 0 and 1.
        show_paragraph_pair(get_sdf(a, b) > c ? 2 : 0);
        break;
    case dialogue_action_set_sdf:
        set_flag(a, b, c);
        break;
    case dialogue_action_set_to_1:
        // Tests the flag before setting it, so the first run shows 0 and 1 and later runs show 2
        // and 3.
        show_paragraph_pair(get_sdf(a, b) != 0 ? 2 : 0);
        set_flag(a, b, 1);
        break;
    case dialogue_action_shop:
    case dialogue_action_end_talk:
        talk_end_pending = 1;
        break;
    // One bit per personality mod 20 per zone: personality 33 gives bit 13, byte 1, mask 0x20. The
    // first meeting sets the bit and hides strings 4 to 7; a later one hides strings 0 and 1.
    case dialogue_action_intro: {
        const int zone = world.current_zone_index;
        // Without a personality or a valid zone it acts as a first meeting, but records nothing.
        if (node.personality < 0 || zone >= world_zone_count) {
            clear_flags(4, 7);
            break;
        }
        const int bit = node.personality % 20;
        uint8_t& bits = world.zone_intro_bits[zone][bit / 8];
        const auto mask = static_cast<uint8_t>(1u << (bit % 8));
        if ((bits & mask) != 0) {
            clear_flags(0, 1);
        } else {
            bits = static_cast<uint8_t>(bits | mask);
            clear_flags(4, 7);
        }
        break;
    }
    default:  // pay and unknown kinds: nothing here
        break;
    }
}

// Whether node m is offered as a response in talk_state.
bool offered(int m, int shown)
{
    const dialogue_node* node = dialogue_nodes[m];
    // Nodes with state 0 or below can only be reached by tag or as the hub, never as a response.
    if (node == nullptr || node->state != talk_state || node->state < 1)
        return false;
    // A question once asked is not offered again until the hub node; a
    // trader's wares stay on offer, the talk coming back to them after each
    // visit to the shop.
    if (!node->trade && (m == shown || node_visited[m] != 0))
        return false;
    const char* question = literal_text(node->question);
    if (question == nullptr || question[0] == 0)
        return false;
    if (node->condition < 0)
        return true;
    if (zone_dialogue_script == nullptr)
        return false;
    int16_t value = 0;
    int32_t stop = 0;
    // A failed evaluation counts as false; any nonzero value, negative too, offers the node.
    return evaluate_expression(value, *zone_dialogue_script, node->condition, stop) && value != 0;
}

int collect_responses(int shown)
{
    int count = 0;
    // Takes offered nodes in index order and stops at talk_response_count, so later matches are
    // left out.
    for (int m = 0; m < dialogue_node_count && count < talk_response_count; ++m) {
        if (!offered(m, shown))
            continue;
        talk_response_nodes[count] = static_cast<int16_t>(m);
        copy_literal(talk_response_texts[count], talk_response_size, literal_text(dialogue_nodes[m]->question));
        ++count;
    }
    return count;
}

} // namespace

void init_dialogue_node(dialogue_node& node)
{
    // -1 in every field means not given; tag -1 can still be matched only by a wanted tag cast to
    // -1.
    node.tag = node.personality = node.state = node.nextstate = -1;
    node.condition = node.code = -1;
    for (auto& t : node.text)
        t = -1;
    for (auto& a : node.action)
        a = -1;
    node.question = -1;
    node.trade = false;
}

void free_dialogue_texts()
{
    for (auto& node : dialogue_nodes) {
        delete node;
        node = nullptr;
    }
}

void reset_dialogue()
{
    // Deletes every node and empties the talk arrays, speech and response slots going to -1 and
    // the visited marks to 0.
    free_dialogue_texts();
    current_dialogue_node = -1;
    talk_state = 0;
    wanted_dialogue_tag = 0;
    talk_personality = -1;
    talk_end_pending = 0;
    talk_portrait = -1;
    std::memset(dialogue_string_flags, 0, sizeof dialogue_string_flags);
    for (auto& s : talk_speech_slots)
        s = -1;
    std::memset(talk_speech_texts, 0, sizeof talk_speech_texts);
    std::memset(talk_response_texts, 0, sizeof talk_response_texts);
    clear_responses();
    std::memset(node_visited, 0, sizeof node_visited);
}

void parse_dialogue_script()
{
    script_object* script = zone_dialogue_script;
    if (script == nullptr || script->failed != 0)
        return;
    // Logs a warning and marks the script failed, so later calls return at once.
    if (script->kind != script_kind_dialogue || script->tokens == nullptr || script->token_count <= 0) {
        log_script_error(*script, " Error: Tried to process invalid dialogue script.", -1, log_kind_warning);
        script->failed = 1;
        return;
    }
    // The script must begin with "begintalkscript ;".
    if (!token_is_value(*script, 0, token_block_definer, bd_begintalkscript) ||
        !token_is(*script, 1, token_semicolon)) {
        log_script_error(*script, " Error: Dialogue script bad header.", -1, log_kind_warning);
        script->failed = 1;
        return;
    }
    // Frees the old nodes only after the header passes, so a bad header keeps them.
    free_dialogue_texts();
    current_dialogue_node = -1;

    int32_t i = 2;
    // Tokens between the header and the first begintalknode are skipped unread.
    while (i < script->token_count && !token_is_value(*script, i, token_block_definer, bd_begintalknode))
        ++i;
    dialogue_parser parser{*script};
    while (i < script->token_count)
        if (!parser.statement(i))
            return;
}

int find_dialogue_node()
{
    for (int n = 0; n < dialogue_node_count; ++n)
        if (dialogue_nodes[n] != nullptr && dialogue_nodes[n]->tag == static_cast<int16_t>(wanted_dialogue_tag))
            return n;
    return -1;
}

bool dialogue_node_condition_fails()
{
    if (current_dialogue_node < 0 || current_dialogue_node >= dialogue_node_count)
        return true;
    const dialogue_node* node = dialogue_nodes[current_dialogue_node];
    if (node == nullptr)
        return true;
    if (node->condition < 0)
        return false;
    if (zone_dialogue_script == nullptr)
        return true;
    int16_t value = 0;
    int32_t stop = 0;
    // Unlike offered, a negative value counts as failing here: the condition must give at least 1.
    return !evaluate_expression(value, *zone_dialogue_script, node->condition, stop) || value < 1;
}

void add_string(int n)
{
    // Only strings 0 to 7 can be set or cleared; other indexes are ignored.
    if (n >= 0 && n < 8)
        dialogue_string_flags[n] = 1;
}

void remove_string(int n)
{
    if (n >= 0 && n < 8)
        dialogue_string_flags[n] = 0;
}

void clear_strings()
{
    clear_flags(0, 7);
}

void run_dialogue_node(int n)
{
    if (n < 0 || n >= dialogue_node_count || dialogue_nodes[n] == nullptr)
        return;
    // A copy: the node's code may free the nodes.
    const dialogue_node node = *dialogue_nodes[n];
    current_dialogue_node = static_cast<int16_t>(n);
    const int16_t old_state = talk_state;
    // Set before the responses are collected, so the node's nextstate chooses which nodes are
    // offered.
    talk_state = node.nextstate;

    for (int p = 0; p < dialogue_text_count; ++p)
        if (node.text[p] >= 0) {
            talk_speech_slots[p] = node.text[p];
            dialogue_string_flags[p] = 1;
        }
    do_action(node);
    if (node.code >= 1 && zone_dialogue_script != nullptr)
        run_script(*zone_dialogue_script, node.code);
    // Drops the speech of every string the action or code hid, such as through remove_string or
    // clear_strings.
    for (int p = 0; p < dialogue_text_count; ++p)
        if (dialogue_string_flags[p] == 0)
            talk_speech_slots[p] = -1;
    clear_responses();

    if (talk_end_pending != 0) {
        // Response 0 has node -1, which pick_dialogue_response treats as the end, as it does
        // response 1.
        set_response(0, -1, talk_personality >= 0 ? "The conversation ends." : "OK.");
        talk_response_nodes[1] = talk_response_end;
    } else {
        int count = collect_responses(n);
        // With no responses in the new state the old state is tried again, so a node whose
        // nextstate leads nowhere leaves the previous choices up.
        if (count == 0 && talk_state != old_state) {
            talk_state = old_state;
            count = collect_responses(n);
        }
        if (count == 0) {
            const int hub = find_dialogue_node();
            // At the hub itself only "OK." is offered; elsewhere the talk can go back to the hub.
            // With no hub found, response 0 gets -1, which also ends the talk when picked.
            if (n == hub) {
                set_response(0, talk_response_end, "OK.");
            } else {
                set_response(0, static_cast<int16_t>(hub), "I have another question.");
                set_response(1, talk_response_end, "That's all for now. Thanks.");
            }
        }
    }
    for (int p = 0; p < dialogue_text_count; ++p)
        copy_literal(talk_speech_texts[p], talk_speech_size,
                     talk_speech_slots[p] >= 0 ? literal_text(talk_speech_slots[p]) : nullptr);
}

bool show_dialogue_node(int n)
{
    if (n < 0 || n >= dialogue_node_count || dialogue_nodes[n] == nullptr) {
        show_notice("Error: Tried to place nonexistent dialogue node.", log_kind_warning);
        return false;
    }
    current_dialogue_node = static_cast<int16_t>(n);
    // Marking first and then clearing at the hub means every question is offered again after the
    // talk returns there.
    node_visited[n] = 1;
    if (n == find_dialogue_node())
        std::memset(node_visited, 0, sizeof node_visited);
    // Clears the previous node's speech and responses before the run, since run_dialogue_node only
    // fills slots its node gives.
    for (auto& s : talk_speech_slots)
        s = -1;
    std::memset(talk_speech_texts, 0, sizeof talk_speech_texts);
    clear_responses();
    run_dialogue_node(n);
    return true;
}

int conversation_start_node(int tag)
{
    if (zone_dialogue_script == nullptr || zone_dialogue_script->failed != 0) {
        // A missing or failed script logs a warning, and every caller gets -1.
        add_string_to_log("Talking Error: Dialogue script broken or absent.", log_kind_warning);
        return -1;
    }
    wanted_dialogue_tag = static_cast<uint16_t>(tag);
    current_dialogue_node = static_cast<int16_t>(find_dialogue_node());
    if (current_dialogue_node < 0) {
        show_notice("Error: No dialogue node with given tag.", log_kind_warning);
        return -1;
    }
    // A start node whose condition does not give at least 1 stops the talk without a message.
    if (dialogue_node_condition_fails())
        return -1;
    return current_dialogue_node;
}

bool begin_conversation(int tag, int16_t personality)
{
    if (conversation_start_node(tag) < 0)
        return false;
    talk_end_pending = 0;
    talk_personality = personality;
    // Also set by run_dialogue_node; this fixes the state before show_dialogue_node runs.
    talk_state = dialogue_nodes[current_dialogue_node]->nextstate;
    return show_dialogue_node(current_dialogue_node);
}

int pick_dialogue_response(int k)
{
    if (k < 0 || k >= talk_response_count)
        return -1;
    const int node = talk_response_nodes[k];
    // Returns talk_response_end for an ending choice, -1 for a bad index or node, or else the node
    // now shown.
    if (node == talk_response_end || (k == 0 && node == -1))
        return talk_response_end;
    if (node < 0 || !show_dialogue_node(node))
        return -1;
    return node;
}
