// A whole game through the fixture, from the stage to the result, ends with one record of it
// appended to the default player in the save file.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "culture/date_time.hpp"
#include "game_screen.hpp"
#include "profiles/data_controller.hpp"
#include "profiles/save_file.hpp"
#include "profiles/save_file_codec.hpp"

namespace {

using gametest::GameScreen;

// The profiles of the save file in the fixture's data folder, read straight from the disk.
std::vector<profiles::SaveFileCodec::Profile> ProfilesOnDisk(engine::testing::Fixture& f) {
    // Without a readable file the list comes back empty, so the size check in the test fails
    // instead of the helper. Data that cannot be decoded also gives an empty list, but records the
    // error first.
    auto bytes = profiles::SaveFile::Read(f.DataFolder() / "playerInfo.dat");
    if (!bytes) return {};
    std::string error;
    auto profiles = profiles::SaveFileCodec::Decode(*bytes, &error);
    EXPECT_TRUE(profiles) << error;
    return profiles ? *profiles : std::vector<profiles::SaveFileCodec::Profile>{};
}

// The result points into the caller's vector, which must outlive it; it is null when no profile
// has the id.
const profiles::SavedProfile* ProfileOnDisk(const std::vector<profiles::SaveFileCodec::Profile>& profiles, int32_t id) {
    for (const auto& p : profiles)
        if (p.id == id) return &p.profile;
    return nullptr;
}

TEST(GameRecord, AFullGameByKeysAppendsOneRecordToTheDefaultPlayer) {
    // Ten rounds mix right and wrong answers; a single round checks that the first answer, which
    // is also the last, is recorded.
    for (int32_t rounds : {10, 1}) {
        SCOPED_TRACE(::testing::Message() << rounds << " rounds");
        engine::testing::Fixture f;
        // DataController is used without an object, so its state would carry over from the
        // previous pass. It is reset once the new fixture exists.
        profiles::DataController::ResetForTests();
        ASSERT_TRUE(profiles::DataController::SaveUsername("Ann", "cat"));
        // The order matters: the player saved last becomes the default, and Ann's id is the one
        // just below Ben's.
        ASSERT_TRUE(profiles::DataController::SaveUsername("Ben", "dog"));
        const int32_t ben = profiles::DataController::GetDefaultUserID();

        gametest::GameScreenOptions options;
        options.rounds = rounds;
        options.pictures = 4;
        GameScreen s(f, options);
        s.RunToFirstFace();
        std::vector<float> times;
        std::vector<bool> rights;
        std::vector<std::string> faces;
        for (int32_t round = 0; round < rounds; ++round) {
            ASSERT_TRUE(s.game->clickable && s.game->playExist) << "round " << round;
            // Answer after 0.2 s, 0.25 s, ...; every second answer is wrong.
            const int frames = 4 + round;
            // The key press below runs the last of the frames. In round 0 that is 3 + 1 frames of
            // 0.05 s, or 0.2 s.
            f.RunFrames(frames - 1, 0.05f);
            bool right = round % 2 == 0;
            // Noted before the key press, which starts the change to the next face.
            faces.push_back(s.face->sprite->name);
            // A claims "same" and S "different". A right answer to a repeated face is A, and so is
            // a wrong answer to a new one; the other two cases take S.
            s.FrameWithKeys({s.FaceIsSame() == right ? engine::Key::A : engine::Key::S});
            times.push_back(0.05f * static_cast<float>(frames));
            rights.push_back(right);
            // Exactly the length of the lock. The round time counts from when answers open, so a
            // longer wait would be added to the next round's time.
            f.Advance(0.45f, 0.05f);
        }
        ASSERT_TRUE(s.groupResult->ActiveSelf());
        // The even rounds are right: 10 rounds give 5 and 5, 1 round gives 1 and 0.
        const int32_t correct = (rounds + 1) / 2;
        const int32_t incorrect = rounds / 2;
        EXPECT_EQ(s.resultCorrect->text, "Correct:  " + std::to_string(correct));
        EXPECT_EQ(s.resultIncorrect->text, "Wrong:  " + std::to_string(incorrect));

        auto profiles = ProfilesOnDisk(f);
        ASSERT_EQ(profiles.size(), 2u);
        const profiles::SavedProfile* ann = ProfileOnDisk(profiles, ben - 1);
        const profiles::SavedProfile* saved = ProfileOnDisk(profiles, ben);
        ASSERT_TRUE(ann && saved);
        EXPECT_TRUE(ann->list_records->empty()) << "only the default player gets the record";
        ASSERT_EQ(saved->list_records->size(), 1u);
        const profiles::PlayerRecords& record = saved->list_records->front();
        EXPECT_EQ(record.count_correct, correct);
        EXPECT_EQ(record.count_incorrect, incorrect);
        ASSERT_EQ(record.timeSpent->size(), static_cast<size_t>(rounds));
        // The game adds up frame times in floating point, so the sums are compared with a
        // tolerance.
        for (size_t k = 0; k < times.size(); ++k) EXPECT_NEAR((*record.timeSpent)[k], times[k], 1e-4) << k;
        EXPECT_EQ(*record.correctAnswer, rights);
        EXPECT_EQ(*record.imgUsed, profiles::PlayerRecords::Names(faces.begin(), faces.end()));
        EXPECT_EQ(*record.imgInit, faces.back()) << "the record's face is the face of the last round";
        auto when = culture::ParseDateTime(*record.date);
        ASSERT_TRUE(when) << *record.date;
        // The date comes from the real clock, not from the fixture's simulated time, hence the
        // wide margin.
        EXPECT_LE(std::chrono::abs(culture::LocalNow() - *when), std::chrono::seconds(60));
        // The data in memory must hold the one record too, not only the file.
        EXPECT_EQ(profiles::DataController::GetDefaultPlayerData()->list_records->size(), 1u);
    }
}

TEST(GameRecord, WithoutADefaultPlayerTheGameEndsAndNothingIsWritten) {
    engine::testing::Fixture f;
    profiles::DataController::ResetForTests();
    gametest::GameScreenOptions options;
    options.rounds = 1;
    GameScreen s(f, options);
    s.RunToFirstFace();
    // With a single round, any answer ends the game, right or wrong.
    s.FrameWithKeys({engine::Key::A});
    EXPECT_TRUE(s.groupResult->ActiveSelf());
    // Not even an empty save file may appear.
    EXPECT_FALSE(std::filesystem::exists(f.DataFolder() / "playerInfo.dat"));
}

}  // namespace
