#pragma once

#include "shell/Unit1.h"

namespace veltrano {

// What every feature of the window is made from: the window it binds itself to when it is
// made (its handlers to its controls, its decoders to the dispatcher), and references to the
// controls it works with. A feature lives as long as its window and is never copied.
class Feature {
public:
    Feature(const Feature&) = delete;
    Feature& operator=(const Feature&) = delete;

protected:
    explicit Feature(TForm1& form) : form_(form) {}
    ~Feature() = default;

    TForm1& form_;
};

} // namespace veltrano

// A feature's reference to a control of the window's design, found by the design's name when
// the feature is made.
#define VELTRANO_CONTROL(Kind, Name) Kind& Name = form_.Get<Kind>(#Name)
