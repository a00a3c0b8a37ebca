// The canonical text of a store, byte for byte what interop.exe's Canonical writes.
#include "canonical_store.hpp"

#include <bit>
#include <cstdio>

namespace profiles_testing {

namespace {

void Text(std::string& out, const std::optional<std::string>& s) {
    if (!s) {
        out += "null";
        return;
    }
    out += '"';
    for (const char c : *s) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            // Six characters and the closing zero fit in eight.
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "\\u%04x", static_cast<unsigned>(c));
            out += buffer;
        } else {
            out += c;
        }
    }
    out += '"';
}

}  // namespace

// Writes a P line for each profile in the order given, then an R line for each of its records. A
// missing list gives null and an empty one 0; neither has R lines.
std::string CanonicalStore(const std::vector<profiles::SaveFileCodec::Profile>& profiles) {
    std::string out;
    for (const auto& [id, p] : profiles) {
        out += "P " + std::to_string(id) + " ";
        Text(out, p.name);
        out += " ";
        Text(out, p.avatarName);
        out += " " + (p.list_records ? std::to_string(p.list_records->size()) : std::string("null")) + "\n";
        if (!p.list_records) continue;
        for (const profiles::PlayerRecords& r : *p.list_records) {
            out += "R ";
            Text(out, r.date);
            out += " ";
            Text(out, r.imgInit);
            out += " " + std::to_string(r.count_correct) + " " + std::to_string(r.count_incorrect) + " ";
            if (!r.timeSpent) {
                out += "null";
            } else {
                out += "[";
                for (std::size_t i = 0; i < r.timeSpent->size(); ++i) {
                    if (i) out += ",";
                    // The value's bits are written as a whole number, so no rounding hides a
                    // difference: a float 1.5 gives 1069547520.
                    out += std::to_string(std::bit_cast<uint32_t>((*r.timeSpent)[i]));
                }
                out += "]";
            }
            out += " ";
            if (!r.correctAnswer) {
                out += "null";
            } else {
                out += "[";
                // No commas here: true, false, true gives [101].
                for (const bool b : *r.correctAnswer) out += b ? '1' : '0';
                out += "]";
            }
            out += " ";
            if (!r.imgUsed) {
                out += "null";
            } else {
                out += "[";
                for (std::size_t i = 0; i < r.imgUsed->size(); ++i) {
                    if (i) out += ",";
                    Text(out, (*r.imgUsed)[i]);
                }
                out += "]";
            }
            out += "\n";
        }
    }
    return out;
}

// The entries point into `profiles`, which must outlive them and not be resized meanwhile. The
// loop takes references because the address of a copy would dangle.
std::vector<profiles::SaveFileCodec::Entry> Entries(const std::vector<profiles::SaveFileCodec::Profile>& profiles) {
    std::vector<profiles::SaveFileCodec::Entry> entries;
    for (const auto& p : profiles) entries.push_back({p.id, &p.profile});
    return entries;
}

}  // namespace profiles_testing
