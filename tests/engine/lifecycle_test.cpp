// Lifecycle steps, messages and deferred removal as components rely on them.
#include <gtest/gtest.h>

#include <functional>

#include "engine/component_ref.hpp"
#include "engine/testing/fixture.hpp"

using namespace engine;

namespace {
constexpr MessageName kPing{"Ping"};
constexpr MessageName kBuild{"Build"};
constexpr MessageName kStart{"StartGame"};
constexpr MessageName kPause{"PauseGame_showScene"};
// No component in these tests registers for this name, so sending it gives the case without a
// receiver.
constexpr MessageName kRestart{"ClickToRestartGame"};

// Appends "<name>:<step>" to a shared journal for every step it sees.
class Recorder : public Component {
public:
    // Takes its name and journal in the constructor, so the steps can write as soon as they run.
    // The journal is borrowed and must outlive the component, which still writes a hide entry at
    // teardown.
    Recorder(std::string n, std::vector<std::string>* j) : name(std::move(n)), journal(j) {}
    void OnCreate() override { journal->push_back(name + ":create"); }
    void OnShow() override { journal->push_back(name + ":show"); }
    void OnHide() override { journal->push_back(name + ":hide"); }
    void OnFirstFrame() override { journal->push_back(name + ":first"); }
    void OnLanguageChanged() override {
        // The entry goes in before the callback runs, so entries caused by the callback follow it
        // in the journal.
        journal->push_back(name + ":language");
        if (onLanguage) onLanguage();
    }
    void OnFrame() override {
        if (recordFrames) journal->push_back(name + ":frame");
    }
    std::string name;
    std::vector<std::string>* journal;
    bool recordFrames = false;
    std::function<void()> onLanguage;
};
// Records the value of its field as its steps see it.
class Probe : public Component {
public:
    std::string label;
    // Set by the test after AddComponent returns. The steps write through it without a null check,
    // so it must be set before a flush, a frame or a message runs them.
    std::vector<std::string>* journal = nullptr;
    void OnCreate() override {
        journal->push_back(label + ":create");
        // The handler is registered in the create step, so a ping can be delivered only once that
        // step has run.
        OnMessage(kPing, &Probe::Ping);
    }
    void OnShow() override { journal->push_back(label + ":show"); }
    void Ping() { journal->push_back(label + ":ping"); }
};

// Builds a tile with a picture under its own element when asked, setting fields after adding.
class TileBuilder : public Component {
public:
    std::vector<std::string>* journal = nullptr;
    void OnCreate() override { OnMessage(kBuild, &TileBuilder::Build); }
    // Runs as a message handler, so the create and show steps of what it adds are held until it
    // returns. That leaves time to fill in the fields, and puts "built" ahead of those steps in
    // the journal.
    void Build() {
        Element* tile = element()->AddChild("tile");
        Element* picture = tile->AddChild("picture");
        // The child's component is added before the parent's: the steps still go parent first.
        auto* inner = picture->AddComponent<Probe>();
        auto* outer = tile->AddComponent<Probe>();
        inner->label = "picture";
        inner->journal = journal;
        outer->label = "tile";
        outer->journal = journal;
        journal->push_back("built");
    }
};
}  // namespace

TEST(Templates, ASubtreeBuiltInAStepStartsWhenTheStepReturnsParentsFirst) {
    std::vector<std::string> j;
    engine::testing::Fixture f;
    auto* builder = f.AddScreen("screen")->AddComponent<TileBuilder>();
    builder->journal = &j;
    f.Frame();
    SendMessage(builder->element(), kBuild);
    // Each component is created and shown before the next one starts, rather than all created and
    // then all shown.
    EXPECT_EQ(j, (std::vector<std::string>{"built", "tile:create", "tile:show", "picture:create", "picture:show"}));
}

TEST(Templates, HeldStepsOfCodeOutsideAnyStepRunAtTheNextFrameOrAFlush) {
    std::vector<std::string> j;
    engine::testing::Fixture f;
    Element* screen = f.AddScreen("screen");
    auto* p = screen->AddChild("a")->AddComponent<Probe>();
    p->label = "a";
    p->journal = &j;
    EXPECT_TRUE(j.empty()) << "nothing runs inside AddComponent";
    FlushAttachSteps();
    EXPECT_EQ(j, (std::vector<std::string>{"a:create", "a:show"}));

    auto* q = screen->AddChild("b")->AddComponent<Probe>();
    q->label = "b";
    q->journal = &j;
    f.Frame();
    EXPECT_EQ(j.back(), "b:show");
}

