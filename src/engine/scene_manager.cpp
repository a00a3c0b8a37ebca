// Scene switching, with the background part of an asynchronous load on a worker thread.
#include "engine/scene_manager.hpp"

#include "engine/engine.hpp"
#include "engine/services.hpp"

namespace engine {

// Switches between registered scenes, either on the next Update or once a worker thread has run
// the scene's prepare step. Both ways end in Activate, called from Update, so build never runs on
// the worker. The worker reports back only through a shared progress value and a prepared flag,
// which Update polls.
Scene::Scene(std::string name) : name_(std::move(name)), root_(std::make_unique<Element>("canvas")) {
    Vec2 canvas = Engine::Current() ? Engine::Current()->CanvasSize() : kReferenceLandscape;
    root_->SetSceneRoot(this, canvas);
}

Scene::~Scene() {
    // The refresh needs running already false and the element tree still whole, so root_ goes
    // last.
    if (running) {
        running = false;
        Element::NoteShownMayChange();
        root_->RefreshShown();
    }
    root_.reset();
}

SceneManager::~SceneManager() { Shutdown(); }

void SceneManager::Shutdown() {
    // Destroying a joinable std::thread terminates the program, so this blocks until prepare has
    // returned.
    if (pending_ && pending_->worker.joinable()) pending_->worker.join();
    pending_.reset();
    current_.reset();
    persistent_.reset();
}

void SceneManager::Register(std::string name, SceneDefinition definition) {
    definitions_[std::move(name)] = std::move(definition);
}

Element& SceneManager::Persistent() {
    if (!persistent_) {
        persistent_ = std::make_unique<Scene>("kept");
        persistent_->running = true;
        Element::NoteShownMayChange();
    }
    return persistent_->Root();
}

bool SceneManager::LoadScene(const std::string& name) {
    auto it = definitions_.find(name);
    if (it == definitions_.end()) {
        Log("Scene " + name + " is not known");
        return false;
    }
    // Only the name is kept, so of several calls before the next Update the last one wins.
    nextScene_ = name;
    return true;
}

std::shared_ptr<SceneLoad> SceneManager::LoadSceneAsync(const std::string& name) {
    auto load = std::make_shared<SceneLoad>();
    auto it = definitions_.find(name);
    if (it == definitions_.end()) {
        Log("Scene " + name + " is not known");
        return load;
    }
    if (pending_) {
        Log("Scene " + name + " waits: another scene is loading");
        return load;
    }
    pending_ = std::make_unique<Pending>();
    pending_->name = name;
    pending_->load = load;
    pending_->progress = std::make_shared<LoadProgress>();
    pending_->prepared = std::make_shared<std::atomic<bool>>(false);
    // The worker gets its own copy, so it never reads definitions_, which Register may change
    // meanwhile.
    auto prepare = it->second.prepare;
    auto progress = pending_->progress;
    auto prepared = pending_->prepared;
    pending_->worker = std::thread([prepare, progress, prepared] {
        if (prepare) prepare(*progress);
        progress->Set(1.0f);
        prepared->store(true);
    });
    return load;
}

void SceneManager::Update() {
    if (!nextScene_.empty()) {
        std::string name = std::move(nextScene_);
        // Emptied before Activate, so a LoadScene made inside build stays stored for the next
        // Update.
        nextScene_.clear();
        if (auto& prepare = definitions_[name].prepare) {
            LoadProgress ignored;
            prepare(ignored);
        }
        Activate(name);
    }
    if (!pending_) return;
    // A prepare step that is half done shows as 0.45; the last tenth is left for Activate.
    pending_->load->progress_.store(0.9f * std::min(1.0f, pending_->progress->Get()));
    if (!pending_->prepared->load()) return;
    pending_->worker.join();
    // Moving the load out first leaves pending_ null, so build may itself start another
    // asynchronous load.
    auto p = std::move(pending_);
    Activate(p->name);
    p->load->progress_.store(1.0f);
    p->load->done_.store(true);
}

void SceneManager::Activate(const std::string& name) {
    // The old scene goes first, so single instances it registered are cleared before the new
    // scene's components register theirs.
    current_.reset();
    auto scene = std::make_unique<Scene>(name);
    Scene* raw = scene.get();
    // Stored before build runs, so Current() already gives the new scene there.
    current_ = std::move(scene);
    if (Engine* e = Engine::Current()) ++e->buildingScene_;
    definitions_[name].build(raw->Root());
    if (Engine* e = Engine::Current()) --e->buildingScene_;
    raw->running = true;
    Element::NoteShownMayChange();
    raw->Root().RefreshShown();
    raw->Root().UpdateLayout();
    Engine::RequestRedraw();
}

}  // namespace engine
