#include "platform/single_instance.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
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

std::string markerDirectory()
{
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime) {
        if (isPrivateDirectory(runtime))
            return runtime;
    }
    const std::string fallback = "/tmp/zinpod-" + std::to_string(getuid());
    mkdir(fallback.c_str(), 0700);
    return isPrivateDirectory(fallback) ? fallback : std::string();
}

std::string sessionName()
{
    for (const char* variable : {"XDG_SESSION_ID", "WAYLAND_DISPLAY", "DISPLAY"}) {
        if (const char* value = std::getenv(variable); value && *value) {
            std::string name = value;
            for (char& c : name) {
                if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '.')
                    c = '_';
            }
            return std::string(variable) + "-" + name;
        }
    }
    return "nosession";
}

} // namespace

bool acquireSingleInstance()
{
    const std::string directory = markerDirectory();
    if (directory.empty())
        return true;
    const std::string path = directory + "/zinpodmutex-" + sessionName();
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return true;
    if (flock(fd, LOCK_EX | LOCK_NB) == 0)
        return true; // the descriptor stays open until the process ends
    const bool heldElsewhere = errno == EWOULDBLOCK;
    close(fd);
    return !heldElsewhere;
}