TEST(Templates, AMessageToAJustBuiltElementRunsItsStepsFirst) {
    std::vector<std::string> j;
    engine::testing::Fixture f;
    Element* e = f.AddScreen("screen")->AddChild("e");
    auto* p = e->AddComponent<Probe>();
    p->label = "e";
    p->journal = &j;
    // Sending runs the held steps before it looks for a receiver. Without that the ping would find
    // none, since the probe registers for it in its create step, and the result would be false.
    EXPECT_TRUE(SendMessage(e, kPing));
    EXPECT_EQ(j, (std::vector<std::string>{"e:create", "e:show", "e:ping"}));
}

TEST(Templates, AnElementHiddenOrDestroyedBeforeItsStepsRanNeverStarts) {
    std::vector<std::string> j;
    engine::testing::Fixture f;
    Element* screen = f.AddScreen("screen");
    for (bool destroy : {false, true}) {
        Element* e = screen->AddChild("e");
        auto* p = e->AddComponent<Probe>();
        p->label = "e";
        p->journal = &j;
        // No frame or flush has run since the component was added, so its steps are still held;
        // hiding or destroying the element must keep them from running in the frames below.
        destroy ? e->Destroy() : e->SetActive(false);
    }
    f.RunFrames(2);
    EXPECT_TRUE(j.empty());
}

TEST(Handles, GiveTheElementUntilItIsDestroyedOrDeleted) {
    engine::testing::Fixture f;
    Element* screen = f.AddScreen("screen");
    Element* a = screen->AddChild("a");
    ElementHandle h(a);
    ElementHandle copy = h;
    EXPECT_EQ(h.Get(), a);
    a->Destroy();
    EXPECT_EQ(h.Get(), nullptr) << "a destroyed element is gone for its handles at once";
    f.Frame();
    // The copy was taken before the destruction and is read after the frame has freed the element,
    // so it must read empty without relying on the old memory.
    EXPECT_EQ(copy.Get(), nullptr);
    EXPECT_FALSE(ElementHandle().Get());
}

// A component reference follows its element and every element above it, as element handles do,
// and reads empty again once the frame has freed the component.
TEST(Handles, AComponentReferenceGivesTheComponentUntilItsBranchIsDestroyed) {
    struct Case {
        const char* destroyed;  // which element goes: "" none, "self", "parent"
        bool emptyAtOnce;
    };
    for (const Case& c : {Case{"", false}, Case{"self", true}, Case{"parent", true}}) {
        SCOPED_TRACE(c.destroyed);
        engine::testing::Fixture f;
        Element* parent = f.AddScreen("screen")->AddChild("parent");
        Element* self = parent->AddChild("self");
        auto* probe = self->AddComponent<Probe>();
        // Declared after the fixture and so destroyed before it. That works because Probe has no
        // hide step that would write during teardown; with a Recorder the journal would have to
        // come first.
        std::vector<std::string> journal;
        probe->journal = &journal;
        ComponentRef<Probe> ref(probe);
        ComponentRef<Component> base(probe);
        EXPECT_EQ(ref.Get(), probe);
        EXPECT_EQ(base.Get(), static_cast<Component*>(probe));
        if (std::string_view(c.destroyed) == "self") self->Destroy();
        if (std::string_view(c.destroyed) == "parent") parent->Destroy();
        // In the "parent" case the component's own element was not destroyed directly, yet the
        // reference must already read empty.
        EXPECT_EQ(!ref, c.emptyAtOnce) << "before the frame frees it";
        f.Frame();
        EXPECT_EQ(!ref, c.emptyAtOnce) << "after the frame";
        EXPECT_EQ(!base, c.emptyAtOnce);
        if (!c.emptyAtOnce) {
            EXPECT_EQ(ref->journal, &journal) << "the reference reaches the live component";
        }
    }
    EXPECT_FALSE(ComponentRef<Probe>().Get());
    EXPECT_FALSE(ComponentRef<Probe>(nullptr));
}

