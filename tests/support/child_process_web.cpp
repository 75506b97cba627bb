#include "support/child_process.h"

namespace sky::test {

// Under Node a program cannot fork: the tests that need a child are skipped there
// (tests/web/node_skipped.txt), and one that slips through finds its child ended at once.
void giveToPlayer(const std::string&) {}

Report runInChild(const std::function<void(Report&)>&, bool, unsigned) {
    return {{"ended", "no child processes under Node"}};
}

}  // namespace sky::test
