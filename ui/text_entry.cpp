/*
 * Runs a small typed-entry box for names, item counts and typed commands. open_text_entry checks
 * the mode, fills the field with a starting text, opens window 25 and switches ui_mode to text
 * entry, keeping the mode to return to. handle_text_entry applies the typed text by the box's kind
 * on OK, or just closes on Cancel. The kind, item slot and message line are globals shared by
 * opening, clicking and drawing.
 */
#include "ui/text_entry.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "shell/sounds.h"
#include "ui/char_creation.h"
#include "ui/inventory.h"
#include "ui/layout_rects.h"
#include "ui/text_field.h"
#include "ui/typed_commands.h"
#include "ui/window_manager.h"
#include "ui/yes_no_box.h"
#include "view/text_drawing.h"
#include "world/characters.h"
#include "world/game_modes.h"
#include "world/item_selling.h"
#include "world/world_clocks.h"

int16_t text_entry_kind = 0;
text_field text_entry_record{};
char text_entry_message[128] = "";
// -1 means the box has no item stack; pick-up and sell then do nothing.
int16_t text_entry_item_slot = -1;
int16_t text_entry_item_amount = 0;

namespace {

constexpr int text_entry_window_type = 25;
constexpr rect prompt_rect{25, 40, 49, 297};
constexpr rect field_rect{70, 55, 98, 312};
constexpr rect message_rect{100, 40, 124, 297};

const char* const prompts[] = {"New creation name:", "New character name:", "What do you want?",
                               "Pick up how many?", "Sell how many?"};
// Indexed by kind, so kind must be checked as 0..4 before use; the command box takes 18
// characters, the others 14.
constexpr int field_maximum[] = {14, 14, 18, 14, 14};

// Allowed while exploring or fighting with no window up, or from the inventory, character creation
// or training screens.
bool entry_allowed()
{
    if (exploring_or_combat() && ui_mode == ui_mode_none)
        return true;
    return ui_mode == ui_mode_inventory || ui_mode == ui_mode_char_creation || ui_mode == ui_mode_char_training;
}

// The stack the box works on, or null when the slot is out of range.
item_instance* entry_stack()
{
    // Checks both the slot and inventory_char, so a stale slot or character gives null rather than
    // a bad index.
    if (text_entry_item_slot < 0 || text_entry_item_slot >= char_item_count || inventory_char >= char_count)
        return nullptr;
    return &chars[inventory_char].items[text_entry_item_slot];
}

// Cut to 127 characters plus the terminator.
void set_message(const char* text) { std::snprintf(text_entry_message, sizeof text_entry_message, "%s", text); }

// The refusal of a name, or null when it can be taken.
const char* name_refusal(const char* name)
{
    // For example "A" is too short, and " Bo" and "Bo " are refused for the space.
    const size_t length = std::strlen(name);
    if (length < 2)
        return "The name is too short.";
    if (name[0] == ' ')
        return "Name can't start with a space.";
    if (name[length - 1] == ' ')
        return "Name can't end with a space.";
    return nullptr;
}

int read_count(const char* text)
{
    // strtol reads leading digits only, so empty or non-numeric text gives 0. The cap of 30000
    // keeps the count inside int16_t: "45000" becomes 30000.
    const long n = std::strtol(text, nullptr, 10);
    if (n <= 0)
        return 0;
    return n > 30000 ? 30000 : static_cast<int>(n);
}

void pick_up(int count)
{
    item_instance* stack = entry_stack();
    if (stack == nullptr || count <= 0)
        return;
    const int amount = stack->amount;
    // Asking for more than the stack holds takes the whole stack.
    if (count > amount)
        count = amount;
    cursor_item = *stack;
    cursor_item.amount = static_cast<int16_t>(count);
    // With amount 10 and count 4, the cursor holds 4 and the slot keeps 6; taking all 10 empties
    // the slot.
    if (count >= amount)
        init_item_instance(*stack);
    else
        stack->amount = static_cast<int16_t>(amount - count);
}

void mark_for_sale(int count)
{
    item_instance* stack = entry_stack();
    if (stack == nullptr)
        return;
    // A count of 0 clears the for-sale bit, a count of the whole stack or more sets it, and any
    // smaller count goes through sell_item.
    constexpr uint8_t for_sale = 4;
    if (count <= 0)
        stack->flags = static_cast<uint8_t>(stack->flags & ~for_sale);
    else if (count >= stack->amount)
        stack->flags = static_cast<uint8_t>(stack->flags | for_sale);
    else
        sell_item(count, text_entry_item_slot, inventory_char, inventory_shop);
}

} // namespace

