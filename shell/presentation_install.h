// Connects the rules to the real sounds, view and interface.
#pragma once

// Fills the rules' presentation table with the shell's, the view's and the
// interface's own functions, and the game-flow table with the shell's
// (start-up). No entry of either is left silent.
void install_presentation();
