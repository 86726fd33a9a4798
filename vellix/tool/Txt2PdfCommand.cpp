#include "VellixCommands.h"

int RunTxt2Pdf(int, char**) { return 1; }
