// The 32 ms world tick of animations: every present character's action step
// and floating marks, every zone object's animation (with the object's
// script when a run ends), and every special effect.
#pragma once

void animate_all();
