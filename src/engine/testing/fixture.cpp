// The headless test engine.
#include "engine/testing/fixture.hpp"

#include <algorithm>
#include <cmath>
#include <random>

#include "engine/default_random.hpp"

namespace engine::testing {

namespace {
// Runs a real Engine on headless services so that a test can step it frame by frame. The
// constructor also activates an empty scene, so Root works at once. The input helpers queue events
// and then run frames in which the engine can take them. Each fixture owns a fresh temporary data
// folder, removed when it is destroyed.
std::filesystem::path MakeTempFolder() {
    std::random_device rd;
    auto base = std::filesystem::temp_directory_path();
    for (;;) {
        auto p = base / ("facematch-test-" + std::to_string(rd()) + std::to_string(rd()));
        std::error_code ec;
        // False also means that the folder already exists, so a taken name leads to another draw
        // instead of a shared folder.
        if (std::filesystem::create_directory(p, ec)) return p;
    }
}
}  // namespace

Fixture::Fixture(FixtureOptions options) : data_(MakeTempFolder()) {
    ServiceSet s;
    auto log = std::make_unique<CapturingLog>();
    log->echo = options.echoLog;
    // Taken before the move below; the engine owns the service, so this pointer is valid only
    // while engine_ lives.
    log_ = log.get();
    auto resources = std::make_unique<MemoryResourceStore>(options.assetRoot);
    resources_ = resources.get();
    auto settings = std::make_unique<MemorySettingsStore>();
    settings_ = settings.get();
    auto audio = std::make_unique<HeadlessAudio>();
    audio_ = audio.get();
    auto screen = std::make_unique<HeadlessDisplay>(options.width, options.height, options.dpi);
    display_ = screen.get();
    auto app = std::make_unique<HeadlessApp>(data_);
    app_ = app.get();
    s.log = std::move(log);
    s.resources = std::move(resources);
    s.settings = std::move(settings);
    s.audio = std::move(audio);
    s.random = std::make_unique<DefaultRandom>(options.seed);
    s.display = std::move(screen);
    s.app = std::move(app);
    auto ble = std::make_unique<HeadlessBleCentral>();
    ble_ = ble.get();
    s.ble = std::move(ble);
    engine_ = std::make_unique<Engine>(std::move(s));
    // Prepare may be null because the scene manager tests it, but build is called untested and so
    // needs an empty function.
    engine_->Scenes().Register("test", {nullptr, [](Element&) {}});
    engine_->Scenes().LoadScene("test");
    // LoadScene only records the name; this direct Update activates the scene without running a
    // frame.
    engine_->Scenes().Update();
}

Fixture::~Fixture() {
    // The engine and its services go before the folder they were given.
    engine_.reset();
    // With an error code, a failed removal does not throw out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(data_, ec);
}

Element& Fixture::Root() { return engine_->Scenes().Current()->Root(); }

Element* Fixture::AddScreen(const std::string& name, bool active) {
    Element* e = Root().AddChild(name, false);
    e->Stretch();
    e->SetActive(active);
    return e;
}

void Fixture::RunFrames(int count, float dt) {
    for (int i = 0; i < count; ++i) Frame(dt);
}

void Fixture::Advance(float seconds, float dt) {
    // Rounds to whole frames: 0.5 seconds in steps of 0.3 runs 2 frames, which is 0.6 seconds.
    int frames = static_cast<int>(std::lround(seconds / dt));
    RunFrames(frames, dt);
}

void Fixture::PressKey(Key key) {
    engine_->GetInput().PushKeyDown(key);
    Frame();
    // Queued after the frame, so the release is not handled until a later one runs.
    engine_->GetInput().PushKeyUp(key);
}

void Fixture::Click(Element* e) {
    if (!e) return;
    Vec2 c = e->WorldRect().Center() * engine_->CanvasScale();
    engine_->GetInput().PushPointer(PointerAction::Down, c);
    engine_->GetInput().PushPointer(PointerAction::Up, c);
    Frame();
}

void Fixture::Drag(Vec2 from, Vec2 to, int steps) {
    float s = engine_->CanvasScale();
    auto& in = engine_->GetInput();
    in.PushPointer(PointerAction::Down, from * s);
    Frame();
    // Starts at 1 because the press was already at from: 4 steps from 0 to 100 move to 25, 50, 75
    // and 100, each in its own frame.
    for (int i = 1; i <= steps; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(steps);
        in.PushPointer(PointerAction::Move, (from + (to - from) * t) * s);
        Frame();
    }
    in.PushPointer(PointerAction::Up, to * s);
    Frame();
}

void Fixture::TypeText(const std::string& utf8) {
    engine_->GetInput().PushText(utf8);
    Frame();
}

bool Fixture::Logged(std::string_view line) const { return CountLogged(line) > 0; }

int Fixture::CountLogged(std::string_view line) const {
    // Counts whole lines, not parts of them; text sent through Log is escaped first, so pass the
    // escaped form.
    return static_cast<int>(std::count(log_->lines.begin(), log_->lines.end(), line));
}

}  // namespace engine::testing
