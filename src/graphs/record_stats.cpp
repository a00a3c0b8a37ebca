// Signal-detection counts, d', median times and stages of finished games.
#include "graphs/record_stats.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>
#include <string>

#include "culture/date_time.hpp"

namespace graphs {

namespace {

// Turns a finished game's record into numbers: the share of right answers, how well repeated faces
// were told from new ones, the usual answer time and the stage, plus the offer of a harder or
// easier stage. MeasureGame walks the rounds, sorts each countable one into one of four counts and
// hands them to DPrime, which goes through InverseNormal and so through NormalCdf. OfferAfter
// rests on StageOfRecord and Accuracy instead. The functions keep no state between calls, and
// missing data comes out as an empty optional, a 0 or a skipped round.
double NormalCdf(double x) { return 0.5 * std::erfc(-x / std::numbers::sqrt2); }

// Right answers of all answers, as the game counted them.
std::optional<double> Accuracy(const profiles::PlayerRecords& r) {
    const double total = static_cast<double>(r.count_correct) + static_cast<double>(r.count_incorrect);
    if (total <= 0.0 || r.count_correct < 0 || r.count_incorrect < 0) return std::nullopt;
    return static_cast<double>(r.count_correct) / total;
}

}  // namespace

double InverseNormal(double p) {
    // Written as a negated test so that NaN, which fails the comparison, also ends here and gives
    // -infinity.
    if (!(p > 0.0)) return -INFINITY;
    if (!(p < 1.0)) return INFINITY;
    // A rational approximation (relative error about 1e-9 over the whole range), then one
    // Newton step on the distribution function, which brings it to the precision of erfc.
    // Above the middle the upper tail is worked with: 1 - p is exact there, and small tail
    // probabilities keep their relative precision.
    const bool upper = p > 0.5;
    const double q = upper ? 1.0 - p : p;  // the lower tail's probability, 0 < q <= 0.5
    double x;
    constexpr double kLow = 0.02425;
    // The far tail is fitted in r = sqrt(-2 ln q), which grows slowly as q shrinks: q = 0.01 gives
    // r of about 3.03 and x of about -2.33.
    if (q < kLow) {
        const double r = std::sqrt(-2.0 * std::log(q));
        x = (((((-7.784894002430293e-03 * r - 3.223964580411365e-01) * r - 2.400758277161838e+00) * r -
               2.549732539343734e+00) *
                  r +
              4.374664141464968e+00) *
                 r +
             2.938163982698783e+00) /
            ((((7.784695709041462e-03 * r + 3.224671290700398e-01) * r + 2.445134137142996e+00) * r + 3.754408661907416e+00) *
                 r +
             1.0);
    } else {
        const double t = q - 0.5, r = t * t;
        x = (((((-3.969683028665376e+01 * r + 2.209460984245205e+02) * r - 2.759285104469687e+02) * r +
               1.383577518672690e+02) *
                  r -
              3.066479806614716e+01) *
                 r +
             2.506628277459239e+00) *
            t /
            (((((-5.447609879822406e+01 * r + 1.615858368580409e+02) * r - 1.556989798598866e+02) * r +
               6.680131188771972e+01) *
                  r -
              1.328068155288572e+01) *
                 r +
             1.0);
    }
    // Newton: x -= (Phi(x) - q) / phi(x), with Phi of the lower tail from erfc.
    constexpr double kInvSqrt2Pi = std::numbers::inv_sqrtpi / std::numbers::sqrt2;
    const double density = std::exp(-0.5 * x * x) * kInvSqrt2Pi;
    // The guard keeps an underflowed density from dividing by zero; the approximation then stands
    // as it is.
    if (density > 0.0) x -= (NormalCdf(x) - q) / density;
    // The distribution is symmetric, so the upper half mirrors the lower one: p = 0.975 gives q =
    // 0.025, x of about -1.96 and the result 1.96.
    return upper ? -x : x;
}

double DPrime(int hits, int misses, int falseAlarms, int correctRejections) {
    // Ten hits and no misses give 10.5 / 11, about 0.955, instead of 1, whose inverse would be
    // infinite. Without any trials the rate is 0.5, whose inverse is 0.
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

bool HasPossibleValues(const profiles::PlayerRecords& r) {
    if (r.count_correct < 0 || r.count_incorrect < 0) return false;
    size_t rounds = 0;
    bool lists = false;
    if (r.timeSpent) lists = true, rounds = std::max(rounds, r.timeSpent->size());
    if (r.correctAnswer) lists = true, rounds = std::max(rounds, r.correctAnswer->size());
    if (r.imgUsed) lists = true, rounds = std::max(rounds, r.imgUsed->size());
    // Added in 64 bits, since the sum of two int counts may exceed an int. When the only list
    // present is empty, the limit is 0 answers, not kMaxRounds.
    const int64_t answers = int64_t(r.count_correct) + r.count_incorrect;
    return answers <= int64_t(lists ? rounds : size_t(kMaxRounds));
}

bool IsPossibleDate(std::chrono::local_seconds when) {
    const int year = int(std::chrono::year_month_day{culture::DateOf(when)}.year());
    return year >= 1 && year <= 9999;
}

std::vector<double> RightAnswerTimes(const profiles::PlayerRecords& r) {
    std::vector<double> times;
    if (!r.correctAnswer || !r.timeSpent) return times;
    for (size_t i = 0; i < r.correctAnswer->size() && i < r.timeSpent->size(); ++i) {
        const float t = (*r.timeSpent)[i];
        // NaN has to be dropped here because Median sorts these values, and std::sort needs a
        // consistent order.
        if ((*r.correctAnswer)[i] && std::isfinite(t) && t >= 0) times.push_back(t);
    }
    return times;
}

GameMeasures MeasureGame(const profiles::PlayerRecords& r, std::string_view countdownFace) {
    GameMeasures m;
    m.accuracy = Accuracy(r);
    const size_t answered = r.correctAnswer ? r.correctAnswer->size() : 0;
    const size_t faces = r.imgUsed ? r.imgUsed->size() : 0;
    for (size_t i = 0; i < answered; ++i) {
        const bool right = (*r.correctAnswer)[i];
        if (i >= faces) continue;
        const auto& face = (*r.imgUsed)[i];
        const std::string* before = i > 0 ? (*r.imgUsed)[i - 1].operator->() : nullptr;
        const std::string_view beforeName = before ? std::string_view(*before) : i == 0 ? countdownFace : std::string_view();
        if (!face || face->empty() || beforeName.empty()) continue;
        const bool repeat = *face == beforeName;
        // The record holds only right or wrong, so the answer given is worked back from it: right
        // on a repeat and wrong on a new face both mean "same".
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
    // The number must be followed by an underscore and be at least 1: "face_3_12" gives 3, while
    // "face_3", "face_x_1" and "face_0_1" give 0.
    if (ec != std::errc() || end == name.data() || end == name.data() + name.size() || *end != '_' || stage < 1) return 0;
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
            // A missing game or one on another stage breaks the row, so games before and after a
            // stage change are not added up.
            if (!g || StageOfRecord(*g) != stage) return false;
            std::optional<double> accuracy = Accuracy(*g);
            if (!accuracy || !qualifies(*accuracy)) return false;
        }
        return true;
    };
    // Nine right of ten is just enough for the next stage, and five of ten just low enough for the
    // easier one.
    if (stage < stageCount && lastInARow(3, [](double a) { return a >= 0.9; })) return StageOffer::Next;
    if (stage > 1 && lastInARow(2, [](double a) { return a <= 0.5; })) return StageOffer::Easier;
    return StageOffer::None;
}

}  // namespace graphs
