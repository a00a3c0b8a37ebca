// Paging: counting pages, the page buttons, drags that turn or spring back, and eased moves.
#include "profiles/scroll_rect_paging.hpp"

#include <algorithm>
#include <cmath>

#include "engine/image.hpp"
#include "engine/linear_layout.hpp"
#include "engine/services.hpp"
#include "profiles/page_button_properties.hpp"

namespace profiles {

void ScrollRect_paging::OnCreate() { list_pageButton.clear(); }

void ScrollRect_paging::OnShow() { ResetPage(); }

void ScrollRect_paging::OnHide() {
    // The buttons go with the screen; the next show builds them again.
    if (panel_page)
        for (size_t i = 0; i < panel_page->ChildCount(); ++i) panel_page->Child(i)->Destroy();
    list_pageButton.clear();
}

void ScrollRect_paging::OnFirstFrame() {
    // The first show step ran before this one and put the content at the local origin.
    if (!scroll_content) return;
    panelLocation = defaultPanelLocation = scroll_content->LocalPosition();
}

float ScrollRect_paging::ViewWidth() const { return element()->Size().x; }

void ScrollRect_paging::CalculatePage(int32_t listCount, int32_t contentEachRow, bool flag_oneRow) {
    // flag_oneRow true means a page holds two rows.
    const int32_t perPage = contentEachRow * (flag_oneRow ? 2 : 1);
    totalPages = perPage > 0 && listCount > 0
                     ? static_cast<int32_t>(std::ceil(static_cast<float>(listCount) / static_cast<float>(perPage)))
                     : 0;
    if (totalPages == 1) return;
    if (!panel_page || !prefab_btnPage) {
        if (totalPages > 1) Log("ScrollRect_paging: no page button template or parent on " + element()->Name());
        return;
    }
    int32_t room = totalPages;
    for (int32_t i = 0; i < std::min(totalPages, room); ++i) {
        engine::Element* button = prefab_btnPage(panel_page);
        if (!button) continue;
        if (i == 0) room = ButtonRoom(button);
        list_pageButton.emplace_back(button);
    }
    // The new buttons' show steps deselect them: run those before the first page is selected.
    engine::FlushAttachSteps();
    RefreshPageButtons();
}

int32_t ScrollRect_paging::ButtonRoom(const engine::Element* sample) const {
    const float width = panel_page->Size().x;
    auto* row = panel_page->GetComponent<engine::HorizontalLayout>();
    const float spacing = row ? row->spacing : 0.0f;
    const float pitch = sample->Size().x + spacing;
    // A row not laid out yet is taken to hold a few; three is the fewest that can still show
    // the first, the current and the last page.
    if (width <= 0.0f || pitch <= 0.0f) return 7;
    const float inner = width - (row ? row->paddingLeft + row->paddingRight : 0.0f);
    return std::max(3, static_cast<int32_t>(std::floor((inner + spacing) / pitch)));
}

int32_t ScrollRect_paging::PageOfButton(int32_t place, int32_t buttons, int32_t pages, int32_t current) {
    if (buttons >= pages || buttons < 3) return place + 1;
    if (place == 0) return 1;
    if (place == buttons - 1) return pages;
    // The buttons between the ends show a run of pages around the current one.
    const int32_t between = buttons - 2;
    const int32_t start = std::clamp(current - (between - 1) / 2, 2, pages - between);
    return start + place - 1;
}

void ScrollRect_paging::RefreshPageButtons() {
    const int32_t buttons = static_cast<int32_t>(list_pageButton.size());
    for (int32_t i = 0; i < buttons; ++i) {
        engine::Element* button = list_pageButton[static_cast<size_t>(i)].Get();
        auto* props = button ? button->GetComponent<PageButtonProperties>() : nullptr;
        if (!props) continue;
        const int32_t page = PageOfButton(i, buttons, totalPages, currentPage);
        props->index_page = page - 1;
        if (props->label_page) props->label_page->text = std::to_string(page);
        page == currentPage ? props->SetSelectPage() : props->SetDeselectPage();
    }
}

void ScrollRect_paging::ChangePage(int32_t page) {
    if (page == currentPage) return;
    currentPage = page;
    RefreshPageButtons();
    if (onPageChanged) onPageChanged();
}

void ScrollRect_paging::ResetPage() {
    // A move still running would carry the content back to the page it was heading for.
    for (engine::RoutineHandle& move : moves_) StopRoutine(move);
    moves_.clear();
    if (scroll_content) scroll_content->SetLocalPosition(defaultPanelLocation);
    panelLocation = defaultPanelLocation;
    currentPage = 1;
    if (panel_page)
        for (size_t i = 0; i < panel_page->ChildCount(); ++i) panel_page->Child(i)->Destroy();
    list_pageButton.clear();
}

void ScrollRect_paging::MoveToPage(int32_t index) {
    // Pages outside the range are refused: the content would come to rest on no page.
    if (index < 1 || index > std::max(totalPages, 1)) {
        Log("ScrollRect_paging: no page " + std::to_string(index));
        return;
    }
    engine::Vec2 target = panelLocation + engine::Vec2{static_cast<float>(currentPage - index) * ViewWidth(), 0};
    panelLocation = target;
    ChangePage(index);
    StartMove(target);
}

void ScrollRect_paging::OnDrag(const engine::PointerEvent& e) {
    if (!scroll_content) return;
    float difference = e.pressPosition.x - e.position.x;
    scroll_content->SetLocalPosition(panelLocation - engine::Vec2{difference, 0});
}

void ScrollRect_paging::OnEndDrag(const engine::PointerEvent& e) {
    if (!scroll_content) return;
    float width = ViewWidth();
    float fraction = width > 0 ? (e.pressPosition.x - e.position.x) / width : 0.0f;
    if (std::fabs(fraction) < percentThreshold) {
        StartMove(panelLocation);
        return;
    }
    engine::Vec2 rest = panelLocation;
    int32_t page = currentPage;
    if (fraction > 0 && currentPage < totalPages) {
        ++page;
        rest = rest - engine::Vec2{width, 0};
    } else if (fraction < 0 && currentPage >= 2) {
        --page;
        rest = rest + engine::Vec2{width, 0};
    }
    panelLocation = rest;
    ChangePage(page);
    StartMove(rest);
}

void ScrollRect_paging::StartMove(engine::Vec2 endpos) {
    std::erase_if(moves_, [this](engine::RoutineHandle h) { return !IsRunning(h); });
    engine::RoutineHandle h = StartRoutine(SmoothMove(scroll_content->LocalPosition(), endpos, easing));
    if (h) moves_.push_back(h);
}

engine::Routine ScrollRect_paging::SmoothMove(engine::Vec2 startpos, engine::Vec2 endpos, float seconds) {
    float t = 0.0f;
    while (t <= 1.0f) {
        // A move of no length arrives at once.
        t += seconds > 0 ? engine::DeltaTime() / seconds : 2.0f;
        float u = std::clamp(t, 0.0f, 1.0f);
        float s = 3 * u * u - 2 * u * u * u;
        if (scroll_content) scroll_content->SetLocalPosition(startpos + (endpos - startpos) * s);
        co_await engine::NextFrame();
    }
}

}  // namespace profiles
