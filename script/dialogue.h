// The zone's conversations: the dialogue script's nodes, parsed from its
// tokens, and the step that shows one node and works out the paragraphs and
// the responses the player may pick. One conversation runs at a time; the
// conversation window draws what this leaves in the talk_* globals.
//
// Dialogue file form ("<zone script>dlg.txt"):
//   begintalkscript;
//   begintalknode; tag = 1; state = 1; nextstate = 2; personality = 4;
//     condition = get_sdf(3, 4) > 0;
//     code = set_flag(3, 4, 1); break;
//     text1 = "Hello."; question = "Who are you?"; action = dep_on_sdf 3 4 0;
// Nodes and tokens stay in memory; nothing of them goes to disk.
#pragma once

#include <cstdint>

#include "script/script_object.h"

constexpr int dialogue_node_count = 750;
constexpr int dialogue_text_count = 10;
constexpr int dialogue_action_count = 5;
constexpr int talk_response_count = 8;
constexpr int talk_speech_size = 512;
constexpr int talk_response_size = 256;

// Action kinds (also named constants of the script language).
constexpr int16_t dialogue_action_dep_on_sdf = 1;
constexpr int16_t dialogue_action_set_sdf = 2;
constexpr int16_t dialogue_action_shop = 3;
constexpr int16_t dialogue_action_set_to_1 = 4;
constexpr int16_t dialogue_action_pay = 5;
constexpr int16_t dialogue_action_end_talk = 6;
constexpr int16_t dialogue_action_intro = 7;

// Response node that ends the conversation.
constexpr int16_t talk_response_end = -2;

struct dialogue_node {
    int16_t tag;
    int16_t personality;
    int16_t state;        // state in which the node is offered as a response
    int16_t nextstate;    // conversation state after the node is shown
    int32_t condition;    // token index of the condition expression, -1 none
    int32_t code;         // token index of the first statement of the code, -1 none
    int16_t text[dialogue_text_count];      // literal slots of text1..text10, -1 none
    int16_t action[dialogue_action_count];  // kind, then values a, b, c (the fifth is kept, not read)
    int16_t question;     // literal slot of the question, -1 none
    // The code opens a shop or the sell window: a trader's service, offered
    // again however often it was picked (kept in memory only).
    bool trade;
};

extern dialogue_node* dialogue_nodes[dialogue_node_count];
extern int16_t current_dialogue_node;
extern int16_t talk_state;
extern uint16_t wanted_dialogue_tag;
extern int16_t talk_personality;
extern uint16_t dialogue_string_flags[dialogue_text_count];
extern int16_t talk_speech_slots[dialogue_text_count];
extern char talk_speech_texts[dialogue_text_count][talk_speech_size];
extern int16_t talk_response_nodes[talk_response_count];
extern char talk_response_texts[talk_response_count][talk_response_size];
extern uint8_t node_visited[dialogue_node_count];
extern uint8_t talk_end_pending;
// The portrait a script chose for the talk window (-1 the speaker's own).
extern int16_t talk_portrait;

// Every field -1.
void init_dialogue_node(dialogue_node& node);

// Deletes every node and nulls its slot.
void free_dialogue_texts();

// Frees the nodes and puts every conversation global back to its start.
void reset_dialogue();

// Builds the nodes of zone_dialogue_script from its tokens. A failed
// script does nothing. The first error is logged, marks the script failed
// and ends the parse; nodes made before it stay.
void parse_dialogue_script();

// The first node slot whose node has the tag wanted_dialogue_tag, or -1.
int find_dialogue_node();

// True when current_dialogue_node is not a node slot; false for a node
// without a condition; else true when the condition's evaluation fails or
// its value is below 1.
bool dialogue_node_condition_fails();

// Paragraph flags 0..7 of node code; other n do nothing.
void add_string(int n);
void remove_string(int n);
void clear_strings();

// Shows node n: its paragraphs, its action and code, then the responses
// (see the conversation window for who calls it). Nothing for a node slot
// that is empty or out of range.
void run_dialogue_node(int n);

// The node a conversation at the tag opens with: -1 (and the log line or
// notice) when the script is absent or failed or no node has the tag, and
// -1 silently when the node's condition fails. Sets wanted_dialogue_tag.
int conversation_start_node(int tag);

// Headless conversation steps (the window's logic without the window):
// begin at the node tagged `tag` (false when the script is absent or
// failed, no node has the tag, or its condition fails) and show it.
bool begin_conversation(int tag, int16_t personality);
// Shows node n: marks it visited (the hub node clears every mark), clears
// the speech and responses and runs it. False for a slot without a node.
bool show_dialogue_node(int n);
// Picks response k (0..7): gives the node shown next, talk_response_end
// when the pick ends the conversation (a -2 response, or response 0 with no
// node), or -1 when nothing happens (no such response).
int pick_dialogue_response(int k);
