// The automation view: every shown element with its rectangle, text and kind of control, as JSON.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "engine/engine.hpp"
#include "engine/text.hpp"

namespace app {

using ToWindow = std::function<engine::Rect(const engine::Rect&)>;
// Where a label's laid-out text was drawn, in window pixels; nothing when it was not drawn.
using TextPlaced = std::function<std::optional<engine::Rect>(const engine::Text&)>;

// `toWindow` maps canvas units to window pixels. The frame number is not part of the text,
// so that callers can tell whether the tree changed. With `textPlaced`, a label drawn also
// gives its text's own rectangle ("textRect"), which lies outside "rect" when it does not fit.
std::string DescribeShownTree(engine::Engine& engine, const ToWindow& toWindow, const TextPlaced& textPlaced = {});

// Keeps a file up to date with the shown tree; it is rewritten only when the tree changed.
class UiTreeWriter {
public:
    explicit UiTreeWriter(std::filesystem::path file) : file_(std::move(file)) {}
    void Write(engine::Engine& engine, const ToWindow& toWindow, const TextPlaced& textPlaced = {});

private:
    std::filesystem::path file_;
    std::string last_;
    bool failing_ = false;
};

}  // namespace app
