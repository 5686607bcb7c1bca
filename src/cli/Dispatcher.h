#pragma once

#include <string>
#include <vector>

// Runs one command line (argument 0 is the program's path) and returns the exit status.
int RunMorvexCli(const std::vector<std::string>& arguments);
