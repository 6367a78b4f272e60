// Functions of the script language that other parts of the game already call
// but that are not built yet. Each is a stand-in until its real version lands.
#include "script/text_libraries.h"

// Not built yet: copies the string from its text library, loading it first.
void get_text_string(int, int, char* out)
{
    if (out != nullptr)
        out[0] = 0;
}
