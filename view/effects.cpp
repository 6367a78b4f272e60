#include "view/effects.h"

// Not built yet: ages the marks and the new-quest popup.
void update_marks_and_quest_popup() {}
