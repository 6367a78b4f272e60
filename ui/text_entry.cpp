#include "ui/text_entry.h"

// Not built yet: opens the text entry box.
void open_text_entry(int, int, int) {}

// Not built yet: takes the typed text or closes the box.
void handle_text_entry(int, int, int) {}
