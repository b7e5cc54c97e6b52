// Sonaro, the speech engine process: started by its client with a channel
// as descriptor 3 (see platform/ipc/process.h); the command line is not used.
#include "EngineShell.h"

int main() {
    return EngineMain();
}
