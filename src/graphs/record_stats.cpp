// Signal-detection counts, d', median times and stages of finished games.
#include "graphs/record_stats.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace graphs {

namespace {

double NormalCdf(double x) { return 0.5 * std::erfc(-x / std::sqrt(2.0)); }

// Right answers of all answers, as the game counted them.
std::optional<double> Accuracy(const profiles::PlayerRecords& r) {
    const double total = static_cast<double>(r.count_correct) + static_cast<double>(r.count_incorrect);
    if (total <= 0.0 || r.count_correct < 0 || r.count_incorrect < 0) return std::nullopt;
    return static_cast<double>(r.count_correct) / total;
}

}  // namespace

double InverseNormal(double p) {
    if (!(p > 0.0)) return -INFINITY;
    if (!(p < 1.0)) return INFINITY;
    // Bisection on the distribution function: slow next to a rational approximation, but
    // exact to the last bits that matter and far from any hot path.
    double lo = -40.0, hi = 40.0;
    for (int i = 0; i < 200 && hi - lo > 1e-12; ++i) {
        const double mid = 0.5 * (lo + hi);
        (NormalCdf(mid) < p ? lo : hi) = mid;
    }
    return 0.5 * (lo + hi);
}

double DPrime(int hits, int misses, int falseAlarms, int correctRejections) {
    const double hitRate = (hits + 0.5) / (hits + misses + 1.0);
    const double falseAlarmRate = (falseAlarms + 0.5) / (falseAlarms + correctRejections + 1.0);
    return InverseNormal(hitRate) - InverseNormal(falseAlarmRate);
}

std::optional<double> Median(std::vector<double> values) {
    if (values.empty()) return std::nullopt;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : 0.5 * (values[n / 2 - 1] + values[n / 2]);
}

std::vector<double> RightAnswerTimes(const profiles::PlayerRecords& r) {
    std::vector<double> times;
    if (!r.correctAnswer || !r.timeSpent) return times;
    for (size_t i = 0; i < r.correctAnswer->size() && i < r.timeSpent->size(); ++i) {
        const float t = (*r.timeSpent)[i];
        if ((*r.correctAnswer)[i] && std::isfinite(t) && t >= 0) times.push_back(t);
    }
    return times;
}

GameMeasures MeasureGame(const profiles::PlayerRecords& r) {
    GameMeasures m;
    m.accuracy = Accuracy(r);
    const size_t answered = r.correctAnswer ? r.correctAnswer->size() : 0;
    const size_t faces = r.imgUsed ? r.imgUsed->size() : 0;
    for (size_t i = 0; i < answered; ++i) {
        const bool right = (*r.correctAnswer)[i];
        if (i == 0 || i >= faces) continue;
        const auto& face = (*r.imgUsed)[i];
        const auto& before = (*r.imgUsed)[i - 1];
        if (!face || !before || face->empty() || before->empty()) continue;
        const bool repeat = *face == *before;
        const bool saidSame = right == repeat;
        if (repeat)
            ++(saidSame ? m.spottedRepeats : m.missedRepeats);
        else
            ++(saidSame ? m.falseRepeats : m.newSeenAsNew);
    }
    m.dPrime = DPrime(m.spottedRepeats, m.missedRepeats, m.falseRepeats, m.newSeenAsNew);
    m.medianRightSeconds = Median(RightAnswerTimes(r));
    return m;
}

int StageOfFace(std::string_view name) {
    constexpr std::string_view kPrefix = "face_";
    if (name.substr(0, kPrefix.size()) != kPrefix) return 0;
    name.remove_prefix(kPrefix.size());
    int stage = 0;
    auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), stage);
    if (ec != std::errc() || end == name.data() || end == name.data() + name.size() || *end != '_' || stage < 1)
        return 0;
    return stage;
}

int StageOfRecord(const profiles::PlayerRecords& r) {
    if (r.imgUsed)
        for (const auto& face : *r.imgUsed)
            if (int stage = face ? StageOfFace(*face) : 0) return stage;
    return r.imgInit ? StageOfFace(*r.imgInit) : 0;
}

StageOffer OfferAfter(const std::vector<const profiles::PlayerRecords*>& games, int stage, int stageCount) {
    auto lastInARow = [&](size_t count, auto&& qualifies) {
        if (games.size() < count) return false;
        for (size_t k = games.size() - count; k < games.size(); ++k) {
            const profiles::PlayerRecords* g = games[k];
            if (!g || StageOfRecord(*g) != stage) return false;
            std::optional<double> accuracy = Accuracy(*g);
            if (!accuracy || !qualifies(*accuracy)) return false;
        }
        return true;
    };
    if (stage < stageCount && lastInARow(3, [](double a) { return a >= 0.9; })) return StageOffer::Next;
    if (stage > 1 && lastInARow(2, [](double a) { return a <= 0.5; })) return StageOffer::Easier;
    return StageOffer::None;
}

}  // namespace graphs
