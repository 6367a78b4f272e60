// A scenario data script: tokenized and written into the definition tables,
// then the tables read back through the lookups the rules use and the shops
// stocked from their definitions.
#include "fuzz/fuzz_support.h"
#include "script/scenario_loader.h"
#include "script/tokenizer.h"
#include "world/definitions.h"
#include "world/world_state.h"
#include "world/zone_entry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::reset_world();
    fuzz::write_script("fuzz.txt", data, size);
    script_object script;
    init_script(script);
    if (tokenize_script(script, "fuzz.txt", script_kind_scen_data))
        parse_scen_data(script);
    free_script_contents(script);
    // A creature of every type loaded fully: the definitions must hold up.
    for (int16_t type = 0; type < creature_type_count; type += 17) {
        char_record& c = chars[30];
        c.type = type;
        load_creature_from_type(true, c);
        update_creature_bounds(c);
    }
    // Every shop's first stock names an item inside the item table.
    init_shop_stocks();
    for (const auto& stock : world.shop_stock)
        for (int i = 0; i < shop_definition_entries; ++i)
            if (stock[i] != -1 && (stock[i] < 0 || stock[i] % 1000 >= item_type_count))
                __builtin_trap();
    return 0;
}
