// One call that puts every global of the interface and of the view back to
// its start-up state: the window table, every screen's work area, saved modes
// and pictures, the text fields, hints, mouseover, typed-command marks, the
// font tables and pen, and the layout tables as start-up fills them.
#pragma once

void reset_interface();
