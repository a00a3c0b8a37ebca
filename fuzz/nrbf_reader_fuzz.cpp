// libFuzzer target: the MS-NRBF reader and the save-file codec on arbitrary bytes.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "nrbf/document_writer.hpp"
#include "nrbf/reader.hpp"
#include "profiles/save_file_codec.hpp"
#include "profiles/save_file_direct_decoder.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> input(data, size);
    const auto doc = nrbf::Reader::Read(input);
    if (doc) {
        // Whatever the reader accepts, the writer writes, and writing what that reads gives the
        // same bytes again.
        const auto written = nrbf::DocumentWriter::Write(*doc);
        if (!written) std::abort();
        const auto again = nrbf::Reader::Read(*written);
        if (!again) std::abort();
        const auto rewritten = nrbf::DocumentWriter::Write(*again);
        if (!rewritten || *rewritten != *written) std::abort();
    }
    // The one-pass decoder reads nothing the general decoder reads otherwise: the same store,
    // byte for byte once written, and nothing left out.
    const auto direct = profiles::SaveFileDirectDecoder::Decode(input);
    // Read in small pieces, the same bytes give the same answer as read whole.
    std::size_t at = 0;
    const std::size_t piece = size % 5 + 1;
    const auto pieces = profiles::SaveFileDirectDecoder::Decode(size, [&](uint8_t* into, std::size_t n) {
        const std::size_t give = std::min({n, piece, size - at});
        std::copy_n(data + at, give, into);
        at += give;
        return give;
    });
    if (pieces.has_value() != direct.has_value()) std::abort();
    if (direct) {
        std::vector<profiles::SaveFileCodec::Entry> a, b;
        for (const auto& p : *direct) a.push_back({p.id, &p.profile});
        for (const auto& p : *pieces) b.push_back({p.id, &p.profile});
        if (profiles::SaveFileCodec::Encode(a) != profiles::SaveFileCodec::Encode(b)) std::abort();
    }
    if (direct) {
        std::vector<std::string> unread;
        const auto general = profiles::SaveFileCodec::DecodeGeneral(input, nullptr, &unread);
        if (!general || !unread.empty()) std::abort();
        std::vector<profiles::SaveFileCodec::Entry> a, b;
        for (const auto& p : *direct) a.push_back({p.id, &p.profile});
        for (const auto& p : *general) b.push_back({p.id, &p.profile});
        if (profiles::SaveFileCodec::Encode(a) != profiles::SaveFileCodec::Encode(b)) std::abort();
    }
    const auto profiles = profiles::SaveFileCodec::Decode(input);
    if (profiles) {
        // A store that loads writes a file that loads to the same store.
        std::vector<profiles::SaveFileCodec::Entry> entries;
        for (const auto& p : *profiles) entries.push_back({p.id, &p.profile});
        const auto bytes = profiles::SaveFileCodec::Encode(entries);
        const auto back = profiles::SaveFileCodec::Decode(bytes);
        if (!back || back->size() != profiles->size()) std::abort();
        for (std::size_t i = 0; i < back->size(); ++i) {
            const auto& a = (*back)[i].profile;
            const auto& b = (*profiles)[i].profile;
            if ((*back)[i].id != (*profiles)[i].id || a.name != b.name || a.avatarName != b.avatarName ||
                a.list_records.has_value() != b.list_records.has_value() ||
                (a.list_records && a.list_records->size() != b.list_records->size())) {
                std::abort();
            }
        }
    }
    return 0;
}
