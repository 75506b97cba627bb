#pragma once

#include <functional>
#include <map>
#include <string>

namespace sky::test {

// What a child process saw, by name.
using Report = std::map<std::string, std::string>;

// Runs `body` in a forked child process and returns the report it filled in. Faults that must
// not outlive a test (a file-size limit, a dropped privilege, a lock) are put in place there.
// `asPlayer`: the child becomes an ordinary user when the tests run as root, since root ignores
// permission bits. A child that crashes or runs past `limitSeconds` gets "ended" in its report.
Report runInChild(const std::function<void(Report&)>& body, bool asPlayer = false,
                  unsigned limitSeconds = 30);

// The ordinary user such a child runs as (when the tests run as root), so that a test can hand
// it the files it works on.
void giveToPlayer(const std::string& path);

}  // namespace sky::test
