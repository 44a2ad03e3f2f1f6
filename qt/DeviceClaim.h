#pragma once

#include <QString>

#include <optional>

namespace veltrano {

// Keeps one process from opening the same device twice. QSerialPort's TIOCEXCL does not stop
// root, and its lock file is named after the path the device was opened by, so a device reached
// once through a link and once directly would otherwise count as two.
class DeviceClaim {
public:
    // nullopt when this process already holds the device.
    static std::optional<DeviceClaim> TryClaim(const QString& device);

    DeviceClaim(DeviceClaim&& other) noexcept;
    DeviceClaim& operator=(DeviceClaim&& other) noexcept;
    DeviceClaim(const DeviceClaim&) = delete;
    DeviceClaim& operator=(const DeviceClaim&) = delete;
    ~DeviceClaim();

private:
    explicit DeviceClaim(QString key) : key_(std::move(key)) {}
    void Release();

    QString key_; // empty once moved from
};

} // namespace veltrano
