// CSV of the answered rounds.
#include "records_csv.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

namespace {

// The cell without control characters (C0 but the tab, DEL, and C1 as UTF-8): a NUL or an
// escape sequence has no business in a spreadsheet and can upset the programs that read it.
std::string Clean(std::string_view cell) {
    std::string out;
    out.reserve(cell.size());
    for (size_t i = 0; i < cell.size(); ++i) {
        const auto c = static_cast<unsigned char>(cell[i]);
        if ((c < 0x20 && c != '\t') || c == 0x7f) continue;
        if (c == 0xc2 && i + 1 < cell.size() && static_cast<unsigned char>(cell[i + 1]) >= 0x80 &&
            static_cast<unsigned char>(cell[i + 1]) <= 0x9f) {
            ++i;
            continue;
        }
        out += static_cast<char>(c);
    }
    return out;
}

// Whether a spreadsheet would run the cell as a formula: it begins with =, +, - or @, in
// their ASCII or their full-width forms (which some spreadsheets fold to ASCII), after any
// spaces and tabs (ordinary, no-break or ideographic), which spreadsheets skip.
bool LooksLikeFormula(std::string_view cell) {
    constexpr std::string_view kSpaces[] = {" ", "\t", "\u00a0", "\u3000"};
    constexpr std::string_view kLeads[] = {"=", "+", "-", "@", "\uff1d", "\uff0b", "\uff0d", "\uff20"};
    for (bool skipped = true; skipped;) {
        skipped = false;
        for (std::string_view space : kSpaces)
            if (cell.substr(0, space.size()) == space) {
                cell.remove_prefix(space.size());
                skipped = true;
            }
    }
    for (std::string_view lead : kLeads)
        if (cell.substr(0, lead.size()) == lead) return true;
    return false;
}

// A cell that looks like a formula gets a leading apostrophe, which spreadsheets show as text
// and do not display. A cell with a comma or quote is quoted.
void Field(std::string& out, std::string_view raw) {
    const std::string cell = Clean(raw);
    const std::string text = LooksLikeFormula(cell) ? "'" + cell : cell;
    if (text.find_first_of(",\"") == std::string::npos) {
        out += text;
        return;
    }
    out += '"';
    for (const char c : text) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
}

void Seconds(std::string& out, float f) {
    if (std::isnan(f)) {
        out += "NaN";
    } else if (std::isinf(f)) {
        out += f > 0 ? "Infinity" : "-Infinity";
    } else {
        char buffer[32];
        out.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, f).ptr);
    }
}

}  // namespace

std::string RecordsCsv::Write(const std::vector<profiles::SaveFileCodec::Profile>& profiles) {
    std::string out = "player_id,name,date,round,face,seconds,correct\r\n";
    for (const auto& [id, p] : profiles) {
        if (!p.list_records) continue;
        for (const profiles::PlayerRecords& r : *p.list_records) {
            if (!r.timeSpent || !r.correctAnswer) continue;
            const std::size_t rounds = std::min(r.timeSpent->size(), r.correctAnswer->size());
            for (std::size_t i = 0; i < rounds; ++i) {
                out += std::to_string(id);
                out += ',';
                Field(out, p.name.value_or(""));
                out += ',';
                Field(out, r.date.value_or(""));
                out += ',';
                out += std::to_string(i + 1);
                out += ',';
                Field(out, r.imgUsed && i < r.imgUsed->size() ? (*r.imgUsed)[i].value_or(std::string()) : std::string());
                out += ',';
                Seconds(out, (*r.timeSpent)[i]);
                out += ',';
                out += (*r.correctAnswer)[i] ? "true" : "false";
                out += "\r\n";
            }
        }
    }
    return out;
}
