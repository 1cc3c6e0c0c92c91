// -cycle: each document plays in a fresh process (the hack run again on the
// same window), since the application, the resources and the font records
// live as long as the process does.
#pragma once

#include <string>
#include <vector>

namespace hack {

// Runs `program` with `args` plus "-document PICK" for each pick, ending each
// after `seconds`. Returns the exit code: a run that fails (its window gone,
// its document bad) ends the cycle with its code; SIGTERM or SIGINT end the
// run and the cycle with 0. `pick` returns empty (having said why) when there
// is nothing to play.
int RunCycle(const std::string& program, const std::vector<std::string>& args, int seconds,
             std::string (*pick)());

}  // namespace hack
