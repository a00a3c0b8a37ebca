// Scenes by name: building them, loading them in the background with progress, and switching.
#pragma once

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>

#include "engine/element.hpp"

namespace engine {

// Reports how far the background part of a scene load has come (0 to 1).
class LoadProgress {
public:
    void Set(float fraction) { fraction_.store(fraction); }
    float Get() const { return fraction_.load(); }

private:
    std::atomic<float> fraction_{0.0f};
};

struct SceneDefinition {
    // Work that may run on a background thread before the scene is built (decoding pictures).
    std::function<void(LoadProgress&)> prepare;
    // Builds the scene's screens under its root, on the main thread.
    std::function<void(Element& root)> build;
};

// One scene: a root element (the canvas) whose children are the screens.
class Scene {
public:
    explicit Scene(std::string name);
    ~Scene();
    const std::string& Name() const { return name_; }
    Element& Root() { return *root_; }
    bool running = false;

private:
    std::string name_;
    std::unique_ptr<Element> root_;
};

// An asynchronous load: progress runs to 0.9 while the background part works, and is 1 once
// the new scene has replaced the old one.
class SceneLoad {
public:
    float progress() const { return progress_.load(); }
    bool isDone() const { return done_.load(); }

private:
    friend class SceneManager;
    std::atomic<float> progress_{0.0f};
    std::atomic<bool> done_{false};
};

class SceneManager {
public:
    ~SceneManager();
    void Register(std::string name, SceneDefinition definition);
    bool Has(const std::string& name) const { return definitions_.count(name) != 0; }
    // Replaces the current scene at the start of the next frame (so that a routine of the old
    // scene may ask for it); false, and a log line, for an unknown name.
    bool LoadScene(const std::string& name);
    std::shared_ptr<SceneLoad> LoadSceneAsync(const std::string& name);
    Scene* Current() { return current_.get(); }
    // A scene is being prepared in the background or waits for the next frame.
    bool IsLoading() const { return pending_ != nullptr || !nextScene_.empty(); }
    // The root of elements kept across scenes.
    Element& Persistent();
    // Called by the engine once per frame: finishes background loads.
    void Update();
    void Shutdown();

private:
    void Activate(const std::string& name);
    struct Pending {
        std::string name;
        std::shared_ptr<SceneLoad> load;
        std::shared_ptr<LoadProgress> progress;
        std::shared_ptr<std::atomic<bool>> prepared;
        std::thread worker;
    };
    std::map<std::string, SceneDefinition> definitions_;
    std::unique_ptr<Scene> current_;
    std::unique_ptr<Scene> persistent_;
    std::unique_ptr<Pending> pending_;
    std::string nextScene_;
};

}  // namespace engine
