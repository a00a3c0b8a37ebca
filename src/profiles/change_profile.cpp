// The chooser's grid: rows and pages by device class and orientation, the filter, the choice.
#include "profiles/change_profile.hpp"

#include <algorithm>

#include "engine/linear_layout.hpp"
#include "engine/services.hpp"
#include "culture/invariant_upper_case.hpp"
#include "nrbf/utf8.hpp"
#include "profiles/data_controller.hpp"
#include "profiles/display_name.hpp"
#include "profiles/scroll_rect_paging.hpp"
#include "profiles/user_properties.hpp"
#include "shell/effects/navigation_facts.hpp"

namespace profiles {

// Keeps tiles just for the current page of profiles and its neighbours, and binds them to other
// profiles as the pages turn. OnShow takes a sorted copy of the store with folded names.
// AddProfileInContent makes offered_ from that copy or from a search's matches, has the paged view
// count its pages, then calls BindPages, which fills the two rows through BindRow. Page turns and
// resizes come back to BindPages. The selection is kept as an id, not a tile, so it outlives the
// tile that showed it.
ChangeProfile* ChangeProfile::profileController = nullptr;

namespace {

constexpr std::string_view kDefaultKey = "id";


// The name folded for a case-insensitive search: code points, each in its simple upper case.
// Thai has no case, so Thai names are matched as they are.
std::u32string Fold(std::string_view text) {
    std::u32string out;
    // A code point takes at least one byte, so the byte count is room enough.
    out.reserve(text.size());
    while (!text.empty()) {
        std::size_t length = 0;
        char32_t cp = nrbf::DecodeCodePoint(text, length);
        // ToUpper takes one 16-bit unit, so code points from 0x10000 up are kept unchanged.
        if (cp < 0x10000) cp = culture::InvariantUpperCase::ToUpper(static_cast<char16_t>(cp));
        out.push_back(cp);
        // Steps at least one byte even if the decoder reports a length of 0, or the loop would not
        // end.
        text.remove_prefix(std::max<std::size_t>(length, 1));
    }
    return out;
}

ChangeProfile::ProfileList WholeStore() {
    ChangeProfile::ProfileList list;
    // The pointers are borrowed: list_data keeps the players, so this list must not outlive its
    // entries.
    for (const auto& e : DataController::list_data) list.emplace_back(e.key, e.value.get());
    return list;
}

}  // namespace

ChangeProfile::~ChangeProfile() {
    // A chooser created later may have registered itself already; its registration is left alone.
    if (profileController == this) profileController = nullptr;
}

void ChangeProfile::OnCreate() {
    profileController = this;
    list_cloneObject.clear();
    // The rows' own padding, before the pages without tiles are added to it.
    for (int r = 0; r < 2; ++r) {
        engine::Element* row = r == 0 ? panel_row1 : panel_row2;
        if (auto* layout = row ? row->GetComponent<engine::HorizontalLayout>() : nullptr)
            basePadding_[r] = layout->paddingLeft;
    }
    if (ScrollRect_paging* paging = Paging()) paging->onPageChanged = [this] { BindPages(); };
}

ScrollRect_paging* ChangeProfile::Paging() const {
    return scrollView ? scrollView->GetComponent<ScrollRect_paging>() : nullptr;
}

bool ChangeProfile::IsTablet() {
    // The navigation controller may not be there yet (a screen shown before its first frame).
    const shell::NavigationFacts* facts = shell::NavigationFacts::Current();
    // Without navigation facts the device counts as a phone.
    return facts && facts->IsTablet();
}

bool ChangeProfile::IsPortrait() { return engine::Display().CurrentOrientation() == engine::Orientation::Portrait; }

bool ChangeProfile::TwoRows() { return IsTablet() || IsPortrait(); }

// With contentEachRow at 4, a tablet gets 4 per row, an upright phone 3 and a phone on its side 5.
// With two rows in the first two cases, a page holds 8, 6 or 5 tiles. The floor of 1 keeps the
// divisions by this count valid.
int32_t ChangeProfile::GetContentEachRowByScreenSize() const {
    int32_t c = IsTablet() ? contentEachRow : IsPortrait() ? contentEachRow - 1 : contentEachRow + 1;
    return std::max(c, 1);
}

// For a view 1000 wide, a spacing of 20 and 4 tiles, each tile is (1000 - 80) / 4 = 230 wide, and
// 4 * (230 + 20) gives 1000 again.
void ChangeProfile::ComputeTileWidth() {
    if (!scrollView) return;
    const int32_t c = GetContentEachRowByScreenSize();
    auto* row = panel_row1 ? panel_row1->GetComponent<engine::HorizontalLayout>() : nullptr;
    const float spacing = row ? row->spacing : 0.0f;
    // One spacing per tile, so that a page is exactly one view wide and every page starts where
    // the view does (the rows carry half a spacing of padding at their start).
    cal_sizeWidth = (scrollView->Size().x - spacing * static_cast<float>(c)) / static_cast<float>(c);
}

// Each run of 2 * perRow positions is one page, its first half in the upper row. With 4 per row,
// position 13 gives 13 % 8 = 5, so it belongs to panel_row2.
engine::Element* ChangeProfile::RowFor(size_t position, int32_t perRow, bool twoRows) const {
    const size_t c = static_cast<size_t>(perRow);
    return twoRows && position % (2 * c) >= c ? panel_row2 : panel_row1;
}

void ChangeProfile::OnShow() {
    // Raised while Reset empties the search field, so that the text handler does not fill the grid
    // from the old store_; Reset lowers it again.
    flag_onEnable = true;
    Reset();
    engine::SetShown(popup_warning, false);
    ShowNoMatch("");
    index_selectUser = -1;
    ComputeTileWidth();
    // The sort must come before FoldStore, which copies the store in the order it finds, and the
    // width before the tiles that BindRow sizes with it.
    DataController::SortByName();
    FoldStore();
    AddProfileInContent(store_);
    const bool hasDefault = engine::Settings().HasKey(kDefaultKey);
    engine::SetShown(btn_forceToSelectUser, !hasDefault);
    engine::SetShown(btn_selectUser, hasDefault);
}

void ChangeProfile::OnHide() {
    RemoveObjectInPanel();
    store_ = {};
    folded_ = {};
}

void ChangeProfile::FoldStore() {
    store_ = WholeStore();
    folded_.clear();
    folded_.reserve(store_.size());
    // folded_[i] belongs to store_[i]. A missing player or name still adds an empty entry to keep
    // the two in step, and that entry matches no search.
    for (const auto& [id, player] : store_) folded_.push_back(player && player->name ? Fold(*player->name) : std::u32string());
}

void ChangeProfile::Reset() {
    if (txt_search) txt_search->SetText("");
    RemoveObjectInPanel();
    flag_onEnable = false;
}

void ChangeProfile::AddProfileInContent(const ProfileList& list) {
    // A copy, so that taking out the default player below leaves store_ whole for the next search.
    offered_ = list;
    if (engine::Settings().HasKey(kDefaultKey)) {
        const int32_t current = DataController::GetDefaultUserID();
        std::erase_if(offered_, [current](const auto& p) { return p.first == current; });
    }
    engine::SetShown(panel_row2, true);
    const int32_t c = GetContentEachRowByScreenSize();
    const bool twoRows = TwoRows();
    // Pages are counted before BindPages runs, since it reads the paged view's current page.
    if (ScrollRect_paging* paging = Paging()) paging->CalculatePage(static_cast<int32_t>(offered_.size()), c, twoRows);
    if (!twoRows) engine::SetShown(panel_row2, false);
    if (!prefab_btnProfile) {
        if (!offered_.empty()) Log("ChangeProfile: no tile template on " + element()->Name());
        return;
    }
    BindPages();
}

void ChangeProfile::BindPages() {
    if (!prefab_btnProfile) return;
    const size_t c = static_cast<size_t>(GetContentEachRowByScreenSize());
    const bool twoRows = TwoRows();
    const size_t perPage = c * (twoRows ? 2 : 1);
    ScrollRect_paging* paging = Paging();
    // Rounds up: 20 profiles at 8 per page make (20 + 7) / 8 = 3 pages. An empty list makes 0, so
    // the loop below does not run and BindRow empties both rows.
    const int32_t pages = offered_.empty() ? 0 : static_cast<int32_t>((offered_.size() + perPage - 1) / perPage);
    const int32_t current = paging ? std::clamp(paging->currentPage, 1, std::max(pages, 1)) : 1;
    // The current page and one each side: what a drag or an eased move can bring into view.
    const int32_t first = std::max(current - 1, 1);
    const int32_t last = std::min(current + 1, pages);
    std::vector<size_t> rows[2];
    for (int32_t page = first; page <= last; ++page) {
        const size_t start = static_cast<size_t>(page - 1) * perPage;
        // With 4 per row and two rows, page 2 starts at position 8: 8 to 11 go to the first row
        // and 12 to 15 to the second. The last page stops where offered_ ends.
        for (size_t k = 0; k < perPage && start + k < offered_.size(); ++k) rows[k < c ? 0 : 1].push_back(start + k);
    }
    // The pages before the first with tiles are left as padding: a page is one view wide.
    const float skipped = scrollView ? static_cast<float>(first - 1) * scrollView->Size().x : 0.0f;
    BindRow(panel_row1, basePadding_[0] + skipped, rows[0]);
    BindRow(panel_row2, basePadding_[1] + skipped, rows[1]);

    list_cloneObject.clear();
    std::vector<std::pair<size_t, engine::Element*>> tiles;
    for (int r = 0; r < 2; ++r) {
        engine::Element* row = r == 0 ? panel_row1 : panel_row2;
        if (!row) continue;
        size_t k = 0;
        // Destroyed children may still be in the row; counting them would pair positions with the
        // wrong tiles.
        for (size_t i = 0; i < row->ChildCount(); ++i)
            if (!row->Child(i)->IsDestroyed() && k < rows[r].size()) tiles.emplace_back(rows[r][k++], row->Child(i));
    }
    // The rows were read one after the other, giving 0-3, 8-11 and then 4-7, while Tiles()
    // promises the offered order.
    std::sort(tiles.begin(), tiles.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [position, tile] : tiles) list_cloneObject.emplace_back(offered_[position].first, tile);
    // New tiles' show steps hide their marks: run them, then mark the selection.
    engine::FlushAttachSteps();
    for (const auto& [id, handle] : list_cloneObject)
        if (auto* props = handle ? handle->GetComponent<UserProperties>() : nullptr; props && props->anim_flow)
            props->anim_flow->SetActive(id != -1 && id == index_selectUser);
}

// The k-th live tile takes the k-th position, so tiles are first destroyed or built to match the
// number of positions. Padding is compared before it is written, which spares a layout pass when
// the first bound page stays the same.
void ChangeProfile::BindRow(engine::Element* row, float padding, const std::vector<size_t>& positions) {
    if (!row) return;
    if (auto* layout = row->GetComponent<engine::HorizontalLayout>(); layout && layout->paddingLeft != padding) {
        layout->paddingLeft = padding;
        row->InvalidateLayout();
    }
    std::vector<engine::Element*> live;
    for (size_t i = 0; i < row->ChildCount(); ++i)
        if (!row->Child(i)->IsDestroyed()) live.push_back(row->Child(i));
    while (live.size() > positions.size()) {
        live.back()->Destroy();
        live.pop_back();
    }
    while (live.size() < positions.size()) {
        engine::Element* tile = prefab_btnProfile(row);
        // If the template builds nothing, the row is left before any of its tiles are bound in
        // this pass.
        if (!tile) return;
        live.push_back(tile);
    }
    for (size_t k = 0; k < positions.size(); ++k) {
        engine::Element* tile = live[k];
        const auto& [id, player] = offered_[positions[k]];
        if (tile->Size().x != cal_sizeWidth) tile->SetWidth(cal_sizeWidth);
        auto* props = tile->GetComponent<UserProperties>();
        // A tile that shows this player already keeps its text and picture as they are.
        if (!props || props->id == id) continue;
        props->id = id;
        if (props->lb_username) ShowNameInLines(*props->lb_username, player && player->name ? *player->name : std::string());
        if (props->img_avatar) props->img_avatar->sprite = player ? player->GetSpriteAvatar() : nullptr;
    }
}

void ChangeProfile::MarkSelectedTile() {
    if (index_selectUser == -1) return;
    for (const auto& [id, handle] : list_cloneObject) {
        if (id != index_selectUser || !handle) continue;
        if (auto* props = handle->GetComponent<UserProperties>(); props && props->anim_flow) props->anim_flow->SetActive(true);
    }
}

void ChangeProfile::OnResize() {
    // The width first: tiles that come back after a search must fit this orientation's pages.
    ComputeTileWidth();
    // With no tiles there is nothing to lay out again; the new width waits for the next
    // AddProfileInContent.
    if (list_cloneObject.empty()) return;
    engine::SetShown(panel_row2, true);
    if (IsTablet()) {
        // The same rows and page; only the widths change.
        BindPages();
        return;
    }
    const bool portrait = IsPortrait();
    if (!portrait) engine::SetShown(panel_row2, false);
    const int32_t c = GetContentEachRowByScreenSize();
    if (ScrollRect_paging* paging = Paging()) {
        // A page number means something else after the turn: position 11 is on page 2 with 6 per
        // page, but on page 3 with 5.
        paging->ResetPage();
        paging->CalculatePage(static_cast<int32_t>(offered_.size()), c, portrait);
    }
    // The rows change: every tile is bound again in its new place.
    for (engine::Element* row : {panel_row1, panel_row2}) {
        if (!row) continue;
        // An id of -1 differs from any real profile's id, so BindRow will not skip the tile as
        // already bound.
        for (size_t i = 0; i < row->ChildCount(); ++i)
            if (auto* props = row->Child(i)->GetComponent<UserProperties>()) props->id = -1;
    }
    BindPages();
}

void ChangeProfile::SearchingProfileByName() {
    if (!list_searchButton) list_searchButton.emplace();
    list_searchButton->clear();
    if (ScrollRect_paging* paging = Paging()) paging->ResetPage();
    const std::string text = txt_search ? txt_search->text : std::string();
    // The store cannot change while the chooser shows, but a chooser driven without its show
    // step has no folded names yet.
    if (store_.size() != DataController::list_data.Count()) FoldStore();
    if (!text.empty()) {
        const std::u32string wanted = Fold(text);
        for (size_t i = 0; i < store_.size(); ++i)
            if (folded_[i].find(wanted) != std::u32string::npos) list_searchButton->push_back(store_[i]);
        AddProfileInContent(*list_searchButton);
        // Tests offered_ rather than the matches: a search that finds only the default player
        // leaves nothing to offer and counts as no match.
        ShowNoMatch(offered_.empty() ? text : std::string());
    } else if (!flag_onEnable) {
        AddProfileInContent(store_);
        ShowNoMatch("");
    }
}

void ChangeProfile::ShowNoMatch(const std::string& search) {
    engine::SetShown(group_noMatch, !search.empty());
    if (label_noMatch && !search.empty()) label_noMatch->text = text_noMatch ? text_noMatch(search) : search;
}

void ChangeProfile::ClearSearch() {
    if (txt_search) txt_search->SetText("");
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

// Takes the mark off the old tile and stores the new id, but does not mark the new tile; BindPages
// does so whenever it runs. An old selection without a tile needs no unmarking.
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

// Leaves any mark as it is until BindPages next sets them.
void ChangeProfile::SetDeselectProfile() { index_selectUser = -1; }

void ChangeProfile::MovePageAtIndex(int32_t index) {
    // The paged view counts from 1, so index 0 asks for page 1.
    if (ScrollRect_paging* paging = Paging()) paging->MoveToPage(index + 1);
}

// Empties the rows and the lists made from them, but keeps store_ and the selection. Tiles
// destroyed here are passed over by BindRow, so a refill straight afterwards builds new ones.
void ChangeProfile::RemoveObjectInPanel() {
    for (engine::Element* row : {panel_row1, panel_row2}) {
        if (!row) continue;
        for (size_t i = 0; i < row->ChildCount(); ++i) row->Child(i)->Destroy();
    }
    list_cloneObject.clear();
    offered_.clear();
    if (list_searchButton) list_searchButton->clear();
}

}  // namespace profiles
