// A random preview face per showing, from the same picture groups as the face game.
#include "shell/effects/set_random_image.hpp"

#include <string>

#include "engine/image.hpp"

namespace shell {

void SetRandomImage::OnFirstFrame() {
    std::string path = "Game images/group" + std::to_string(indexStage);
    sprites_face = engine::Resources().LoadAllSprites(path);
    if (sprites_face.empty()) Log("No pictures under " + path);
}

void SetRandomImage::OnShow() {
    if (sprites_face.empty()) return;
    auto* image = GetComponent<engine::Image>();
    if (!image) return;
    // A range of 0 to count - 1, exclusive: with one picture the draw gives 0.
    int32_t r = engine::Random().Range(0, static_cast<int32_t>(sprites_face.size()) - 1);
    image->sprite = sprites_face[static_cast<size_t>(r)];
}

}  // namespace shell
