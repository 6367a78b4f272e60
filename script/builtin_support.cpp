#include "script/builtin_support.h"

#include "world/byte_layout.h"

void builtin_error(script_object& script, const char* message, int line)
{
    log_script_error(script, message, line);
    script.failed = 1;
}

void builtin_not_built(script_object& script, const char* name, int line)
{
    char message[64];
    KELMOR_FORMAT(message, " Error: %s is not built yet in line ", name);
    builtin_error(script, message, line);
}

int resolve_char(const script_object& script, int16_t value)
{
    int ch = value;
    if (ch == builtin_me && script.kind == script_kind_creature)
        ch = script.owner;
    return kelmor::in_range(ch, 0, char_count - 1) ? ch : -1;
}

char_record* script_owner_char(const script_object& script)
{
    return script.kind == script_kind_creature ? char_at(script.owner) : nullptr;
}

const char* proc_string_or_null(const script_object& script, const procedure_args& args, int i)
{
    if (!kelmor::in_range(i, 0, procedure_arg_count - 1))
        return nullptr;
    const uint16_t slot = args.values[i];
    if (args.kinds[i] == proc_arg_literal && slot < script_literal_count)
        return script.string_literals[slot];
    if (args.kinds[i] == proc_arg_string_var && slot < script_str_var_count)
        return script.str_var_values[slot];
    return nullptr;
}

const char* proc_string_arg(const script_object& script, const procedure_args& args, int i)
{
    const char* text = proc_string_or_null(script, args, i);
    return text != nullptr ? text : "";
}
