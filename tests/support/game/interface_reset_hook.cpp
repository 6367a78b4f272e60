// Built into every test binary that links the whole game: the world reset of
// the shared fixtures then puts the shell, the interface and the view back as
// well.
#include "shell/shell_reset.h"
#include "tests/support/world_reset.h"
#include "ui/interface_reset.h"

namespace {

const bool installed = [] {
    set_interface_reset_for_test([] {
        reset_shell();
        reset_interface();
    });
    return true;
}();

} // namespace
