// Reaching the running engine's services, with quiet stand-ins when no engine runs.
#include "engine/services.hpp"

#include <cstdio>
#include <map>

#include "engine/engine.hpp"
#include "engine/headless_ble_central.hpp"
#include "engine/default_random.hpp"
#include "engine/log_text.hpp"
#include "engine/memory_settings_store.hpp"

namespace engine {

namespace {
class StderrLog final : public LogService {
public:
    void Write(std::string_view line) override {
        limiter_.Write(line, [](std::string_view l) { std::fprintf(stderr, "%.*s\n", static_cast<int>(l.size()), l.data()); });
    }

private:
    LogLimiter limiter_;
};
class NoResources final : public ResourceStore {
public:
    std::shared_ptr<const Sprite> LoadSprite(std::string_view) override { return nullptr; }
    std::vector<std::shared_ptr<const Sprite>> LoadAllSprites(std::string_view) override { return {}; }
    std::shared_ptr<const AudioClip> LoadAudio(std::string_view) override { return nullptr; }
    std::optional<std::string> LoadText(std::string_view) override { return std::nullopt; }
};
class NoAudio final : public AudioService {
public:
    uint64_t Play(const AudioClip&, float) override { return 0; }
    void SetVolume(uint64_t, float) override {}
    bool IsPlaying(uint64_t) const override { return false; }
    void Stop(uint64_t) override {}
};
class FixedDisplay final : public DisplayService {
public:
    int Width() const override { return 1920; }
    int Height() const override { return 1080; }
    float Dpi() const override { return 96.0f; }
};
class CurrentFolderApp final : public ApplicationService {
public:
    std::filesystem::path DataFolder() const override { return std::filesystem::current_path(); }
    void OpenURL(std::string_view) override {}
};

template <class T>
T& Fallback() {
    static T instance;
    return instance;
}

ServiceSet* Set() { return Engine::Current() ? &Engine::Current()->Services() : nullptr; }
}  // namespace

bool IsAssetPath(std::string_view file) {
    if (file.empty() || file.front() == '/' || file.find_first_of("\\:") != std::string_view::npos) return false;
    size_t start = 0;
    while (start <= file.size()) {
        size_t end = file.find('/', start);
        if (end == std::string_view::npos) end = file.size();
        if (file.substr(start, end - start) == "..") return false;
        start = end + 1;
    }
    return true;
}

std::optional<std::string> ReadAll(ByteStream& stream) {
    std::string out;
    if (int64_t size = stream.Size(); size > 0) out.reserve(static_cast<size_t>(size));
    char buffer[16384];
    while (size_t n = stream.Read(buffer, sizeof buffer)) out.append(buffer, n);
    // A short read is the end or a failure; a stream that knows its size tells them apart.
    if (int64_t size = stream.Size(); size >= 0 && static_cast<int64_t>(out.size()) != size) return std::nullopt;
    return out;
}

namespace {
// The running engine's service held in `member`, or the quiet stand-in `F` when there is none.
template <class F, class T>
T& ServiceOr(std::unique_ptr<T> ServiceSet::*member) {
    if (auto* s = Set(); s && s->*member) return *(s->*member);
    return Fallback<F>();
}
}  // namespace

// Lines often carry outside text (names, messages, paths): they are escaped on the way in.
void Log(std::string_view line) { ServiceOr<StderrLog>(&ServiceSet::log).Write(EscapeLogText(line)); }
SettingsStore& Settings() { return ServiceOr<MemorySettingsStore>(&ServiceSet::settings); }
ResourceStore& Resources() { return ServiceOr<NoResources>(&ServiceSet::resources); }
AudioService& Audio() { return ServiceOr<NoAudio>(&ServiceSet::audio); }
RandomService& Random() { return ServiceOr<DefaultRandom>(&ServiceSet::random); }
DisplayService& Display() { return ServiceOr<FixedDisplay>(&ServiceSet::display); }
ApplicationService& App() { return ServiceOr<CurrentFolderApp>(&ServiceSet::app); }
Input& InputState() {
    if (Engine* e = Engine::Current()) return e->GetInput();
    return Fallback<Input>();
}
BleCentral& Ble() {
    // A host without a radio still answers every call (the engine drains what it set here):
    // initialize reports that there is none, and a connect attempt ends at once.
    auto none = [] {
        auto b = std::make_unique<HeadlessBleCentral>();
        b->initializeError = "No Bluetooth LE service on this host";
        return b;
    };
    if (auto* s = Set()) {
        if (!s->ble) s->ble = none();
        return *s->ble;
    }
    static std::unique_ptr<HeadlessBleCentral> outside = none();
    return *outside;
}
SceneManager& Scenes() {
    if (Engine* e = Engine::Current()) return e->Scenes();
    return Fallback<SceneManager>();
}

float TimeScale() { return Engine::Current() ? Engine::Current()->EffectiveTimeScale() : 1.0f; }
void SetTimeScale(float scale) {
    if (Engine* e = Engine::Current()) e->timeScale = scale < 0.0f ? 0.0f : scale;
}
float DeltaTime() { return Engine::Current() ? Engine::Current()->DeltaTime() : 0.0f; }
float UnscaledDeltaTime() { return Engine::Current() ? Engine::Current()->UnscaledDeltaTime() : 0.0f; }
double Time() { return Engine::Current() ? Engine::Current()->ScaledTime() : 0.0; }

}  // namespace engine
