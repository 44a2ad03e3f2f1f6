/*
 * Keeps the old XDG_RUNTIME_DIR and, apart from its value, whether it was set at all, so the
 * destructor can either restore or unset it.
 */
#include "support/qt/RuntimeDirOverride.h"

#include <QtGlobal>

namespace veltrano::testing {

namespace {
constexpr const char* kRuntimeDir = "XDG_RUNTIME_DIR";
}

RuntimeDirOverride::RuntimeDirOverride()
    : hadOld_(qEnvironmentVariableIsSet(kRuntimeDir)), old_(qgetenv(kRuntimeDir)) {
    qputenv(kRuntimeDir, dir_.path().toLocal8Bit());
}

RuntimeDirOverride::~RuntimeDirOverride() {
    if (hadOld_)
        qputenv(kRuntimeDir, old_);
    else
        qunsetenv(kRuntimeDir);
}

} // namespace veltrano::testing
