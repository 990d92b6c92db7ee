#include "platform/process/single_instance.h"

#include "platform/process/display_server.h"
#include "platform/process/stderr_line.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Only a directory of ours that nobody else can enter may hold the marker;
// otherwise another user could hold it for us or swap it for a link.
bool isPrivateDirectory(const std::string& path)
{
    struct stat info
    {};
    return lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == getuid() &&
           (info.st_mode & 0777) == 0700;
}

// A runtime directory that does not exist yet is made here, as the toolkit would
// make it later: every start then decides on the same directory. A start without
// the variable (from cron, over ssh) takes the one the system gives the user. The
// variable may name it through a link: its real path is the directory, so that
// every spelling finds the one marker.
std::string markerDirectory()
{
    const char* variable = std::getenv("XDG_RUNTIME_DIR");
    if (variable && !*variable)
        variable = nullptr;
    const std::string runtime = variable ? variable : "/run/user/" + std::to_string(getuid());
    if (runtime.starts_with('/')) {
        if (variable)
            mkdir(runtime.c_str(), 0700);
        char real[PATH_MAX];
        if (realpath(runtime.c_str(), real) && isPrivateDirectory(real))
            return real;
    }
    const std::string fallback = "/tmp/zinpod-" + std::to_string(getuid());
    mkdir(fallback.c_str(), 0700);
    return isPrivateDirectory(fallback) ? fallback : std::string();
}

// One name per identity, and one identity per name.
std::string markerName()
{
    std::string name = "zinpodmutex-";
    for (const unsigned char c : displayServerIdentity()) {
        if (std::isalnum(c) || c == '-' || c == '.') {
            name += static_cast<char>(c);
        } else {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "_%02X", c);
            name += escaped;
        }
    }
    return name;
}

} // namespace

bool acquireSingleInstance()
{
    const std::string directory = markerDirectory();
    if (directory.empty())
        return true;
    const std::string path = directory + "/" + markerName();
    // A lock needs only read access, so a marker made read-only still guards. Only a
    // regular file is a marker: a FIFO would block the open, a link lead elsewhere.
    const int fd =
        open(path.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
    struct stat info
    {};
    if (fd < 0 || fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        const int reason = fd < 0 ? errno : 0;
        if (fd >= 0)
            close(fd);
        sayOnStderr("the single-instance marker " + path + " cannot be used (" +
                    (reason ? std::strerror(reason) : "not a regular file") +
                    "); running without it.");
        return true;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) == 0)
        return true; // the descriptor stays open until the process ends
    const bool heldElsewhere = errno == EWOULDBLOCK;
    close(fd);
    return !heldElsewhere;
}
