// The automation view: every shown element with its rectangle, text and kind of control, as JSON.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "engine/engine.hpp"

namespace app {

// `toWindow` maps canvas units to window pixels. The frame number is not part of the text,
// so that callers can tell whether the tree changed.
std::string DescribeShownTree(engine::Engine& engine, const std::function<engine::Rect(const engine::Rect&)>& toWindow);

// Keeps a file up to date with the shown tree; it is rewritten only when the tree changed.
class UiTreeWriter {
public:
    explicit UiTreeWriter(std::filesystem::path file) : file_(std::move(file)) {}
    void Write(engine::Engine& engine, const std::function<engine::Rect(const engine::Rect&)>& toWindow);

private:
    std::filesystem::path file_;
    std::string last_;
    bool failing_ = false;
};

}  // namespace app
