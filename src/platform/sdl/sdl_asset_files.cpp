// Byte streams over SDL_RWops, closed with the stream.
#include "platform/sdl/sdl_asset_files.hpp"

#include <SDL.h>

namespace platform {

namespace {
// Owns the handle from construction on; copying is deleted because two owners would close it
// twice.
class RwStream final : public engine::ByteStream {
public:
    explicit RwStream(SDL_RWops* rw) : rw_(rw) {}
    ~RwStream() override { SDL_RWclose(rw_); }
    RwStream(const RwStream&) = delete;
    RwStream& operator=(const RwStream&) = delete;
    // With objects of one byte, SDL's count of objects read is the count of bytes.
    size_t Read(void* out, size_t size) override { return size ? SDL_RWread(rw_, out, 1, size) : 0; }
    int64_t Size() override { return SDL_RWsize(rw_); }

private:
    SDL_RWops* rw_;
};
}  // namespace

std::unique_ptr<engine::ByteStream> SdlAssetFiles::Open(std::string_view file) {
    // Checked before the join, because joining an absolute path would discard `root_`.
    if (!engine::IsAssetPath(file)) return nullptr;
    std::string name = root_.empty() ? std::string(file) : (root_ / std::filesystem::path(file)).string();
    SDL_RWops* rw = SDL_RWFromFile(name.c_str(), "rb");
    if (!rw) return nullptr;
    return std::make_unique<RwStream>(rw);
}

}  // namespace platform
