#pragma once

#include <string>
#include <variant>

namespace veltrano::cli {

// The broker password, from the first line of a file that only its owner may read or write,
// as ssh treats a private key: a password that others on the gateway can read is no secret,
// and a service would otherwise go on using it without a word. The password, or the reason
// it cannot be had.
std::variant<std::string, std::string> ReadPasswordFile(const std::string& path);

} // namespace veltrano::cli
