#include "view/effects.h"

// Not built yet: ages the marks and the new-quest popup.
void update_marks_and_quest_popup() {}

// Not built yet: fills free effect records with the type at the thing's
// footprint.
void make_sfx_on(int, int, int, int) {}

// Not built yet: fills the first free effect record with the type at the
// point.
void create_sfx_at(int, int32_t, int32_t) {}

// Not built yet: clears the owner of every effect record that follows the
// thing.
void release_sfx_owner(int) {}

// Not built yet: the owner's bubble effects freed.
void clear_bubble_texts(int)
{
}
