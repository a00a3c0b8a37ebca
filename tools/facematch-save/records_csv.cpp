// CSV of the answered rounds.
#include "records_csv.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

namespace {

// A cell a spreadsheet would run as a formula (=, +, -, @, or a tab or carriage return before
// one) gets a leading apostrophe, which spreadsheets show as text and do not display.
void Field(std::string& out, const std::string& cell) {
    const bool formula = !cell.empty() && std::string_view("=+-@\t\r").find(cell[0]) != std::string_view::npos;
    const std::string text = formula ? "'" + cell : cell;
    if (text.find_first_of(",\"\r\n") == std::string::npos) {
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
