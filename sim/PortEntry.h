#pragma once

#include <filesystem>
#include <string>

namespace sensorsim {

// Where virtual serial ports are published for the tool's port list:
// <runtime dir>/veltrano/ports. The runtime dir is $XDG_RUNTIME_DIR or, when that is unset,
// the same fallback Qt's runtime location takes: <temp dir>/runtime-<user>, mode 0700.
std::filesystem::path DefaultPortDirectory();

// Creates the directory and its missing parents, private to the user.
void EnsurePrivateDirectory(const std::filesystem::path& dir);

// One published port: a symlink <dir>/<name> -> device, removed again when the entry is
// destroyed, unless another simulator has taken the name over in the meantime.
class PortEntry {
public:
    // Throws std::filesystem::filesystem_error. An existing entry of that name is replaced.
    PortEntry(const std::filesystem::path& dir, const std::string& name,
              const std::filesystem::path& device);
    PortEntry(const PortEntry&) = delete;
    PortEntry& operator=(const PortEntry&) = delete;
    ~PortEntry();

    const std::filesystem::path& Path() const { return path_; }
    bool Replaced() const { return replaced_; }

private:
    std::filesystem::path path_;
    std::filesystem::path device_;
    bool replaced_ = false;
};

} // namespace sensorsim
