// StartupManager: the progress text, the wait for a string table and the load of the main scene.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/testing/fixture.hpp"
#include "engine/text.hpp"
#include "localization/localization_manager.hpp"
#include "shell/startup_manager.hpp"

namespace {

using shell::StartupManager;

TEST(StartupManager, LoadingTextHasTwoDecimalsOfPercent) {
    struct Case {
        float progress;
        const char* text;
    };
    for (Case c : {Case{0.456f, "Loading: 45.60 %"}, Case{0.0f, "Loading: 0.00 %"}, Case{0.5f, "Loading: 50.00 %"},
                   Case{0.9f, "Loading: 90.00 %"}, Case{1.0f, "Loading: 100.00 %"}, Case{0.12345f, "Loading: 12.35 %"}}) {
        EXPECT_EQ(StartupManager::LoadingText(c.progress), c.text) << c.progress;
    }
}

// Lets the background part of a scene load advance one step at a time, from the test thread.
class Gate {
public:
    // Runs on the loader's worker: reports each fraction once the test has allowed that step.
    void Prepare(engine::LoadProgress& progress, const std::vector<float>& steps) {
        for (size_t i = 0; i < steps.size(); ++i) {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [&] { return allowed_ > i; });
            progress.Set(steps[i]);
            reached_ = i + 1;
            changed_.notify_all();
        }
    }
    // Lets one more step run and waits until the worker has reported it.
    void Step() {
        std::unique_lock lock(mutex_);
        size_t target = ++allowed_;
        changed_.notify_all();
        changed_.wait(lock, [&] { return reached_ >= target; });
    }
    void OpenAll() {
        std::lock_guard lock(mutex_);
        allowed_ = static_cast<size_t>(-1);
        changed_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    size_t allowed_ = 0;
    size_t reached_ = 0;
};

constexpr const char* kEnglishTable = R"({"language":"english","items":[{"key":"k","value":"v"}]})";

// The start-up scene: a language choice screen, the manager, and the loader with its label;
// the main scene's background part goes through the steps 0.25, 0.5 and 1 under a gate.
struct StartupScene {
    explicit StartupScene(bool languageStored) {
        if (languageStored) f->Settings().SetString("language", "english");
        f->Resources().AddText("localizedText_en", kEnglishTable);
        auto gate = gate_;
        engine::SceneDefinition main;
        main.prepare = [gate](engine::LoadProgress& p) { gate->Prepare(p, {0.25f, 0.5f, 1.0f}); };
        main.build = [](engine::Element& root) { root.AddChild("mainMenu"); };
        f->GetEngine().Scenes().Register("main", std::move(main));

        f->AddScreen("chooseLanguage");
        f->AddScreen("localization", false)->AddComponent<localization::LocalizationManager>();
        engine::Element* screen = f->AddScreen("loading", false);
        loader = screen->AddComponent<StartupManager>();
        label = screen->AddChild("lb_loading")->AddComponent<engine::Text>();
        loader->lb_loading = label;
        f->Root().FindChild("localization")->SetActive(true);
        screen->SetActive(true);
    }
    ~StartupScene() {
        // The worker may wait at the gate; the engine joins it when it goes.
        gate_->OpenAll();
        f.reset();
    }
    bool LabelShown() const { return label->element()->IsShown(); }
    bool MainSceneRunning() { return f->Root().FindChild("mainMenu") != nullptr; }
    // The worker ends a moment after its last step: frames run until the switch, within a bound.
    bool RunUntilMainScene() {
        for (int i = 0; i < 5000 && !MainSceneRunning(); ++i) {
            f->Frame();
            if (!MainSceneRunning()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return MainSceneRunning();
    }

    std::shared_ptr<Gate> gate_ = std::make_shared<Gate>();
    std::unique_ptr<engine::testing::Fixture> f = std::make_unique<engine::testing::Fixture>();
    StartupManager* loader = nullptr;
    engine::Text* label = nullptr;
};

TEST(StartupManager, WithAStoredLanguageTheLoadBeginsInTheFirstFrameAndTheLabelFollowsIt) {
    StartupScene s(/*languageStored=*/true);
    s.f->Frame();
    ASSERT_TRUE(s.LabelShown());
    EXPECT_EQ(s.label->text, "Loading: 0.00 %");

    // The engine gives the background part nine tenths of the bar; the scene switch the rest.
    s.gate_->Step();
    s.f->Frame();
    EXPECT_EQ(s.label->text, "Loading: 22.50 %");
    s.gate_->Step();
    s.f->Frame();
    EXPECT_EQ(s.label->text, "Loading: 45.00 %");
    EXPECT_FALSE(s.MainSceneRunning());

    s.gate_->Step();
    EXPECT_TRUE(s.RunUntilMainScene());
    // The start-up scene went with the loader; the manager was kept.
    ASSERT_NE(localization::LocalizationManager::instance, nullptr);
    EXPECT_TRUE(localization::LocalizationManager::instance->element()->IsShown());
}

TEST(StartupManager, OnAFirstStartNothingLoadsUntilALanguageIsChosen) {
    StartupScene s(/*languageStored=*/false);
    s.f->RunFrames(30);
    EXPECT_FALSE(s.LabelShown());
    EXPECT_TRUE(s.label->text.empty());

    // What the language choice control does.
    localization::LocalizationManager::instance->LoadLocalizedText("en");
    s.f->Frame();
    EXPECT_TRUE(s.LabelShown());
    EXPECT_EQ(s.label->text, "Loading: 0.00 %");
    s.gate_->OpenAll();
    EXPECT_TRUE(s.RunUntilMainScene());
}

TEST(StartupManager, AnUnknownSceneLeavesTheLabelAtTheStart) {
    StartupScene s(/*languageStored=*/true);
    s.loader->sceneName = "nowhere";
    s.f->RunFrames(5);
    EXPECT_TRUE(s.f->Logged("Scene nowhere is not known"));
    EXPECT_EQ(s.label->text, "Loading: 0.00 %");
    EXPECT_FALSE(s.MainSceneRunning());
}

}  // namespace
