#pragma once

#include <locale>
#include <string>

namespace veltrano::testing {

// While it lives, the process runs under locales whose decimal separator is a comma, as on a
// German or French Windows, where the C runtime takes the user's locale; the previous locales
// come back after. The C++ global locale always gets a comma; the C runtime's locale (printf,
// strtod) only where the system has such a locale: Windows always has, Linux only where the
// locales are installed.
class CommaLocale {
public:
    CommaLocale();
    ~CommaLocale();
    CommaLocale(const CommaLocale&) = delete;
    CommaLocale& operator=(const CommaLocale&) = delete;

    // Whether the C runtime's number formatting now writes a comma.
    bool CRuntimeUsesComma() const { return cRuntimeUsesComma_; }

private:
    std::locale previousGlobal_;
    std::string previousNumeric_;
    bool cRuntimeUsesComma_ = false;
};

} // namespace veltrano::testing
