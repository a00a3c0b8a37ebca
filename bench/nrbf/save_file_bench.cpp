// The save file's codec against Mono's BinaryFormatter, side by side in one run, on one store of
// the game's own shape (100 profiles x 1,000 records x 10 rounds, face names shared the way the
// game shares them) and one file: both read the same bytes and write the same store. The two
// sides run interleaved, with the same warm-up and the same number of timed runs; medians.
//   nrbf_save_bench [runs]           the comparison, as "key value" lines
//   nrbf_save_bench --store FILE     only writes that store to FILE (for the game's benchmarks)
//   nrbf_save_bench --read FILE      reads and decodes FILE once, as a fresh process does at start
//   nrbf_save_bench --touch FILE     reads FILE and touches every byte: memory speed, the floor
//                                    of any read (both print "key value" lines)
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "profiles/save_file.hpp"
#include "profiles/save_file_codec.hpp"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

std::vector<profiles::SaveFileCodec::Profile> MakeStore(int profiles, int records, int rounds) {
    std::mt19937 random(20240301);
    std::uniform_real_distribution<float> seconds(0.4f, 6.0f);
    std::uniform_int_distribution<int> face(1, 10);
    std::vector<profiles::SaveFileCodec::Profile> store;
    for (int p = 0; p < profiles; ++p) {
        profiles::SaveFileCodec::Profile profile;
        profile.id = p + 1;
        profile.profile.name = "Player " + std::to_string(p + 1);
        profile.profile.avatarName = "avatar_" + std::to_string(p % 16);
        auto& list = profile.profile.list_records.emplace();
        list.reserve(static_cast<std::size_t>(records));
        for (int r = 0; r < records; ++r) {
            const int minute = r * 37 + p;
            char date[32];
            std::snprintf(date, sizeof date, "%02d/%02d/2024 %02d:%02d:%02d", 1 + (r / 28) % 12, 1 + r % 28,
                          (minute / 60) % 24, minute % 60, (r * 13) % 60);
            const int stage = 1 + r % 6;
            std::vector<float> spent(static_cast<std::size_t>(rounds));
            std::vector<bool> answers(static_cast<std::size_t>(rounds));
            std::vector<std::string> used(static_cast<std::size_t>(rounds));
            int correct = 0;
            for (int i = 0; i < rounds; ++i) {
                spent[static_cast<std::size_t>(i)] = seconds(random);
                answers[static_cast<std::size_t>(i)] = random() % 4 != 0;
                correct += answers[static_cast<std::size_t>(i)];
                // A face's name is the picture's: one text for every use of that picture.
                char name[16];
                std::snprintf(name, sizeof name, "face_%d_%02d", stage, face(random));
                used[static_cast<std::size_t>(i)] = name;
            }
            std::string init = used.front();
            list.emplace_back(date, std::move(init), correct, rounds - correct, std::move(spent), std::move(answers),
                              std::move(used));
        }
        store.push_back(std::move(profile));
    }
    return store;
}

double Ms(Clock::time_point from) { return std::chrono::duration<double, std::milli>(Clock::now() - from).count(); }

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// Mono's side, a process that answers one timing request per line.
class Mono {
public:
    bool Start(const fs::path& file) {
#if defined(MONO_PROGRAM) && defined(BENCH_EXE)
        int in[2], out[2];
        if (::pipe(in) != 0 || ::pipe(out) != 0) return false;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(in[0], 0);
            ::dup2(out[1], 1);
            ::close(in[1]);
            ::close(out[0]);
            ::execl(MONO_PROGRAM, MONO_PROGRAM, BENCH_EXE, file.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(in[0]);
        ::close(out[1]);
        to_ = ::fdopen(in[1], "w");
        from_ = ::fdopen(out[0], "r");
        return std::fscanf(from_, " ready profiles %ld records %ld bytes %ld", &profiles, &records, &bytes) == 3;
#else
        (void)file;
        return false;
#endif
    }
    double Time(const char* what) {
        std::fprintf(to_, "%s\n", what);
        std::fflush(to_);
        double ms = -1;
        if (std::fscanf(from_, " %lf", &ms) != 1) return -1;
        return ms;
    }
    ~Mono() {
        if (to_) std::fclose(to_);
        if (from_) std::fclose(from_);
        if (pid_ > 0) ::waitpid(pid_, nullptr, 0);
    }
    long profiles = 0, records = 0, bytes = 0;

private:
    pid_t pid_ = -1;
    FILE* to_ = nullptr;
    FILE* from_ = nullptr;
};

}  // namespace

