// Special effects, floating texts and marks.
#pragma once

// The one-second tick of marks and the new-quest popup.
void update_marks_and_quest_popup();
