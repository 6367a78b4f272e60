#include "ui/medals_window.h"

// Not built yet: closes the medals window and resumes play.
void close_medals_window() {}
