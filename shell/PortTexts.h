#pragma once

#include <string>

namespace veltrano {

// What the port toggle shows; the baud-rate scan sets the same caption when it finds the rate.
inline constexpr const char* kOpenPortCaption = "打开串口";
inline constexpr const char* kClosePortCaption = "关闭串口";

inline constexpr const char* kPortNameLabel = " 串口号:";
inline constexpr const char* kPortOpenedState = "   状态:已开启";
inline constexpr const char* kBaudRateLabel = "  波特率:";
inline constexpr const char* kPortClosedState = "  状态:关闭";

inline constexpr const char* kNoUsablePortMessage = "未发现可用串口或被占用";

// Status panel 0 when a request meets a closed port: nothing was sent.
inline constexpr const char* kPortNotOpenText = "串口未打开";

// Status panel 0 when the port went away by itself (the adapter unplugged):
// "串口已断开（ttyUSB0）".
inline constexpr const char* kPortLostText = "串口已断开";
std::string PortLostText(const std::string& port);

} // namespace veltrano
