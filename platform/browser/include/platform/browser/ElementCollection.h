#pragma once

#include "platform/browser/HtmlElement.h"

#include <vector>

namespace platform::browser {

// The elements found by a name, an id or a tag, in document order.
class ElementCollection {
public:
    ElementCollection() = default;
    explicit ElementCollection(std::vector<HtmlElement> items) : items_(std::move(items)) {}

    int length() const { return static_cast<int>(items_.size()); }
    // The element with this item number from 0; a null handle when there is none.
    HtmlElement item(int index) const {
        return index >= 0 && index < length() ? items_[static_cast<size_t>(index)] : HtmlElement();
    }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

private:
    std::vector<HtmlElement> items_;
};

} // namespace platform::browser
