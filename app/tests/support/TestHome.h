#pragma once

#include <QString>

// Every program test runs in a home of its own: before main() starts, HOME and the XDG
// folders (configuration, data, cache, state) point into a fresh temporary folder that is
// removed at exit, and the shipped characters are installed into its character folder,
// as the run command installs them for a user. The program's own start of parlavox-service
// is turned off (LocalService::SetProgramStartsAllowed). What the developer's home folder holds
// (settings, installed characters, caches) never reaches a test, and a test never
// changes it.
namespace TestHome {

// The temporary home folder of this test process.
QString Path();
// Copies the shipped characters (all but "turnoff", which the program loads by its full
// path) from the data tree beside the test program into the character folder under
// `dataHome` ($XDG_DATA_HOME/speaking-agent/chars/). Returns how many were copied.
int InstallShippedCharacters(const QString& dataHome);

} // namespace TestHome
