// Process entry point of the game: everything happens in Shell_Run.
#include "shell/shell.h"

int main() {
    return Shell_Run();
}
