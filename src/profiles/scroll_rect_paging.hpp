// A horizontal scroll view that turns one view width at a time, with a row of page buttons.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/component.hpp"

namespace profiles {

class ScrollRect_paging : public engine::Component {
public:
    // Set when the screen is built.
    engine::Element* scroll_content = nullptr;  // moved by its local position only
    float percentThreshold = 0.2f;              // part of the view's width a drag must cover
    float easing = 0.5f;                        // seconds of an eased move
    engine::Element* panel_page = nullptr;      // parent of the page buttons
    // Builds one page button (carrying a PageButtonProperties) under the given parent.
    std::function<engine::Element*(engine::Element* parent)> prefab_btnPage;

    // Called when currentPage changes (a drag, a page button, MoveToPage), before the move.
    std::function<void()> onPageChanged;

    int32_t totalPages = 0;
    int32_t currentPage = 1;
    // In page order. Where the row cannot hold a button per page, it holds as many as fit: the
    // first page, the pages around the current one, and the last page, renumbered as pages turn.
    std::vector<engine::ElementHandle> list_pageButton;

    void OnCreate() override;
    void OnShow() override;
    void OnHide() override;
    void OnFirstFrame() override;

    // Counts the pages for listCount entries of contentEachRow per row (two rows per page when
    // flag_oneRow is true) and builds their buttons; call ResetPage first.
    void CalculatePage(int32_t listCount, int32_t contentEachRow, bool flag_oneRow);
    // Back to page 1 at once, with no page buttons; a running eased move is stopped.
    void ResetPage();
    // An eased move to the page, counted from 1.
    void MoveToPage(int32_t index);

    bool HandlesDrag() const override { return true; }
    bool IsPointerTarget() const override { return true; }
    void OnDrag(const engine::PointerEvent& e) override;
    void OnEndDrag(const engine::PointerEvent& e) override;

    // The content's resting position for the current page.
    engine::Vec2 PanelLocation() const { return panelLocation; }
    // The page (counted from 1) shown by the page button at this place in the row, for a row of
    // `buttons` buttons; every page has its own button when buttons >= pages.
    static int32_t PageOfButton(int32_t place, int32_t buttons, int32_t pages, int32_t current);

private:
    float ViewWidth() const;
    // How many page buttons the row holds side by side.
    int32_t ButtonRoom(const engine::Element* sample) const;
    // Numbers and tints every page button for the current page.
    void RefreshPageButtons();
    void ChangePage(int32_t page);
    void StartMove(engine::Vec2 endpos);
    engine::Routine SmoothMove(engine::Vec2 startpos, engine::Vec2 endpos, float seconds);

    engine::Vec2 defaultPanelLocation;
    engine::Vec2 panelLocation;
    // Every eased move still running: a reset stops them, or the content would come to rest
    // on the old page after the reset.
    std::vector<engine::RoutineHandle> moves_;
};

}  // namespace profiles
