// The examples of the world authors' guide (docs/script-language.md) run as
// the guide says: each "script-example" block is state 0 of a zone script
// with the numbers a, b and c, and its last line says what a is afterwards
// ("// a is N") or which error the run reports ("// error: message").
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "script/script_instances.h"
#include "tests/support/log_reader.h"
#include "tests/support/scripted_world.h"
#include "tests/support/world_reset.h"

namespace {

struct doc_example {
    std::string statements;
    std::string expectation;  // the last line
};

std::vector<doc_example> doc_examples()
{
    std::ifstream in(std::string(KELMOR_SOURCE_DIR) + "/docs/script-language.md");
    std::vector<doc_example> out;
    std::string line;
    bool inside = false;
    std::vector<std::string> block;
    while (std::getline(in, line)) {
        if (!inside && line == "```script-example") {
            inside = true;
            block.clear();
        } else if (inside && line == "```") {
            inside = false;
            doc_example e;
            for (std::size_t i = 0; i + 1 < block.size(); ++i)
                e.statements += block[i] + "\n";
            e.expectation = block.empty() ? "" : block.back();
            out.push_back(e);
        } else if (inside) {
            block.push_back(line);
        }
    }
    return out;
}

} // namespace

TEST(ScriptLanguageDoc, EveryExampleDoesWhatTheGuideSays)
{
    const std::vector<doc_example> examples = doc_examples();
    ASSERT_GE(examples.size(), 10u);
    for (const doc_example& e : examples) {
        SCOPED_TRACE(e.statements);
        reset_world_for_test();
        reset_message_log();
        script_test::scratch_folder folder;
        folder.write("doc.txt", "beginzonescript;\nvariables;\nint a = 0, b = 0, c = 0;\nbody;\n"
                                "\nbeginstate 0;\n" + e.statements + "break;\n");
        create_zone_ai("doc");
        ASSERT_NE(zone_script, nullptr);
        const std::string is = "// a is ";
        const std::string error = "// error: ";
        if (e.expectation.rfind(is, 0) == 0) {
            EXPECT_FALSE(zone_script->failed) << test_log::last_line();
            EXPECT_EQ(zone_script->num_var_values[0], std::stoi(e.expectation.substr(is.size())));
        } else {
            ASSERT_EQ(e.expectation.rfind(error, 0), 0u) << "an example ends with what it gives";
            EXPECT_TRUE(zone_script->failed);
            EXPECT_EQ(test_log::last_line(), "doc.txt Error: " + e.expectation.substr(error.size()));
        }
        free_all_scripts();
    }
}
