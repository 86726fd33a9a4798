#include "VellixCommands.h"

// Defines RunRtf2Html, which ignores its arguments and returns 1.
int RunRtf2Html(int, char**) { return 1; }
