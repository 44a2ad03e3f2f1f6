#pragma once

#include "shell/Controls.h"

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace veltrano {

// Every control of the window, created from its design rows and found by name.
class ControlSet {
public:
    explicit ControlSet(const std::vector<ControlDesign>& design);

    Control* Find(std::string_view name) const;

    template <typename T> T& Get(std::string_view name) const {
        auto* typed = dynamic_cast<T*>(Find(name));
        if (typed == nullptr)
            throw std::logic_error("The window has no control " + std::string(name) +
                                   " of the requested kind");
        return *typed;
    }

    // In design order, parents before their children.
    const std::vector<Control*>& All() const { return ordered_; }

private:
    std::vector<std::unique_ptr<Control>> owned_;
    std::vector<Control*> ordered_;
    std::map<std::string, Control*, std::less<>> byName_;
};

} // namespace veltrano
