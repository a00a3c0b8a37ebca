// What a finished game tells beyond right and wrong: repeats spotted and missed, new faces
// taken for repeats, the sensitivity d', the usual answer time, and the stage it was played on.
#pragma once

#include <chrono>
#include <optional>
#include <string_view>
#include <vector>

#include "profiles/player_records.hpp"

namespace graphs {

struct GameMeasures {
    int spottedRepeats = 0;  // the face was the one before, and the player said "same"
    int missedRepeats = 0;   // the face was the one before, and the player said "different"
    int falseRepeats = 0;    // a new face, and the player said "same"
    int newSeenAsNew = 0;    // a new face, and the player said "different"
    int Repeats() const { return spottedRepeats + missedRepeats; }
    int NewFaces() const { return falseRepeats + newSeenAsNew; }
    // Sensitivity: how well repeats are told from new faces (0: chance), with the log-linear
    // correction, so that a perfect game stays finite.
    double dPrime = 0.0;
    // The median time of the right answers, in seconds; none when no answer was right.
    std::optional<double> medianRightSeconds;
    // Right answers of all answers (the game's own counts); none for a game without answers.
    std::optional<double> accuracy;
};

// Measures one game. For each round from the second on, the right answer is "same" exactly
// when its face is the previous round's face. The first round is compared with the face shown
// during the countdown, which the record does not hold: only the game that just ended knows it
// and passes it as `countdownFace`; without it the first round is left out of the four counts.
// A round whose face, answer or predecessor is missing is left out too. Answer times count for
// every round with a known right answer.
GameMeasures MeasureGame(const profiles::PlayerRecords& record, std::string_view countdownFace = {});

// Whether a record's counts are ones a game can have: not negative, and not more answers than
// the record has rounds (the longest of its per-round lists; without any list, kMaxRounds).
// A record that fails is one the report cannot read; it stays in the store as it is.
inline constexpr int kMaxRounds = 1000;
bool HasPossibleValues(const profiles::PlayerRecords& record);
// A date a game can have been played on: the years 1 to 9999 (a date text may say year 0).
bool IsPossibleDate(std::chrono::local_seconds when);

// The times of a game's right answers, in round order; rounds without a usable time are left out.
std::vector<double> RightAnswerTimes(const profiles::PlayerRecords& record);

// d' = z(hit rate) - z(false-alarm rate), each rate as (count + 0.5) / (trials + 1).
double DPrime(int hits, int misses, int falseAlarms, int correctRejections);

// The inverse of the standard normal distribution function, for 0 < p < 1.
double InverseNormal(double p);

// The middle value (the mean of the two middle values for an even count); none when empty.
std::optional<double> Median(std::vector<double> values);

// The stage a face belongs to: the game's pictures are named "face_<stage>_<number>". 0 when
// the name does not say (pictures of another origin).
int StageOfFace(std::string_view faceName);
// The stage of a game: that of its faces (the first named one); 0 when unknown.
int StageOfRecord(const profiles::PlayerRecords& record);

// The offer the result screen makes after a game: a harder or an easier stage, or none. It
// is only an offer: the player chooses.
enum class StageOffer { None, Next, Easier };

// Games oldest first. Three games in a row on `stage` with at least 90 % right offer the next
// stage (when there is one); two in a row with at most 50 % right offer the easier one.
StageOffer OfferAfter(const std::vector<const profiles::PlayerRecords*>& games, int stage, int stageCount);

}  // namespace graphs
