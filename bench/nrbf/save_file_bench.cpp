// Writes and reads a store of 100 profiles x 1,000 records x 20 rounds with our codec and with
// Mono's BinaryFormatter in the same run, and prints the times, the file sizes and the ratios.
//   nrbf_save_bench [repeats]
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "profiles/save_file_codec.hpp"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

std::vector<profiles::SaveFileCodec::Profile> MakeStore(int profiles, int records, int rounds) {
    std::mt19937 random(20240301);
    std::uniform_real_distribution<float> seconds(0.4f, 6.0f);
    std::uniform_int_distribution<int> face(1, 24);
    std::vector<profiles::SaveFileCodec::Profile> store;
    for (int p = 0; p < profiles; ++p) {
        profiles::SaveFileCodec::Profile profile;
        profile.id = p + 1;
        profile.profile.name = "Player " + std::to_string(p + 1);
        profile.profile.avatarName = "avatar_" + std::to_string(p % 12);
        auto& list = profile.profile.list_records.emplace();
        list.reserve(static_cast<std::size_t>(records));
        for (int r = 0; r < records; ++r) {
            const int minute = r * 37 + p;
            char date[32];
            std::snprintf(date, sizeof date, "%02d/%02d/2024 %02d:%02d:%02d", 1 + (r / 28) % 12, 1 + r % 28,
                          (minute / 60) % 24, minute % 60, (r * 13) % 60);
            std::vector<float> spent(static_cast<std::size_t>(rounds));
            std::vector<bool> answers(static_cast<std::size_t>(rounds));
            std::vector<std::string> used(static_cast<std::size_t>(rounds));
            int correct = 0;
            for (int i = 0; i < rounds; ++i) {
                spent[static_cast<std::size_t>(i)] = seconds(random);
                answers[static_cast<std::size_t>(i)] = random() % 4 != 0;
                correct += answers[static_cast<std::size_t>(i)];
                used[static_cast<std::size_t>(i)] = "face_" + std::to_string(1 + p % 6) + "_" + std::to_string(face(random));
            }
            list.emplace_back(date, used.back(), correct, rounds - correct, std::move(spent), std::move(answers),
                              std::move(used));
        }
        store.push_back(std::move(profile));
    }
    return store;
}

template <typename F>
double BestMilliseconds(int repeats, F&& f) {
    double best = 1e300;
    for (int i = 0; i < repeats; ++i) {
        const auto start = Clock::now();
        f();
        best = std::min(best, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    return best;
}

struct MonoResult {
    bool ok = false;
    double serialize_ms = 0, deserialize_ms = 0;
    long bytes = 0, records = 0;
};

MonoResult RunMono(const fs::path& file, int repeats) {
    MonoResult m;
    const std::string command = std::string("'") + MONO_PROGRAM + "' '" + BENCH_EXE + "' '" + file.string() + "' " +
                                std::to_string(repeats);
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return m;
    long profiles = 0;
    m.ok = std::fscanf(pipe, "profiles %ld records %ld serialize_ms %lf deserialize_ms %lf bytes %ld", &profiles,
                       &m.records, &m.serialize_ms, &m.deserialize_ms, &m.bytes) == 5;
    m.ok = ::pclose(pipe) == 0 && m.ok;
    return m;
}

}  // namespace

int main(int argc, char** argv) {
    const int repeats = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const auto store = MakeStore(100, 1000, 20);
    std::vector<profiles::SaveFileCodec::Entry> entries;
    for (const auto& p : store) entries.push_back({p.id, &p.profile});

    std::vector<uint8_t> bytes;
    const double write_ms = BestMilliseconds(repeats, [&] { bytes = profiles::SaveFileCodec::Encode(entries); });
    std::size_t records = 0;
    const double read_ms = BestMilliseconds(repeats, [&] {
        const auto back = profiles::SaveFileCodec::Decode(bytes);
        records = 0;
        if (back) {
            for (const auto& p : *back) records += p.profile.list_records->size();
        }
    });
    std::printf("store: 100 profiles x 1000 records x 20 rounds (%zu records read back)\n", records);
    std::printf("ours:             write %8.1f ms   read %8.1f ms   file %10zu bytes   (best of %d)\n", write_ms,
                read_ms, bytes.size(), repeats);

    const fs::path file = fs::temp_directory_path() / ("facematch-bench-" + std::to_string(::getpid()) + ".dat");
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                 static_cast<std::streamsize>(bytes.size()));
#if defined(MONO_PROGRAM) && defined(BENCH_EXE)
    const int mono_repeats = std::max(1, repeats / 2);
    const MonoResult mono = RunMono(file, mono_repeats);
    fs::remove(file);
    if (!mono.ok) {
        std::printf("BinaryFormatter: Mono did not run or did not read our file\n");
        return 1;
    }
    std::printf("BinaryFormatter:  write %8.1f ms   read %8.1f ms   file %10ld bytes   (best of %d, Mono)\n",
                mono.serialize_ms, mono.deserialize_ms, mono.bytes, mono_repeats);
    std::printf("ratio (BinaryFormatter / ours): write %.1fx   read %.1fx   size %.3f (ours / theirs)\n",
                mono.serialize_ms / write_ms, mono.deserialize_ms / read_ms,
                static_cast<double>(bytes.size()) / static_cast<double>(mono.bytes));
    std::printf("Mono read our file back: %ld records\n", mono.records);
#else
    fs::remove(file);
    std::printf("BinaryFormatter: mono was not found when this was built\n");
#endif
    return 0;
}
