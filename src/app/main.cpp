/*
 * Passes the arguments and standard streams to RunCommandLine and returns its status.
 */
#include <iostream>

#include "app/cli.h"

int main(int argc, char** argv) { return RunCommandLine(argc, argv, std::cout, std::cerr); }
