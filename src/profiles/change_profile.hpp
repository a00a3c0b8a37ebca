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
#include "engine/text.hpp"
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
    // Shown while a search matches nobody; may be left unset. Its label takes text_noMatch of
    // the search text.
    engine::Element* group_noMatch = nullptr;
    engine::Text* label_noMatch = nullptr;
    std::function<std::string(const std::string& search)> text_noMatch;

    // Id of the selected tile's player; -1 for none.
    int32_t index_selectUser = -1;

    ~ChangeProfile() override;

    void OnCreate() override;
    void OnShow() override;
    // The tiles and the folded names go with the screen: a hidden chooser holds none.
    void OnHide() override;
    void OnResize() override;

    // Tiles per row for the device class and orientation.
    int32_t GetContentEachRowByScreenSize() const;
    // Builds the tiles and pages for these profiles (never the default player).
    void AddProfileInContent(const ProfileList& list);
    // The search field's text-changed handler.
    void SearchingProfileByName();
    // Empties the search field, which offers every profile again.
    void ClearSearch();
    // Control handler of the confirm controls.
    void ClickToChangeDefaultUser();
    void SetSelectProfile(int32_t id);
    void SetDeselectProfile();
    // Asks the paged view to move to this page, counted from 0.
    void MovePageAtIndex(int32_t index);
    void RemoveObjectInPanel();
    void Reset();

    // The tiles built, by player id, in the order they are offered. Only the pages next to the
    // current one have tiles; they are bound to other profiles as the pages turn.
    const std::vector<std::pair<int32_t, engine::ElementHandle>>& Tiles() const { return list_cloneObject; }
    // Every profile offered, in order, whether or not its page has tiles.
    const ProfileList& Offered() const { return offered_; }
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
    // Gives the pages around the current one their tiles, reusing the tiles there are.
    void BindPages();
    // One row's tiles for the offered positions given, built or destroyed to their number.
    void BindRow(engine::Element* row, float padding, const std::vector<size_t>& positions);
    // The search's folded names of the whole store, made when the chooser is shown.
    void FoldStore();
    void ShowNoMatch(const std::string& search);

    std::vector<std::pair<int32_t, engine::ElementHandle>> list_cloneObject;
    float cal_sizeWidth = 0.0f;
    bool flag_onEnable = false;
    std::optional<ProfileList> list_searchButton;
    ProfileList offered_;
    ProfileList store_;
    std::vector<std::u32string> folded_;
    float basePadding_[2] = {0.0f, 0.0f};
};

}  // namespace profiles
