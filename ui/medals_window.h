// The medals window.
#pragma once

// Closes the medals window.
void close_medals_window();
