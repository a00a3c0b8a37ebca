// Fills the edit-profile form with the default player's name and avatar whenever it is shown.
#pragma once

#include "engine/component.hpp"

namespace profiles {

// Sits on the same element as the edit-profile screen's CreateAccount, attached after it.
class EditAccount : public engine::Component {
public:
    void OnShow() override;
};

}  // namespace profiles
