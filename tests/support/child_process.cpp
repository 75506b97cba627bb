/*
 * Runs a test body in a forked child and brings its report back through a pipe as key=value lines.
 * The parent reads to end of file, reaps the child, then parses the text and adds "ended" when the
 * exit was not clean. Under root, the child can become the same user that test files are handed
 * to.
 */
#include "support/child_process.h"

#include <pwd.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <sstream>

namespace sky::test {

namespace {

uid_t playerId() {
    const passwd* nobody = getpwnam("nobody");
    return nobody ? nobody->pw_uid : 65534;
}

gid_t playerGroup() {
    const passwd* nobody = getpwnam("nobody");
    return nobody ? nobody->pw_gid : 65534;
}

void writeAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        done += std::size_t(n);
    }
}

}  // namespace

void giveToPlayer(const std::string& path) {
    if (geteuid() == 0 && chown(path.c_str(), playerId(), playerGroup()) != 0)
        perror(("chown " + path).c_str());
}

Report runInChild(const std::function<void(Report&)>& body, bool asPlayer, unsigned limitSeconds) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return {{"ended", "no pipe"}};
    pid_t child = fork();
    if (child < 0) return {{"ended", "no fork"}};
    if (child == 0) {
        close(pipeFds[0]);
        alarm(limitSeconds);
        Report report;
        // The group must change first: once setuid has given up root, setgid would be refused.
        if (asPlayer && geteuid() == 0 && (setgid(playerGroup()) != 0 || setuid(playerId()) != 0)) {
            report["ended"] = "cannot become an ordinary user";
        } else {
            // A change of user id clears the dumpable flag, which leaves the process's own /proc
            // entries owned by root.
            prctl(PR_SET_DUMPABLE, 1);
            body(report);
        }
        std::ostringstream out;
        for (const auto& [key, value] : report)
            out << key << '=' << value << '\n';
        writeAll(pipeFds[1], out.str());
        // No destructors and no exit handlers: they belong to the parent.
        _exit(0);
    }
    // While the parent holds this write end open, read never reports end of file and the loop
    // below would hang.
    close(pipeFds[1]);
    std::string text;
    char buffer[4096];
    ssize_t n;
    while ((n = read(pipeFds[0], buffer, sizeof buffer)) != 0) {
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) break;
        text.append(buffer, std::size_t(n));
    }
    close(pipeFds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    Report report;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        // Splits at the first '=', so "a=b=c" gives key "a" and value "b=c".
        const std::size_t eq = line.find('=');
        if (eq != std::string::npos) report[line.substr(0, eq)] = line.substr(eq + 1);
    }
    // A child stopped by its alarm reports "by signal 14" on Linux; entries already parsed are
    // kept.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        report["ended"] = WIFSIGNALED(status)
                              ? "by signal " + std::to_string(WTERMSIG(status))
                              : "with status " + std::to_string(WEXITSTATUS(status));
    return report;
}

}  // namespace sky::test
