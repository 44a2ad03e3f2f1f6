#pragma once

#include <locale>
#include <string>

namespace veltrano::testing {

// Why a test that needs the C runtime under a comma locale cannot run.
inline constexpr const char* kNoCommaLocale =
    "the C runtime has no locale with a decimal comma: scripts/install-deps.sh generates "
    "de_DE.UTF-8 (Windows and Wine always have one)";

// While it lives, the process runs under locales whose decimal separator is a comma, as on a
// German or French Windows, where the C runtime takes the user's locale; the previous locales
// come back after. The C++ global locale always gets a comma; the C runtime's locale (printf,
// strtod) only where the system has such a locale: Windows always has, Linux where the locale
// has been generated.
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
