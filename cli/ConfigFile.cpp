/*
 * Reads configuration text in one pass and stops at the first fault, so the caller gets either the
 * whole map or a line number with a reason. A line that is neither blank nor a comment is checked
 * for control characters before any message quotes it, then split, and its key is looked up before
 * the value is stored.
 */
#include "cli/ConfigFile.h"

namespace veltrano::cli {

namespace {

std::string_view Trimmed(std::string_view text) {
    // The '\r' lets files with Windows line ends read the same.
    constexpr std::string_view kBlanks = " \t\r";
    const auto first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

bool IsPrintable(std::string_view text) {
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // Control characters (a stray NUL, an escape sequence) have no place in a value; bytes
        // from 0x80 are UTF-8 and welcome in a file name.
        if (byte < 0x20 && c != '\t')
            return false;
        if (byte == 0x7F)
            return false;
    }
    return true;
}

} // namespace

std::variant<ConfigValues, ConfigFault> ParseConfigFile(std::string_view text,
                                                        const std::set<std::string>& keys) {
    ConfigValues values;
    int number = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        // A last line without '\n' gives npos, which min cuts to the text's size.
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::string_view line = Trimmed(text.substr(start, end - start));
        start = end + 1;
        // Counted before blank lines and comments are skipped, so it matches an editor's
        // numbering.
        ++number;
        if (line.empty() || line.front() == '#')
            continue;
        if (!IsPrintable(line))
            return ConfigFault{number, "the line holds a control character"};
        // Only the first '=' divides: "key = a=b" has the value "a=b".
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos)
            return ConfigFault{number, "a line is 'key = value', not '" + std::string(line) + "'"};
        const std::string key(Trimmed(line.substr(0, equals)));
        const std::string value(Trimmed(line.substr(equals + 1)));
        if (key.empty())
            return ConfigFault{number, "the line has no key before '='"};
        if (keys.count(key) == 0)
            return ConfigFault{number, "'" + key + "' is not a key of this file"};
        if (value.empty())
            return ConfigFault{number, "'" + key + "' has no value"};
        // emplace keeps the existing entry and returns false for a repeated key.
        if (!values.emplace(key, value).second)
            return ConfigFault{number, "'" + key + "' is given twice"};
    }
    return values;
}

} // namespace veltrano::cli
