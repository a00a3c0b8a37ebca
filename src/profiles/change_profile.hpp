// The profile chooser: the other profiles as tiles in a paged grid, a name filter, and the choice.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/component.hpp"
#include "engine/input_field.hpp"
#include "profiles/player_data.hpp"

namespace profiles {

class ScrollRect_paging;

class ChangeProfile : public engine::Component {
public:
    // Profiles by id, in the order they are offered.
    using ProfileList = std::vector<std::pair<int32_t, PlayerData*>>;

    // The one chooser, registered when it is created and cleared with it.
    static ChangeProfile* profileController;

    // Set when the screen is built.
    engine::Element* scrollView = nullptr;  // carries the ScrollRect_paging; its width is the grid's
    engine::Element* panel_row1 = nullptr;  // a HorizontalLayout; its spacing is the grid's
    engine::Element* panel_row2 = nullptr;  // a HorizontalLayout
    // Builds one tile (carrying a UserProperties) under the given row.
    std::function<engine::Element*(engine::Element* row)> prefab_btnProfile;
    int32_t contentEachRow = 4;  // tiles per row on a tablet; at least 2
    engine::InputField* txt_search = nullptr;
    engine::Element* popup_warning = nullptr;
    engine::Element* btn_forceToSelectUser = nullptr;  // confirm controls while there is no default player
    engine::Element* btn_selectUser = nullptr;         // confirm controls while there is one
    engine::Element* canvas_profile = nullptr;         // shown once a new default player is confirmed

    // Id of the selected tile's player; -1 for none.
    int32_t index_selectUser = -1;

    ~ChangeProfile() override;

    void OnCreate() override;
    void OnShow() override;
    void OnResize() override;

    // Tiles per row for the device class and orientation.
    int32_t GetContentEachRowByScreenSize() const;
    // Builds the tiles and pages for these profiles (never the default player).
    void AddProfileInContent(const ProfileList& list);
    // The search field's text-changed handler.
    void SearchingProfileByName();
    // Control handler of the confirm controls.
    void ClickToChangeDefaultUser();
    void SetSelectProfile(int32_t id);
    void SetDeselectProfile();
    // Asks the paged view to move to this page, counted from 0.
    void MovePageAtIndex(int32_t index);
    void RemoveObjectInPanel();
    void Reset();

    // The tiles shown, by player id, in the order they were added.
    const std::vector<std::pair<int32_t, engine::ElementHandle>>& Tiles() const { return list_cloneObject; }
    float TileWidth() const { return cal_sizeWidth; }

private:
    ScrollRect_paging* Paging() const;
    static bool IsTablet();
    static bool IsPortrait();
    // Both rows on a tablet and on a phone held upright; one row otherwise.
    static bool TwoRows();
    void ComputeTileWidth();
    // The row a tile at this position belongs to, in the current layout.
    engine::Element* RowFor(size_t position, int32_t perRow, bool twoRows) const;
    // Marks the selected tile again (after its show step hid the mark).
    void MarkSelectedTile();

    std::vector<std::pair<int32_t, engine::ElementHandle>> list_cloneObject;
    float cal_sizeWidth = 0.0f;
    bool flag_onEnable = false;
    std::optional<ProfileList> list_searchButton;
};

}  // namespace profiles
