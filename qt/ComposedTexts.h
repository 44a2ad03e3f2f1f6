#pragma once

#include <span>

namespace veltrano {

inline constexpr const char* kComposedTextContext = "ComposedText";

// The texts the window model composes from its words and values, each as the model writes it
// with %1, %2, ... where it puts a value: what the English translation matches them by. A
// pattern's words are the model's exactly; the translations are in translations/veltrano_en.ts.
std::span<const char* const> ComposedTextPatterns();

} // namespace veltrano
