// Byte streams over std::ifstream.
#include "engine/disk_asset_files.hpp"

#include <fstream>

namespace engine {

namespace {
// Opens regular files below a root folder and hands each one out as a stream that owns its
// ifstream. A path that IsAssetPath refuses, a path that is not a regular file and a failed open
// all give null.
class FileStream final : public ByteStream {
public:
    FileStream(std::ifstream in, int64_t size) : in_(std::move(in)), size_(size) {}
    size_t Read(void* out, size_t size) override {
        in_.read(static_cast<char*>(out), static_cast<std::streamsize>(size));
        // The count can be less than `size` near the end of the file, and is 0 once nothing is
        // left.
        return static_cast<size_t>(in_.gcount());
    }
    int64_t Size() override { return size_; }

private:
    std::ifstream in_;
    int64_t size_;
};
}  // namespace

std::unique_ptr<ByteStream> DiskAssetFiles::Open(std::string_view file) {
    if (!IsAssetPath(file)) return nullptr;
    std::filesystem::path full = root_ / std::filesystem::path(file);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(full, ec)) return nullptr;
    auto size = std::filesystem::file_size(full, ec);
    std::ifstream in(full, std::ios::binary);
    if (!in) return nullptr;
    // A failed size query does not stop the open: `ec` is then set and the stream reports -1 as
    // its size.
    return std::make_unique<FileStream>(std::move(in), ec ? -1 : static_cast<int64_t>(size));
}

}  // namespace engine