// What a fresh process reading FILE once costs: the time, the faults and the peak memory.
int ReadOnce(const char* file, bool decode) {
    rusage before{};
    getrusage(RUSAGE_SELF, &before);
    const auto start = Clock::now();
    std::size_t records = 0;
    std::size_t bytes = 0;
    uint64_t sum = 0;
    if (decode) {
        // As the game reads its store: in pieces, never the whole file in memory.
        std::optional<profiles::SaveFile::FileIdentity> identity;
        auto back = profiles::SaveFileCodec::Load(file, nullptr, nullptr, &identity);
        if (!back) return 1;
        bytes = identity ? static_cast<std::size_t>(identity->size) : 0;
        for (const auto& p : *back) records += p.profile.list_records ? p.profile.list_records->size() : 0;
    } else {
        auto read = profiles::SaveFile::Read(file);
        if (!read) return 1;
        bytes = read->size();
        for (uint8_t b : *read) sum += b;
    }
    const double ms = Ms(start);
    rusage after{};
    getrusage(RUSAGE_SELF, &after);
    std::printf("%s_ms %.2f\n", decode ? "read" : "touch", ms);
    std::printf("bytes %zu\n", bytes);
    std::printf("records %zu\n", records);
    std::printf("checksum %llu\n", static_cast<unsigned long long>(sum));
    std::printf("minor_faults %ld\n", after.ru_minflt - before.ru_minflt);
    std::printf("major_faults %ld\n", after.ru_majflt - before.ru_majflt);
    std::printf("peak_rss_mb %.1f\n", static_cast<double>(after.ru_maxrss) / 1024.0);
    return 0;
}

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--read") == 0) return ReadOnce(argv[2], true);
    if (argc == 3 && std::strcmp(argv[1], "--touch") == 0) return ReadOnce(argv[2], false);
    const auto store = MakeStore(100, 1000, 10);
    std::vector<profiles::SaveFileCodec::Entry> entries;
    for (const auto& p : store) entries.push_back({p.id, &p.profile});
    const std::vector<uint8_t> bytes = profiles::SaveFileCodec::Encode(entries);
    if (argc == 3 && std::strcmp(argv[1], "--store") == 0) {
        auto result = profiles::SaveFile::Write(argv[2], bytes, false);
        if (!result.ok) std::fprintf(stderr, "%s\n", result.error.c_str());
        return result.ok ? 0 : 1;
    }
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    const int warmup = 2;

    const fs::path folder = fs::temp_directory_path() / ("facematch-bench-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const fs::path file = folder / "playerInfo.dat";
    if (!profiles::SaveFile::Write(file, bytes, false).ok) return 1;

    Mono mono;
    const bool haveMono = mono.Start(file);
    std::vector<double> ourRead, ourWrite, ourSave, ourStream, touch, monoRead, monoWrite;
    std::size_t records = 0;
    for (int i = 0; i < warmup + runs; ++i) {
        const bool timed = i >= warmup;
        auto start = Clock::now();
        auto back = profiles::SaveFileCodec::Load(file);
        double r = Ms(start);
        records = 0;
        if (back)
            for (const auto& p : *back) records += p.profile.list_records->size();
        start = Clock::now();
        auto encoded = profiles::SaveFileCodec::Encode(entries);
        double w = Ms(start);
        start = Clock::now();
        auto again = profiles::SaveFileCodec::Encode(entries);
        bool saved = profiles::SaveFile::Write(folder / "saved.dat", again, true).ok;
        double s = Ms(start);
        if (!saved || encoded.size() != bytes.size()) return 1;
        // As the game saves: encoded straight into the file as it is written.
        start = Clock::now();
        const bool streamed = profiles::SaveFile::Write(
                                  folder / "streamed.dat",
                                  [&](const profiles::SaveFile::Sink& sink) {
                                      profiles::SaveFileCodec::Encode(entries, sink);
                                  },
                                  true)
                                  .ok;
        double st = Ms(start);
        if (!streamed) return 1;
        // Memory speed: the same file read and every byte touched.
        start = Clock::now();
        auto raw = profiles::SaveFile::Read(file);
        uint64_t sum = 0;
        if (raw)
            for (uint8_t b : *raw) sum += b;
        double t = Ms(start);
        if (!raw || sum == 0) return 1;
        double mr = haveMono ? mono.Time("read") : -1;
        double mw = haveMono ? mono.Time("write") : -1;
        if (!timed) continue;
        ourRead.push_back(r);
        ourWrite.push_back(w);
        ourSave.push_back(s);
        ourStream.push_back(st);
        touch.push_back(t);
        monoRead.push_back(mr);
        monoWrite.push_back(mw);
    }
    fs::remove_all(folder);
    std::printf("store 100x1000x10 records_read %zu runs %d warmup %d\n", records, runs, warmup);
    std::printf("ours_read_ms %.1f\n", Median(ourRead));
    std::printf("ours_write_ms %.1f\n", Median(ourWrite));
    std::printf("ours_save_ms %.1f\n", Median(ourSave));
    std::printf("ours_stream_save_ms %.1f\n", Median(ourStream));
    std::printf("touch_ms %.2f\n", Median(touch));
    std::printf("ours_bytes %zu\n", bytes.size());
    if (!haveMono) {
        std::printf("mono missing\n");
        return 0;
    }
    std::printf("mono_read_ms %.1f\n", Median(monoRead));
    std::printf("mono_write_ms %.1f\n", Median(monoWrite));
    std::printf("mono_bytes %ld\n", mono.bytes);
    std::printf("mono_records %ld\n", mono.records);
    return 0;
}
