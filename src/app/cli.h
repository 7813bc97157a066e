#pragma once
// The command line: the game itself and its subcommands (state, economy, simulate, export, import, path).
#include <iosfwd>

// Runs the program as the command line asks and answers its exit status: 0 done, 1 a failure
// (such as a data folder that cannot be written), 2 bad arguments.
int RunCommandLine(int argc, char** argv, std::ostream& out, std::ostream& err);
