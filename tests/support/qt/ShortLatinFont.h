#pragma once

#include <QString>

namespace veltrano::testing {

// The family of a font that has no Chinese glyphs and lines much shorter than those of the
// font the system falls back to for Chinese: a copy of the system's DejaVu Sans whose line is
// cut to the height of its digits, 0.73 em (a fallback for Chinese such as WenQuanYi Micro Hei
// takes 1.17 em, and its glyphs' ink 0.88 em), registered with the application as "Short
// Latin". Empty where the system has no DejaVu Sans.
QString ShortLatinFontFamily();

} // namespace veltrano::testing