TEST(Handles, ACallbackBoundToAComponentRunsOnlyWhileItIsThere) {
    engine::testing::Fixture f;
    Element* e = f.AddScreen("screen")->AddChild("owner");
    auto* owner = e->AddComponent<Probe>();
    int calls = 0;
    // The wrapper passes its arguments on while the owner is there and drops the call afterwards.
    // The numbers differ so that the total tells which call got through: 2 + 3 = 5 for the one
    // after the destroy, 2 + 5 = 7 for the one after the frame.
    auto add = WhileAlive(owner, [&calls](int n) { calls += n; });
    add(2);
    EXPECT_EQ(calls, 2);
    e->Destroy();
    add(3);
    f.Frame();
    add(5);
    EXPECT_EQ(calls, 2) << "nothing runs once the owner's element is destroyed or freed";
}

TEST(Handles, TheSelectedControlIsForgottenWithItsElement) {
    engine::testing::Fixture f;
    Element* e = f.AddScreen("screen")->AddChild("button");
    f.GetEngine().SetSelectedControl(e);
    EXPECT_EQ(f.GetEngine().SelectedControl(), e);
    e->Destroy();
    f.Frame();
    EXPECT_EQ(f.GetEngine().SelectedControl(), nullptr);
}

TEST(Lifecycle, CreateThenShowPerComponentParentsBeforeChildren) {
    std::vector<std::string> j;  // outlives the fixture, whose teardown hides everything
    engine::testing::Fixture f;
    // Starts hidden so that the whole branch can be put together before any step runs.
    Element* parent = f.Root().AddChild("parent", false);
    parent->AddComponent<Recorder>("p1", &j);
    parent->AddComponent<Recorder>("p2", &j);
    parent->AddChild("child")->AddComponent<Recorder>("c", &j);
    EXPECT_TRUE(j.empty()) << "nothing runs while the element is hidden";

    parent->SetActive(true);
    // Showing outside a frame runs the steps before SetActive returns. A component finishes create
    // and show before the next one starts, and a parent's components come before its children's.
    EXPECT_EQ(j, (std::vector<std::string>{"p1:create", "p1:show", "p2:create", "p2:show", "c:create", "c:show"}));

    j.clear();
    f.Frame();
    EXPECT_EQ(j, (std::vector<std::string>{"p1:first", "p2:first", "c:first"}));
}

TEST(Lifecycle, ShowingAgainSkipsCreateAndFirstFrame) {
    std::vector<std::string> j;  // outlives the fixture, whose teardown hides everything
    engine::testing::Fixture f;
    Element* e = f.Root().AddChild("e");
    auto* r = e->AddComponent<Recorder>("r", &j);
    f.Frame();
    e->SetActive(false);
    // Hidden and shown with no frame between: both steps still run, and the frame below would add
    // a second "r:first" if showing counted as a fresh start.
    e->SetActive(true);
    f.Frame();
    r->recordFrames = true;
    f.Frame();
    EXPECT_EQ(j, (std::vector<std::string>{"r:create", "r:show", "r:first", "r:hide", "r:show", "r:frame"}));
}

TEST(Lifecycle, HidingAnAncestorHidesAndFramesStop) {
    std::vector<std::string> j;  // outlives the fixture, whose teardown hides everything
    engine::testing::Fixture f;
    Element* top = f.Root().AddChild("top");
    auto* r = top->AddChild("mid")->AddChild("leaf")->AddComponent<Recorder>("leaf", &j);
    f.Frame();
    r->recordFrames = true;
    top->SetActive(false);
    f.RunFrames(3);
    // With frame recording on, a frame step run after the hide would have become the last entry.
    EXPECT_EQ(j.back(), "leaf:hide");
    EXPECT_FALSE(r->element()->IsShown());
    // ActiveSelf is the element's own flag, which hiding an ancestor leaves alone; IsShown depends
    // on the ancestors too.
    EXPECT_TRUE(r->element()->ActiveSelf());
}

