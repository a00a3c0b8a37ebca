// One page button of the paged scroll view: its page, and its tint while that page is current.
#pragma once

#include <cstdint>

#include "engine/component.hpp"
#include "engine/geometry.hpp"
#include "engine/text.hpp"

namespace profiles {

class PageButtonProperties : public engine::Component {
public:
    // Set when the template is built.
    engine::Color color_default;
    engine::Color color_selected;
    engine::Text* label_page = nullptr;  // the page's number; may be left unset
    // Set by the scroll view: the button's page, counted from 0.
    int32_t index_page = 0;

    void OnShow() override;

    void SetSelectPage();
    void SetDeselectPage();
    // Moves the chooser to this page, unless it is the current one.
    void ClickToMovePage();

    // The button counts as selected exactly when its picture carries color_selected.
    bool IsSelected() const;
};

}  // namespace profiles
