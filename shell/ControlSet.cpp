/*
 * Turns the design rows of a window into live controls and finds them again by name. The
 * constructor walks the rows once, in order, and enters each new control in three containers: one
 * owns it, one keeps the design order, one maps the name. A control keeps a reference to its row,
 * so the vector passed in must outlive the set.
 */
#include "shell/ControlSet.h"

namespace veltrano {
namespace {

std::unique_ptr<Control> MakeControl(const ControlDesign& design) {
    switch (design.kind) {
    case ControlKind::GroupBox:
        return std::make_unique<GroupBox>(design);
    case ControlKind::Label:
        return std::make_unique<Label>(design);
    case ControlKind::Edit:
        return std::make_unique<Edit>(design);
    case ControlKind::ComboBox:
        return std::make_unique<ComboBox>(design);
    case ControlKind::CheckBox:
        return std::make_unique<CheckBox>(design);
    case ControlKind::Button:
        return std::make_unique<Button>(design);
    case ControlKind::Shape:
        return std::make_unique<Shape>(design);
    case ControlKind::Memo:
        return std::make_unique<Memo>(design);
    case ControlKind::Grid:
        return std::make_unique<Grid>(design);
    case ControlKind::StatusBar:
        return std::make_unique<StatusBar>(design);
    case ControlKind::Timer:
        return std::make_unique<Timer>(design);
    case ControlKind::Panel:
    case ControlKind::Image:
    case ControlKind::ProgressBar:
        return std::make_unique<PlainControl>(design);
    }
    // Reached only by a kind that none of the cases lists, such as a number cast to the enum.
    throw std::logic_error("Unknown control kind");
}

} // namespace

ControlSet::ControlSet(const std::vector<ControlDesign>& design) {
    for (const auto& row : design) {
        if (Find(row.name) != nullptr)
            throw std::logic_error("Control " + std::string(row.name) + " is designed twice");
        // Only earlier rows are registered at this point, so a parent that comes later, does not
        // exist or is the row itself is rejected.
        if (!row.parent.empty() && Find(row.parent) == nullptr)
            throw std::logic_error("Control " + std::string(row.name) + " comes before its parent");
        auto control = MakeControl(row);
        // The raw pointers stay valid while owned_ grows, because moving a unique_ptr leaves the
        // control where it is.
        ordered_.push_back(control.get());
        byName_.emplace(std::string(row.name), control.get());
        owned_.push_back(std::move(control));
    }
}

Control* ControlSet::Find(std::string_view name) const {
    const auto found = byName_.find(name);
    return found == byName_.end() ? nullptr : found->second;
}

} // namespace veltrano
