// The chooser's grid: rows and pages by device class and orientation, the filter, the choice.
#include "profiles/change_profile.hpp"

#include <algorithm>

#include "engine/linear_layout.hpp"
#include "engine/services.hpp"
#include "culture/invariant_upper_case.hpp"
#include "nrbf/utf8.hpp"
#include "profiles/data_controller.hpp"
#include "profiles/device_class.hpp"
#include "profiles/display_name.hpp"
#include "profiles/scroll_rect_paging.hpp"
#include "profiles/user_properties.hpp"

namespace profiles {

ChangeProfile* ChangeProfile::profileController = nullptr;

namespace {

constexpr std::string_view kDefaultKey = "id";


// The name folded for a case-insensitive search: code points, each in its simple upper case.
// Thai has no case, so Thai names are matched as they are.
std::u32string Fold(std::string_view text) {
    std::u32string out;
    while (!text.empty()) {
        std::size_t length = 0;
        char32_t cp = nrbf::DecodeCodePoint(text, length);
        if (cp < 0x10000) cp = culture::InvariantUpperCase::ToUpper(static_cast<char16_t>(cp));
        out.push_back(cp);
        text.remove_prefix(std::max<std::size_t>(length, 1));
    }
    return out;
}

ChangeProfile::ProfileList WholeStore() {
    ChangeProfile::ProfileList list;
    for (const auto& e : DataController::list_data) list.emplace_back(e.key, e.value.get());
    return list;
}

}  // namespace

ChangeProfile::~ChangeProfile() {
    if (profileController == this) profileController = nullptr;
}

void ChangeProfile::OnCreate() {
    profileController = this;
    list_cloneObject.clear();
}

ScrollRect_paging* ChangeProfile::Paging() const {
    return scrollView ? scrollView->GetComponent<ScrollRect_paging>() : nullptr;
}

bool ChangeProfile::IsTablet() {
    // The navigation controller may not be there yet (a screen shown before its first frame).
    return DeviceClass::registered && DeviceClass::registered->IsTablet();
}

bool ChangeProfile::IsPortrait() { return engine::Display().CurrentOrientation() == engine::Orientation::Portrait; }

bool ChangeProfile::TwoRows() { return IsTablet() || IsPortrait(); }

int32_t ChangeProfile::GetContentEachRowByScreenSize() const {
    int32_t c = IsTablet() ? contentEachRow : IsPortrait() ? contentEachRow - 1 : contentEachRow + 1;
    return std::max(c, 1);
}

void ChangeProfile::ComputeTileWidth() {
    if (!scrollView) return;
    const int32_t c = GetContentEachRowByScreenSize();
    auto* row = panel_row1 ? panel_row1->GetComponent<engine::HorizontalLayout>() : nullptr;
    const float spacing = row ? row->spacing : 0.0f;
    // One spacing per tile, so that a page is exactly one view wide and every page starts where
    // the view does (the rows carry half a spacing of padding at their start).
    cal_sizeWidth = (scrollView->Size().x - spacing * static_cast<float>(c)) / static_cast<float>(c);
}

engine::Element* ChangeProfile::RowFor(size_t position, int32_t perRow, bool twoRows) const {
    const size_t c = static_cast<size_t>(perRow);
    return twoRows && position % (2 * c) >= c ? panel_row2 : panel_row1;
}

void ChangeProfile::OnShow() {
    flag_onEnable = true;
    Reset();
    engine::SetShown(popup_warning, false);
    index_selectUser = -1;
    ComputeTileWidth();
    DataController::SortByName();
    AddProfileInContent(WholeStore());
    const bool hasDefault = engine::Settings().HasKey(kDefaultKey);
    engine::SetShown(btn_forceToSelectUser, !hasDefault);
    engine::SetShown(btn_selectUser, hasDefault);
}

void ChangeProfile::Reset() {
    if (txt_search) txt_search->SetText("");
    RemoveObjectInPanel();
    flag_onEnable = false;
}

void ChangeProfile::AddProfileInContent(const ProfileList& list) {
    ProfileList offered = list;
    if (engine::Settings().HasKey(kDefaultKey)) {
        const int32_t current = DataController::GetDefaultUserID();
        std::erase_if(offered, [current](const auto& p) { return p.first == current; });
    }
    engine::SetShown(panel_row2, true);
    const int32_t c = GetContentEachRowByScreenSize();
    const bool twoRows = TwoRows();
    if (ScrollRect_paging* paging = Paging()) paging->CalculatePage(static_cast<int32_t>(offered.size()), c, twoRows);
    if (!twoRows) engine::SetShown(panel_row2, false);
    if (!prefab_btnProfile) {
        if (!offered.empty()) Log("ChangeProfile: no tile template on " + element()->Name());
        return;
    }
    for (size_t i = 0; i < offered.size(); ++i) {
        const auto& [id, player] = offered[i];
        engine::Element* row = RowFor(i, c, twoRows);
        if (!row) continue;
        engine::Element* tile = prefab_btnProfile(row);
        if (!tile) continue;
        tile->SetWidth(cal_sizeWidth);
        if (auto* props = tile->GetComponent<UserProperties>()) {
            props->id = id;
            if (props->lb_username) ShowName(*props->lb_username, player && player->name ? *player->name : std::string());
            if (props->img_avatar) props->img_avatar->sprite = player ? player->GetSpriteAvatar() : nullptr;
        }
        list_cloneObject.emplace_back(id, tile);
    }
    // The tiles' show steps hide their marks: run them, then mark the selection.
    engine::FlushAttachSteps();
    MarkSelectedTile();
}

void ChangeProfile::MarkSelectedTile() {
    if (index_selectUser == -1) return;
    for (const auto& [id, handle] : list_cloneObject) {
        if (id != index_selectUser || !handle) continue;
        if (auto* props = handle->GetComponent<UserProperties>(); props && props->anim_flow)
            props->anim_flow->SetActive(true);
    }
}

void ChangeProfile::OnResize() {
    // The width first: tiles that come back after a search must fit this orientation's pages.
    ComputeTileWidth();
    if (list_cloneObject.empty()) return;
    for (const auto& [id, handle] : list_cloneObject)
        if (handle) handle->SetWidth(cal_sizeWidth);
    engine::SetShown(panel_row2, true);
    if (IsTablet()) return;
    const bool portrait = IsPortrait();
    if (!portrait) engine::SetShown(panel_row2, false);
    const int32_t c = GetContentEachRowByScreenSize();
    if (ScrollRect_paging* paging = Paging()) {
        paging->ResetPage();
        paging->CalculatePage(static_cast<int32_t>(list_cloneObject.size()), c, portrait);
    }
    for (size_t i = 0; i < list_cloneObject.size(); ++i) {
        engine::Element* tile = list_cloneObject[i].second.Get();
        engine::Element* row = RowFor(i, c, portrait);
        if (!tile || !row) continue;
        tile->SetParent(row);
        tile->SetAsLastSibling();
    }
    // Tiles that moved out of the hidden row were shown again, and their show steps hid the mark.
    engine::FlushAttachSteps();
    MarkSelectedTile();
}

void ChangeProfile::SearchingProfileByName() {
    if (!list_searchButton) list_searchButton.emplace();
    RemoveObjectInPanel();
    if (ScrollRect_paging* paging = Paging()) paging->ResetPage();
    const std::string text = txt_search ? txt_search->text : std::string();
    if (!text.empty()) {
        const std::u32string wanted = Fold(text);
        for (const auto& e : DataController::list_data)
            if (e.value->name && Fold(*e.value->name).find(wanted) != std::u32string::npos)
                list_searchButton->emplace_back(e.key, e.value.get());
        AddProfileInContent(*list_searchButton);
    } else if (!flag_onEnable) {
        AddProfileInContent(WholeStore());
    }
}

void ChangeProfile::ClickToChangeDefaultUser() {
    if (index_selectUser == -1 || list_cloneObject.empty()) {
        engine::SetShown(popup_warning, true);
        return;
    }
    DataController::SetDefaultUser(index_selectUser);
    engine::SetShown(canvas_profile, true);
    element()->Screen()->SetActive(false);
}

void ChangeProfile::SetSelectProfile(int32_t id) {
    if (index_selectUser != -1) {
        for (const auto& [tileId, handle] : list_cloneObject) {
            if (tileId != index_selectUser || !handle) continue;
            if (auto* props = handle->GetComponent<UserProperties>(); props && props->anim_flow)
                props->anim_flow->SetActive(false);
        }
    }
    index_selectUser = id;
}

void ChangeProfile::SetDeselectProfile() { index_selectUser = -1; }

void ChangeProfile::MovePageAtIndex(int32_t index) {
    if (ScrollRect_paging* paging = Paging()) paging->MoveToPage(index + 1);
}

void ChangeProfile::RemoveObjectInPanel() {
    for (engine::Element* row : {panel_row1, panel_row2}) {
        if (!row) continue;
        for (size_t i = 0; i < row->ChildCount(); ++i) row->Child(i)->Destroy();
    }
    list_cloneObject.clear();
    if (list_searchButton) list_searchButton->clear();
}

}  // namespace profiles