// The frame walk leaves out branches without a frame step; moving, removing and adding
// elements must keep every stepping component in the walk, in tree order.
TEST(Lifecycle, FrameStepsFollowTheTreeAsBranchesMoveAndGo) {
    std::vector<std::string> j;  // outlives the fixture, whose teardown hides everything
    engine::testing::Fixture f;
    Element* left = f.Root().AddChild("left");
    Element* right = f.Root().AddChild("right");
    left->AddChild("labels")->AddComponent<Probe>()->journal = &j;  // no frame step
    Element* deep = left->AddChild("a")->AddChild("b");
    auto* moving = deep->AddComponent<Recorder>("moving", &j);
    auto* staying = left->AddChild("c")->AddComponent<Recorder>("staying", &j);
    Element* doomed = left->AddChild("d");
    auto* gone = doomed->AddComponent<Recorder>("gone", &j);
    f.Frame();
    for (auto* r : {moving, staying, gone}) r->recordFrames = true;

    struct Step {
        const char* what;
        std::function<void()> change;
        std::vector<std::string> frames;
    };
    // The steps run on one tree, each starting from what the last one left, so their order
    // matters. When "b" returns to "left" it is added as the last child, which is why "moving"
    // then comes after "staying" instead of before it.
    const std::vector<Step> steps = {
        {"nothing changed", [] {}, {"moving:frame", "staying:frame", "gone:frame"}},
        {"a branch moved under another parent",
         [&] { deep->SetParent(right); },
         {"staying:frame", "gone:frame", "moving:frame"}},
        {"a branch destroyed and removed", [&] { doomed->Destroy(); }, {"staying:frame", "moving:frame"}},
        {"the branch moved back", [&] { deep->SetParent(left); }, {"staying:frame", "moving:frame"}},
        {"a stepping component added deep in a branch without steps",
         [&] {
             // By now "right" holds no stepping component, since "b" has moved back, so the new
             // one must bring the branch into the walk from "y" up through "x".
             auto* late = right->AddChild("x")->AddChild("y")->AddComponent<Recorder>("late", &j);
             late->recordFrames = true;
         },
         {"staying:frame", "moving:frame", "late:frame"}},
    };
    for (const Step& s : steps) {
        s.change();
        f.Frame();  // the change's frame (removal happens at its end)
        j.clear();
        f.Frame();
        std::erase_if(j, [](const std::string& line) { return !line.ends_with(":frame"); });
        EXPECT_EQ(j, s.frames) << s.what;
    }
}

TEST(Lifecycle, FirstFrameWaitsUntilShown) {
    std::vector<std::string> j;  // outlives the fixture, whose teardown hides everything
    engine::testing::Fixture f;
    Element* e = f.Root().AddChild("e");
    e->AddComponent<Recorder>("r", &j);
    // Create and show have to run now: hiding the element with its steps still held would cancel
    // them, and the check below would find an empty journal.
    engine::FlushAttachSteps();
    e->SetActive(false);  // hidden before its first frame
    f.RunFrames(2);
    // There is no "r:first" because both frames passed while the element was hidden; the step
    // stays owed until a frame finds it shown.
    EXPECT_EQ(j, (std::vector<std::string>{"r:create", "r:show", "r:hide"}));
    e->SetActive(true);
    f.Frame();
    EXPECT_EQ(j.back(), "r:first");
}

namespace {
class Receiver : public Component {
public:
    void OnCreate() override {
        OnMessage(kStart, &Receiver::StartGame);
        OnMessage(kPause, &Receiver::Pause);
    }
    void StartGame(int32_t stage) { stages.push_back(stage); }
    void Pause() { ++pauses; }
    std::vector<int32_t> stages;
    int pauses = 0;
};
}  // namespace

