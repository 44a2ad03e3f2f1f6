#include "qt/DeviceClaim.h"

#include <QFileInfo>
#include <QSet>

#include <utility>

namespace veltrano {

namespace {

// Every port lives on the user-interface thread, so the set needs no lock.
QSet<QString>& ClaimedDevices() {
    static QSet<QString> claimed;
    return claimed;
}

// The same device can be named in several ways ("ttyUSB0", "/dev/ttyUSB0", a link to it).
QString DeviceKey(const QString& device) {
#ifdef Q_OS_WIN
    return device.toUpper();
#else
    const QString path =
        device.startsWith(QLatin1Char('/')) ? device : QStringLiteral("/dev/") + device;
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical.isEmpty() ? path : canonical;
#endif
}

} // namespace

std::optional<DeviceClaim> DeviceClaim::TryClaim(const QString& device) {
    QString key = DeviceKey(device);
    if (ClaimedDevices().contains(key))
        return std::nullopt;
    ClaimedDevices().insert(key);
    return DeviceClaim(std::move(key));
}

DeviceClaim::DeviceClaim(DeviceClaim&& other) noexcept : key_(std::exchange(other.key_, {})) {}

DeviceClaim& DeviceClaim::operator=(DeviceClaim&& other) noexcept {
    if (this != &other) {
        Release();
        key_ = std::exchange(other.key_, {});
    }
    return *this;
}

DeviceClaim::~DeviceClaim() {
    Release();
}

void DeviceClaim::Release() {
    if (!key_.isEmpty())
        ClaimedDevices().remove(std::exchange(key_, {}));
}

} // namespace veltrano
