#pragma once

#include <cstdint>

namespace veltrano {

// Indicator fill colours are program state: handlers read them back.
struct Color {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;

    friend constexpr bool operator==(Color, Color) = default;
};

inline constexpr Color kSilver{192, 192, 192};
inline constexpr Color kGreen{0, 128, 0};
inline constexpr Color kLime{0, 255, 0};

} // namespace veltrano
