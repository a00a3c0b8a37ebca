// One entry per shown element, in drawing order.
#include "app/ui_tree.hpp"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/atomic_file.hpp"
#include "engine/button.hpp"
#include "engine/dropdown.hpp"
#include "engine/input_field.hpp"
#include "engine/text.hpp"

namespace app {

namespace {
// Each value is rounded by itself, so edges can be a pixel off: x 10.4 and width 20.4 give 10 and
// 20, though the right edge at 30.8 would round to 31.
nlohmann::json Pixels(const engine::Rect& r) {
    return {std::lround(r.x), std::lround(r.y), std::lround(r.w), std::lround(r.h)};
}

// Adds an element before its children. An inactive or destroyed element ends the walk there, so
// its whole subtree is left out. A root has no parent and gets no entry, but its children are
// still visited.
void Walk(engine::Element& e, const ToWindow& toWindow, const TextPlaced& textPlaced, nlohmann::json& out) {
    if (!e.ActiveSelf() || e.IsDestroyed()) return;
    if (e.Parent()) {
        engine::Rect r = toWindow(e.WorldRect());
        nlohmann::json item;
        item["path"] = e.Path();
        item["rect"] = Pixels(r);
        // An element without a control keeps null and counts as enabled. The first match decides,
        // so a button wins over the other kinds.
        nlohmann::json control = nullptr;
        bool enabled = true;
        if (auto* b = e.GetComponent<engine::Button>()) {
            control = "button";
            enabled = b->interactable;
        } else if (auto* f = e.GetComponent<engine::InputField>()) {
            control = "input";
            enabled = f->interactable;
            // Set even when empty, so the test for "text" below finds the key and a Text on the
            // same element cannot replace what was typed.
            item["text"] = f->text;
        } else if (auto* d = e.GetComponent<engine::Dropdown>()) {
            control = "dropdown";
            enabled = d->interactable;
        }
        if (!item.contains("text"))
            if (auto* t = e.GetComponent<engine::Text>(); t && t->IsShown()) item["text"] = t->PlainText();
        if (textPlaced)
            if (auto* t = e.GetComponent<engine::Text>(); t && t->IsShown())
                if (std::optional<engine::Rect> placed = textPlaced(*t)) item["textRect"] = Pixels(*placed);
        item["control"] = control;
        item["enabled"] = enabled;
        out.push_back(std::move(item));
    }
    for (size_t i = 0; i < e.ChildCount(); ++i) Walk(*e.Child(i), toWindow, textPlaced, out);
}
}  // namespace

std::string DescribeShownTree(engine::Engine& engine, const ToWindow& toWindow, const TextPlaced& textPlaced) {
    nlohmann::json elements = nlohmann::json::array();
    engine.ForEachRoot([&](engine::Element& root) {
        if (root.IsShown()) Walk(root, toWindow, textPlaced, elements);
    });
    // nlohmann::json keeps object keys sorted, so an unchanged tree gives the same string.
    // UiTreeWriter::Write compares these strings.
    return elements.dump();
}

void UiTreeWriter::Write(engine::Engine& engine, const ToWindow& toWindow, const TextPlaced& textPlaced) {
    std::string tree = DescribeShownTree(engine, toWindow, textPlaced);
    if (tree == last_) return;
    last_ = tree;
    // The frame number joins after the comparison; inside the tree text it would make every frame
    // look like a change. The tree is already JSON, so it is put in as it is.
    std::string doc = "{\"frame\": " + std::to_string(engine.FrameCount()) + ", \"elements\": " + tree + "}\n";
    std::string err;
    const bool written = engine::WriteFileAtomically(file_, doc, &err);
    // The tree changes at nearly every frame of an animation: one line when writing starts
    // failing, one when it works again, not a line a frame.
    if (!written && !failing_) engine::Log("UI tree not written: " + err + " (reported once until it works again)");
    if (written && failing_) engine::Log("UI tree written again to " + file_.string());
    failing_ = !written;
}

}  // namespace app
