#include "link/ModbusReply.h"

namespace veltrano {

ShortReplyError::ShortReplyError() : std::runtime_error("Reply too short for its decoder") {}

void RequireReplyBytes(std::span<const std::uint8_t> reply, std::size_t highestIndex) {
    if (reply.size() <= highestIndex)
        throw ShortReplyError();
}

HoldingRegisters::HoldingRegisters(std::span<const std::uint8_t> reply, std::size_t count)
    : reply_(reply), count_(count) {
    if (count > 0)
        RequireReplyBytes(reply, kFirstValueByte + 2 * count - 1);
}

// A register outside the view is a decoder's own mistake, not a short reply.
std::size_t HoldingRegisters::HighByteAt(std::size_t k) const {
    if (k >= count_)
        throw std::out_of_range("Register outside the reply's view");
    return kFirstValueByte + 2 * k;
}

} // namespace veltrano
