/*
 * Runs a test part in a forked child and turns what the child sends back into a ChildRun. The
 * child writes a one-letter tag to a pipe: P for a pause, S when it could not drop privileges, R
 * followed by the failed checks. The parent answers each P by running between and sending one byte
 * back, and after any other tag reads on to the end of the pipe. Both public functions share this
 * path and differ in whether root gives up its privileges first.
 */
#include "tests/engine/prefs/as_nobody.h"

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

namespace islet::testing {
namespace {

bool ReadAll(int fd, std::string& out) {
    char buffer[4096];
    for (;;) {
        ssize_t got = read(fd, buffer, sizeof buffer);
        if (got == 0) return true;
        if (got < 0) return false;
        out.append(buffer, static_cast<std::size_t>(got));
    }
}

void WriteAll(int fd, const std::string& text) {
    for (std::size_t put = 0; put < text.size();) {
        ssize_t wrote = write(fd, text.data() + put, text.size() - put);
        if (wrote <= 0) return;
        put += static_cast<std::size_t>(wrote);
    }
}

using Part = std::function<std::string(const std::function<void()>& pause)>;

void NobodysIds(uid_t& uid, gid_t& gid) {
    uid = 65534;
    gid = 65534;
    if (const passwd* nobody = getpwnam("nobody")) {
        uid = nobody->pw_uid;
        gid = nobody->pw_gid;
    }
}

ChildRun Run(const Part& part, const std::function<void(int)>& between, bool asNobody) {
    ChildRun run;
    uid_t uid;
    gid_t gid;
    NobodysIds(uid, gid);
    bool root = asNobody && geteuid() == 0;
    // Reports go up one pipe; the pauses' "go on" comes down the other, one byte each.
    int reports[2];
    int goOn[2];
    if (pipe2(reports, O_CLOEXEC) != 0 || pipe2(goOn, O_CLOEXEC) != 0) {
        run.why = "no pipes";
        return run;
    }
    pid_t child = fork();
    if (child < 0) {
        run.why = "cannot fork";
        return run;
    }
    if (child == 0) {
        close(reports[0]);
        close(goOn[1]);
        // The order matters: once setuid has given up root, the process may no longer change its
        // groups.
        if (root && (setgroups(0, nullptr) != 0 || setgid(gid) != 0 || setuid(uid) != 0)) {
            WriteAll(reports[1], "S cannot become nobody: " + std::string(std::strerror(errno)));
            _exit(0);
        }
        auto pause = [&] {
            WriteAll(reports[1], "P");
            char byte = 0;
            if (read(goOn[0], &byte, 1) != 1) _exit(3);
        };
        std::string failures = part(pause);
        WriteAll(reports[1], "R" + failures);
        // Leaves by _exit so that the exit handlers and buffered output copied from the parent do
        // not run twice.
        _exit(0);
    }
    // While the parent held this write end open, its reads would never see the end of the pipe,
    // even after the child had died.
    close(reports[1]);
    close(goOn[0]);
    std::string report;
    int pauses = 0;
    // Reads one byte at a time until the child's last word: a pause, or the start of its report.
    for (;;) {
        char kind = 0;
        if (read(reports[0], &kind, 1) != 1) break;
        if (kind == 'P') {
            if (between) between(pauses);
            ++pauses;
            char byte = 1;
            if (write(goOn[1], &byte, 1) != 1) break;
            continue;
        }
        report = std::string(1, kind);
        ReadAll(reports[0], report);
        break;
    }
    close(reports[0]);
    // Closed before waitpid: a child still waiting in pause then reads end of file and leaves with
    // 3, instead of both waiting for each other.
    close(goOn[1]);
    int status = 0;
    waitpid(child, &status, 0);
    if (report.rfind("S", 0) == 0) {
        run.why = report.substr(2);
        return run;
    }
    run.ran = true;
    if (report.rfind("R", 0) == 0) {
        run.failures = report.substr(1);
    } else {
        run.failures = "the child ended without a report (status " + std::to_string(status) + ")";
    }
    // A bad ending counts as a failure even when a full report arrived, for example after a crash
    // between the report and the exit.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        run.failures += "the child ended with status " + std::to_string(status) + "\n";
    return run;
}

}  // namespace

ChildRun RunAsNobody(const std::string& folder, const Part& part, const std::function<void(int)>& between) {
    if (geteuid() == 0) {
        uid_t uid;
        gid_t gid;
        NobodysIds(uid, gid);
        // Done before the fork, while still root. It changes the owner of the folder itself, not
        // of files already in it.
        if (chown(folder.c_str(), uid, gid) != 0) {
            ChildRun run;
            run.why = "cannot hand " + folder + " to nobody: " + std::strerror(errno);
            return run;
        }
    }
    return Run(part, between, true);
}

ChildRun RunInChild(const Part& part, const std::function<void(int)>& between) {
    return Run(part, between, false);
}

}  // namespace islet::testing
