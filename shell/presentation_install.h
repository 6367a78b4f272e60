// Connects the rules to the real sounds, view and interface.
#pragma once

// Fills the rules' presentation table with the shell's, the view's and the
// interface's own functions (start-up).
void install_presentation();
