#include "support/CommaLocale.h"

#include <clocale>

namespace veltrano::testing {

namespace {

class CommaPunctuation : public std::numpunct<char> {
protected:
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
};

// Names of comma locales as glibc and the Windows C runtimes spell them.
constexpr const char* kCommaLocaleNames[] = {
    "de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8", "German_Germany.1252", "de-DE",
};

} // namespace

CommaLocale::CommaLocale()
    : previousGlobal_(
          std::locale::global(std::locale(std::locale::classic(), new CommaPunctuation))) {
    const char* numeric = std::setlocale(LC_NUMERIC, nullptr);
    previousNumeric_ = numeric != nullptr ? numeric : "C";
    for (const char* name : kCommaLocaleNames) {
        if (std::setlocale(LC_NUMERIC, name) != nullptr &&
            std::localeconv()->decimal_point[0] == ',') {
            cRuntimeUsesComma_ = true;
            return;
        }
    }
    std::setlocale(LC_NUMERIC, previousNumeric_.c_str());
}

CommaLocale::~CommaLocale() {
    // Restoring a named global locale also sets the C locale, so the numeric part comes last.
    std::locale::global(previousGlobal_);
    std::setlocale(LC_NUMERIC, previousNumeric_.c_str());
}

} // namespace veltrano::testing