// A change of language reaches, at the end of the frame, every component created so far, shown
// or hidden, in tree order; not the ones never shown, nor those whose element an earlier step
// destroyed. A change made by a step is told in the next frame.
TEST(Lifecycle, LanguageChangedReachesEveryCreatedComponentAtTheFramesEnd) {
    std::vector<std::string> j;  // outlives the fixture, whose teardown hides everything
    engine::testing::Fixture f;
    Element* menu = f.Root().AddChild("menu");
    auto* m = menu->AddComponent<Recorder>("menu", &j);
    menu->AddChild("label")->AddComponent<Recorder>("label", &j);
    Element* graph = f.Root().AddChild("graph");
    graph->AddComponent<Recorder>("graph", &j);
    Element* gone = f.Root().AddChild("gone");
    gone->AddComponent<Recorder>("gone", &j);
    // Added hidden and not shown later, so it gets no create step and must not be told of the
    // language.
    f.Root().AddChild("never", false)->AddComponent<Recorder>("never", &j);
    f.Frame();
    graph->SetActive(false);
    j.clear();

    Engine::LanguageChanged();
    EXPECT_TRUE(j.empty()) << "told at the end of the frame, not at once";
    EXPECT_EQ(f.GetEngine().SecondsUntilNextFrame(), 0.0) << "a change outside any frame asks for one";
    // Runs inside the menu's language step, while the others are still waiting to be told: it
    // destroys a later element and asks for another round.
    m->onLanguage = [&] {
        gone->Destroy();
        Engine::LanguageChanged();
    };
    f.Frame();
    // Destroying hides at once, so "gone:hide" lands right after the menu's entry, and "gone" gets
    // no language entry. The second request waits for the next frame, so nobody is told twice in
    // this one.
    EXPECT_EQ(j, (std::vector<std::string>{"menu:language", "gone:hide", "label:language", "graph:language"}));

    j.clear();
    // Without this the second round would call Destroy on an element already destroyed and ask for
    // a third round.
    m->onLanguage = nullptr;
    f.Frame();
    EXPECT_EQ(j, (std::vector<std::string>{"menu:language", "label:language", "graph:language"}));
    j.clear();
    f.Frame();
    EXPECT_TRUE(j.empty()) << "told once per change";
}

TEST(Messages, DeliveredByNameWithTheirArgument) {
    engine::testing::Fixture f;
    Element* e = f.Root().AddChild("game");
    auto* r = e->AddComponent<Receiver>();
    // The receiver was only just added; sending runs its create step first, and that registers
    // both handlers.
    EXPECT_TRUE(SendMessage(e, kStart, int32_t{3}));
    EXPECT_TRUE(SendMessage(e, kPause));
    EXPECT_EQ(r->stages, std::vector<int32_t>{3});
    EXPECT_EQ(r->pauses, 1);
    EXPECT_TRUE(f.LogLines().empty());
}

TEST(Messages, NoReceiverLogsOneLine) {
    engine::testing::Fixture f;
    Element* e = f.Root().AddChild("menu");
    e->AddComponent<Receiver>();
    EXPECT_FALSE(SendMessage(e, kRestart));
    // An ASSERT, because the next line reads the first entry and must not run on an empty log.
    ASSERT_EQ(f.LogLines().size(), 1u);
    EXPECT_NE(f.LogLines()[0].find("ClickToRestartGame"), std::string::npos);
}

TEST(Messages, WrongArgumentTypeIsLoggedNotCalled) {
    engine::testing::Fixture f;
    Element* e = f.Root().AddChild("game");
    auto* r = e->AddComponent<Receiver>();
    // The name matches a handler, but the argument is a string where an int32_t is expected. It is
    // neither converted to 3 nor delivered, and it leaves one log line.
    SendMessage(e, kStart, std::string("3"));
    EXPECT_TRUE(r->stages.empty());
    EXPECT_EQ(f.LogLines().size(), 1u);
}

TEST(Destroy, HiddenAtOnceRemovedAtEndOfFrame) {
    std::vector<std::string> j;  // outlives the fixture, whose teardown hides everything
    engine::testing::Fixture f;
    Element* parent = f.Root().AddChild("list");
    Element* item = parent->AddChild("item");
    item->AddComponent<Recorder>("item", &j);
    item->AddChild("inner");
    f.Frame();
    // Called outside a frame. The pointer stays usable until the end of the next frame and not
    // beyond, so the last check goes through the parent.
    item->Destroy();
    EXPECT_EQ(j.back(), "item:hide");
    EXPECT_EQ(parent->ChildCount(), 1u) << "still there until the frame ends";
    EXPECT_FALSE(item->IsShown());
    f.Frame();
    EXPECT_EQ(parent->ChildCount(), 0u);
}

