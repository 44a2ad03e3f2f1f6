/*
 * Publishes a device as a symlink in a given directory and withdraws it later. The default
 * directory is derived from the environment and the user name. The constructor creates the
 * directory, builds the link under a staging name and renames it into place; the destructor
 * deletes the link only while it still points to its own device.
 */
#include "sim/PortEntry.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>

namespace sensorsim {

namespace fs = std::filesystem;

namespace {

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::string UserName() {
    if (const passwd* entry = getpwuid(geteuid()); entry && entry->pw_name && *entry->pw_name)
        return entry->pw_name;
    if (std::string user = Env("USER"); !user.empty())
        return user;
    return std::to_string(geteuid());
}

fs::path RuntimeDirectory() {
    if (std::string xdg = Env("XDG_RUNTIME_DIR"); !xdg.empty())
        return xdg;
    std::string temp = Env("TMPDIR");
    if (temp.empty())
        temp = "/tmp";
    return fs::path(temp) / ("runtime-" + UserName());
}

} // namespace

fs::path DefaultPortDirectory() {
    return RuntimeDirectory() / "veltrano" / "ports";
}

// Each prefix is created from the front, for a/b/c first a, then a/b, then a/b/c; one that already
// exists is accepted.
void EnsurePrivateDirectory(const fs::path& dir) {
    fs::path current;
    for (const fs::path& part : dir) {
        current /= part;
        if (::mkdir(current.c_str(), 0700) != 0 && errno != EEXIST)
            throw fs::filesystem_error("cannot create directory", current,
                                       std::error_code(errno, std::generic_category()));
    }
    // mkdir reports EEXIST for a plain file too, so the finished path is checked here.
    if (!fs::is_directory(dir))
        throw fs::filesystem_error("not a directory", dir,
                                   std::make_error_code(std::errc::not_a_directory));
}

PortEntry::PortEntry(const fs::path& dir, const std::string& name, const fs::path& device)
    : path_(dir / name), device_(device) {
    EnsurePrivateDirectory(dir);
    std::error_code ignored;
    // symlink_status does not follow the link, so a dangling one left behind counts as an entry
    // too.
    replaced_ = fs::exists(fs::symlink_status(path_, ignored));
    // Publish under a temporary name first so that the entry appears complete or not at all.
    const fs::path staging = dir / ("." + name + "." + std::to_string(::getpid()));
    fs::remove(staging, ignored);
    fs::create_symlink(device_, staging);
    fs::rename(staging, path_);
}

PortEntry::~PortEntry() {
    std::error_code error;
    if (fs::read_symlink(path_, error) == device_ && !error)
        fs::remove(path_, error);
}

} // namespace sensorsim
