// The program's entry: the whole run is game_main.
#include "shell/startup.h"

int main()
{
    return game_main();
}