TEST(Destroy, ParentAndChildDestroyedInOneFrame) {
    engine::testing::Fixture f;
    Element* a = f.Root().AddChild("a");
    Element* b = a->AddChild("b");
    // This child is already waiting for removal when its parent goes too, so one frame has to
    // remove both an element and its ancestor. Neither may be freed twice, whichever is taken
    // first.
    b->AddChild("c")->Destroy();
    b->Destroy();
    a->AddChild("d")->Destroy();
    f.Frame();
    EXPECT_EQ(a->ChildCount(), 0u);
}

TEST(Tree, FindChildByNameAndPathAndScreen) {
    engine::testing::Fixture f;
    Element* screen = f.AddScreen("canvas_mainMenu");
    Element* btn = screen->AddChild("group")->AddChild("btn_play");
    EXPECT_EQ(screen->FindChild("group/btn_play"), btn);
    // FindChild looks at direct children, with slashes leading further down, and does not search
    // the branch; FindDescendant does, and finds the same name one level deeper.
    EXPECT_EQ(screen->FindChild("btn_play"), nullptr);
    EXPECT_EQ(screen->FindDescendant("btn_play"), btn);
    EXPECT_EQ(btn->Screen(), screen);
    EXPECT_EQ(btn->Path(), "canvas_mainMenu/group/btn_play");
}

namespace {
// Moves its own element to the kept root while being created, as a manager kept across scenes does.
class MovesAway : public Component {
public:
    void OnCreate() override { element()->KeepAcrossScenes(); }
};
}  // namespace

TEST(Tree, AChildMovingAwayDuringItsStepsDoesNotSkipItsSiblings) {
    std::vector<std::string> j;  // outlives the fixture, whose teardown hides everything
    engine::testing::Fixture f;
    Element* parent = f.Root().AddChild("scene", false);
    parent->AddChild("manager")->AddComponent<MovesAway>();
    parent->AddChild("screen")->AddComponent<Recorder>("screen", &j);
    // Both children get their steps in this one walk. When "manager" leaves, "screen" moves from
    // index 1 to 0, and a walk that simply went on to index 1 would miss it.
    parent->SetActive(true);
    EXPECT_EQ(j, (std::vector<std::string>{"screen:create", "screen:show"}));
    EXPECT_EQ(parent->ChildCount(), 1u);
}

TEST(Destroy, ADestroyedElementMovedElsewhereIsStillRemoved) {
    engine::testing::Fixture f;
    Element* a = f.Root().AddChild("a");
    Element* b = f.Root().AddChild("b");
    Element* x = a->AddChild("x");
    x->Destroy();
    // The new parent receives an element already marked for removal; the frame must take it out of
    // "b", where it is now, not out of "a", where it was destroyed.
    x->SetParent(b);
    f.Frame();
    EXPECT_EQ(a->ChildCount(), 0u);
    EXPECT_EQ(b->ChildCount(), 0u);
}

TEST(Tree, ALookupThatFindsNothingWhileASceneIsBuiltIsLoggedWithItsPath) {
    engine::testing::Fixture f;
    f.GetEngine().Scenes().Register("s", {nullptr, [](Element& root) {
                                              Element* menu = root.AddChild("menu");
                                              menu->AddChild("group")->AddChild("btn_ok");
                                              EXPECT_NE(menu->FindChild("group/btn_ok"), nullptr);
                                              EXPECT_EQ(menu->FindChild("group/btn_no"), nullptr);
                                              EXPECT_EQ(menu->FindDescendant("btn_gone"), nullptr);
                                          }});
    f.GetEngine().Scenes().LoadScene("s");
    f.Frame();
    // One line for each failed lookup, in order, with the path asked for and the element searched;
    // the successful one adds none.
    EXPECT_EQ(f.LogLines(), (std::vector<std::string>{"Not found while building: group/btn_no under menu",
                                                      "Not found while building: btn_gone under menu"}));
    f.LogLines().clear();
    EXPECT_EQ(f.GetEngine().Scenes().Current()->Root().FindChild("nothing"), nullptr);
    EXPECT_TRUE(f.LogLines().empty()) << "lookups at play time may find nothing";
}