void open_text_entry(int item_slot, int mode, int kind)
{
    // Checking the range here keeps field_maximum[kind] in bounds.
    if (!entry_allowed() || kind < text_entry_placeholder || kind > text_entry_sell)
        return;
    text_entry_item_slot = -1;
    text_entry_item_amount = 0;
    char initial[32] = "";
    if (kind == text_entry_name) {
        const int c = creation.character;
        if (creation.kind == 0)  // a new character: its name is the one in the creation window's field
            std::snprintf(initial, sizeof initial, "%.*s", static_cast<int>(sizeof initial - 1), creation.name.text);
        else if (c >= 0 && c < char_count)
            std::snprintf(initial, sizeof initial, "%.*s", static_cast<int>(sizeof chars[c].name), chars[c].name);
    } else if (kind == text_entry_pick_up || kind == text_entry_sell) {
        // Set before entry_stack, which reads it; if the slot is bad it goes back to -1 and the
        // starting amount stays 0.
        text_entry_item_slot = static_cast<int16_t>(item_slot);
        const item_instance* stack = entry_stack();
        if (stack == nullptr)
            text_entry_item_slot = -1;
        else
            text_entry_item_amount = stack->amount;
        std::snprintf(initial, sizeof initial, "%d", static_cast<int>(text_entry_item_amount));
    } else if (kind == text_entry_placeholder) {
        std::snprintf(initial, sizeof initial, "%s", "Name");
    }
    open_window(text_entry_window_type, small_window_rect.right, small_window_rect.bottom);
    // If the window did not open, nothing else has changed and ui_mode stays as it was.
    if (!window_is_open(text_entry_window_type))
        return;
    // A fresh record, so nothing typed earlier carries over.
    text_entry_record = text_field{};
    text_entry_field = &text_entry_record;
    init_text_field(text_entry_field, field_rect.left, field_rect.top, field_rect.right, field_maximum[kind], initial);
    text_entry_record.digits_only = (kind == text_entry_pick_up || kind == text_entry_sell) ? 1 : 0;
    text_entry_message[0] = 0;
    // close_text_entry restores this mode.
    saved_ui_mode = static_cast<int16_t>(mode);
    text_entry_kind = static_cast<int16_t>(kind);
    ui_mode = ui_mode_text_entry;
}

void close_text_entry()
{
    // Only when still in text entry, so a mode set meanwhile is not overwritten.
    if (ui_mode == ui_mode_text_entry)
        ui_mode = saved_ui_mode;
    reset_all_timers();
    close_window(text_entry_window_type);
}

void handle_text_entry(int key, int x, int y)
{
    if (key == 100 || (key == -1 && rect_holds(small_ok_rect, x, y))) {
        play_sound(5, 255);
        // An inactive record gives an empty text, which the name check refuses.
        char typed[text_field_capacity] = "";
        if (text_entry_record.active != 0)
            std::snprintf(typed, sizeof typed, "%s", text_entry_record.text);
        if (text_entry_kind == text_entry_name) {
            // A refused name keeps the box open and shows why.
            if (const char* why = name_refusal(typed)) {
                set_message(why);
                return;
            }
            close_text_entry();
            const int c = creation.character;
            if (c >= 0 && c < char_count)
                std::snprintf(chars[c].name, sizeof chars[c].name, "%.*s", static_cast<int>(sizeof chars[c].name - 1),
                              typed);
            // The creation window takes its name from its field on OK: the
            // new name goes there too.
            if (creation.kind == 0)
                set_text_field(&creation.name, typed);
            return;
        }
        // The box closes and the mode is restored before the count or command is applied.
        close_text_entry();
        if (text_entry_kind == text_entry_pick_up)
            pick_up(read_count(typed));
        else if (text_entry_kind == text_entry_sell)
            mark_for_sale(read_count(typed));
        else if (text_entry_kind == text_entry_command)
            run_typed_command(typed);
        return;
    }
    if (key == 101 || (key == -1 && rect_holds(small_cancel_rect, x, y))) {
        play_sound(11, 255);
        close_text_entry();
    }
}

void draw_text_entry_window(rect window)
{
    draw_window_frame(window_frame_small, window.left, window.top);
    const screen_point at{window.left, window.top};
    // Clamped so a bad kind still indexes prompts safely.
    const int kind = text_entry_kind >= 0 && text_entry_kind <= text_entry_sell ? text_entry_kind : 0;
    draw_text_in_rect_at(2, prompts[kind], 14, 31, 29, 29, prompt_rect, at);
    draw_text_in_rect_at(2, text_entry_message, 14, 31, 29, 29, message_rect, at);
    if (text_entry_field == &text_entry_record) {
        // A copy moved by the window's corner; the stored frame stays relative to the window.
        text_field shown = text_entry_record;
        shown.frame.top = static_cast<int16_t>(shown.frame.top + window.top);
        shown.frame.bottom = static_cast<int16_t>(shown.frame.bottom + window.top);
        shown.frame.left = static_cast<int16_t>(shown.frame.left + window.left);
        shown.frame.right = static_cast<int16_t>(shown.frame.right + window.left);
        draw_text_field(&shown);
    }
    draw_small_window_buttons(window, true);
}
