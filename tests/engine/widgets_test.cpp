// Widgets as a player meets them: clicks, text entry, fades, dropdowns, scroll views.
#include <gtest/gtest.h>

#include "engine/button.hpp"
#include "engine/dropdown.hpp"
#include "engine/image.hpp"
#include "engine/input_field.hpp"
#include "engine/scroll_rect.hpp"
#include "engine/testing/fixture.hpp"
#include "engine/text.hpp"

using namespace engine;

namespace {
// Drives widgets with pointer, key, text and paste input, and checks what they report and how they
// look afterwards. A test builds elements in the fixture's tree, runs a frame, then sends input
// through the fixture or the engine's input queue. Results are read from the widget's fields or
// gathered by handlers that write into the test's local variables, so those variables must stay
// alive for as long as input is sent. The fade test uses no input and moves the clock instead.
Element* MakeButton(Element* parent, const std::string& name, Vec2 pos, int* clicks) {
    Element* b = parent->AddChild(name);
    b->Place({0, 0}, pos, {200, 100});
    b->AddComponent<Image>();
    b->AddComponent<Button>()->AddListener([clicks] { ++*clicks; });
    return b;
}
}  // namespace

TEST(Text, ColorMarkupRuns) {
    // Needs no element or engine: the runs follow from the text and its colour alone.
    Text t;
    t.color = kBlack;
    t.text = "Correct: <color=#009E73>7</color> of <color=red>10</color><color=nope>";
    auto runs = t.Runs();
    // The five runs are "Correct: ", "7", " of ", "10" and the broken tag. The ASSERT guards the
    // indexing below.
    ASSERT_EQ(runs.size(), 5u);
    EXPECT_EQ(runs[1].text, "7");
    EXPECT_EQ(runs[1].color, Color::Hex(0x009E73));
    EXPECT_EQ(runs[3].color, Color::Hex(0xFF0000));
    EXPECT_EQ(runs[4].text, "<color=nope>") << "a broken tag is shown as written";
    // Valid tags vanish from the plain text, the broken one stays.
    EXPECT_EQ(t.PlainText(), "Correct: 7 of 10<color=nope>");
}

TEST(Button, ClickRunsHandlersAndSelects) {
    engine::testing::Fixture f;
    int clicks = 0;
    Element* b = MakeButton(&f.Root(), "btn_a", {100, 100}, &clicks);
    f.Frame();
    f.Click(b);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(f.GetEngine().SelectedControl(), b);
    // A button that is not interactable ignores the click, so the count stays at 1.
    b->GetComponent<Button>()->interactable = false;
    f.Click(b);
    EXPECT_EQ(clicks, 1);
}

TEST(Button, TopmostElementTakesThePress) {
    engine::testing::Fixture f;
    int under = 0, over = 0;
    MakeButton(&f.Root(), "under", {100, 100}, &under);
    // The buttons overlap from x 150 to 300 and y 120 to 200. The one added later lies on top and
    // takes the press alone, although the other is under the same point.
    Element* top = MakeButton(&f.Root(), "over", {150, 120}, &over);
    f.Frame();
    f.Click(top);
    EXPECT_EQ(over, 1);
    EXPECT_EQ(under, 0);
}

TEST(Button, PressOnTheLabelReachesTheButton) {
    engine::testing::Fixture f;
    int clicks = 0;
    Element* b = MakeButton(&f.Root(), "btn", {100, 100}, &clicks);
    Element* label = b->AddChild("label");
    // The label covers the whole button, so the press lands on its text first and has to pass up
    // to the parent that carries the Button.
    label->Stretch();
    label->AddComponent<Text>()->text = "Play";
    f.Frame();
    f.Click(label);
    EXPECT_EQ(clicks, 1);
}

TEST(Button, ReleasedElsewhereIsNoClick) {
    engine::testing::Fixture f;
    int clicks = 0;
    Element* b = MakeButton(&f.Root(), "btn", {100, 100}, &clicks);
    f.Frame();
    auto& in = f.GetEngine().GetInput();
    // The press at (150, 150) is inside the button, which spans x 100 to 300 and y 100 to 200; the
    // release is far outside. Both arrive in the same frame.
    in.PushPointer(PointerAction::Down, {150, 150});
    in.PushPointer(PointerAction::Up, {900, 900});
    f.Frame();
    EXPECT_EQ(clicks, 0);
    (void)b;
}

TEST(InputField, TypingCountsCharactersNotBytes) {
    engine::testing::Fixture f;
    Element* e = f.Root().AddChild("input");
    e->Place({0, 0}, {0, 0}, {600, 100});
    e->AddComponent<Image>();
    auto* field = e->AddComponent<InputField>();
    // The limit counts characters: the name typed below has 5 of them but takes 15 bytes in UTF-8,
    // so a limit in bytes would cut it after the first.
    field->characterLimit = 5;
    std::vector<std::string> changes;
    field->onValueChanged.push_back([&](const std::string& s) { changes.push_back(s); });
    f.Frame();
    f.TypeText("ก");  // not focused yet: ignored
    EXPECT_EQ(field->text, "");
    f.Click(e);
    EXPECT_TRUE(f.GetEngine().WantsTextInput());
    f.TypeText("สมชาย");
    // A sixth character is dropped without disturbing the text.
    f.TypeText("x");
    EXPECT_EQ(field->text, "สมชาย");
    EXPECT_EQ(InputField::CountCharacters(field->text), 5u);
    // Removes one whole character, here three bytes; taking a single byte would leave broken
    // UTF-8.
    f.PressKey(Key::Backspace);
    EXPECT_EQ(field->text, "สมชา");
    EXPECT_EQ(changes.back(), "สมชา");
    // Text set by code is held to the same limit as typed text.
    field->SetText("abcdefgh");
    EXPECT_EQ(field->text, "abcde");
    // Return ends the editing, so the platform no longer needs to offer text input.
    f.PressKey(Key::Return);
    EXPECT_FALSE(f.GetEngine().WantsTextInput());
}

TEST(InputField, PasteDropsControlCharactersAndKeepsToTheLimit) {
    engine::testing::Fixture f;
    Element* e = f.Root().AddChild("input");
    e->Place({0, 0}, {0, 0}, {600, 100});
    e->AddComponent<Image>();
    auto* field = e->AddComponent<InputField>();
    field->characterLimit = 24;
    f.Frame();
    auto paste = [&](const std::string& s) {
        // The paste is queued and takes effect in the frame that follows, so both steps belong
        // together.
        f.GetEngine().GetInput().PushPaste(s);
        f.Frame();
    };
    paste("ignored");  // not focused
    EXPECT_EQ(field->text, "");
    // One click gives the field the focus for all the cases below.
    f.Click(e);
    struct Case {
        std::string start, clipboard, result;
    };
    // Control characters go, but what is printable stays: of the escape sequence only the escape
    // byte is dropped and "[31m" remains. The third case is split into several literals because a
    // hex escape would otherwise swallow the b or c after it. At the limit a paste is cut, not
    // refused: 10 characters, the Thai letter and 13 of the 20 y make 24.
    const std::vector<Case> cases = {
        {"", "Somchai", "Somchai"},
        {"", "line one\r\nline\ttwo\x1b[31m\x7f", "line onelinetwo[31m"},
        {"",
         "a\xc2\x85"
         "b\xc2\xa0"
         "c",
         "ab\xc2\xa0"
         "c"},  // NEL (C1) dropped, no-break space kept
        {"สม", "ชาย", "สมชาย"},
        {"", std::string(30, 'x'), std::string(24, 'x')},
        {"abcdefghij", "ก" + std::string(20, 'y'), "abcdefghijก" + std::string(13, 'y')},
        {std::string(24, 'z'), "more", std::string(24, 'z')},
        {"ab", "\n\x01", "ab"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.clipboard);
        // Sets the text anew for each case; the paste is then added at its end.
        field->SetText(c.start);
        paste(c.clipboard);
        EXPECT_EQ(field->text, c.result);
        EXPECT_LE(InputField::CountCharacters(field->text), 24u);
    }
}

TEST(Image, CrossFadeRunsInScaledTime) {
    engine::testing::Fixture f;
    auto* img = f.Root().AddChild("face")->AddComponent<Image>();
    img->SetDisplayOpacity(1.0f);
    img->CrossFadeDisplayOpacity(0.0f, 0.3f);
    // Half of the 0.3 s fade, so the opacity is halfway from 1 to 0.
    f.Advance(0.15f, 0.05f);
    EXPECT_NEAR(img->DisplayOpacity(), 0.5f, 1e-4);
    SetTimeScale(0.0f);
    f.Advance(2.0f, 0.05f);
    EXPECT_NEAR(img->DisplayOpacity(), 0.5f, 1e-4) << "frozen while paused";
    // The drawn alpha is the colour's own alpha times the display opacity: 1 times 0.5 here, and
    // 0.5 times 1 at the end of the test.
    EXPECT_NEAR(img->DrawColor().a, 0.5f, 1e-4);
    SetTimeScale(1.0f);
    // The remaining 0.15 s finish the fade from where it was frozen.
    f.Advance(0.15f, 0.05f);
    EXPECT_NEAR(img->DisplayOpacity(), 0.0f, 1e-4);
    img->color = img->color->WithAlpha(0.5f);
    img->SetDisplayOpacity(1.0f);
    EXPECT_NEAR(img->DrawColor().a, 0.5f, 1e-4);
}

TEST(Dropdown, OpensListAndChoosesAnOption) {
    engine::testing::Fixture f;
    Element* screen = f.AddScreen("canvas_graph");
    Element* d = screen->AddChild("dp_selectTimeRange");
    d->Place({0, 0}, {100, 100}, {400, 100});
    d->AddComponent<Image>();
    auto* caption = d->AddChild("caption")->AddComponent<Text>();
    auto* dd = d->AddComponent<Dropdown>();
    dd->captionText = caption;
    dd->options = {"Every game", "Weekly", "Monthly"};
    std::vector<int> chosen;
    dd->onValueChanged.push_back([&](int v) { chosen.push_back(v); });
    f.Frame();
    // The caption shows the first option without a choice being made: the value starts at 0.
    EXPECT_EQ(caption->text, "Every game");
    f.Click(d);
    // An ASSERT, since the next line works on the list of an open dropdown.
    ASSERT_TRUE(dd->IsOpen());
    // Options are numbered from 0, so option_2 is the third one, "Monthly". Choosing it also
    // closes the list.
    f.Click(dd->List()->FindChild("list/option_2"));
    EXPECT_FALSE(dd->IsOpen());
    EXPECT_EQ(chosen, std::vector<int>{2});
    EXPECT_EQ(caption->text, "Monthly");
    dd->SetValue(2);
    EXPECT_EQ(chosen.size(), 1u) << "no change, no notification";
}

TEST(ScrollRect, DragMovesContentWithinRange) {
    engine::testing::Fixture f;
    Element* view = f.Root().AddChild("scroll");
    view->Place({0, 0}, {0, 0}, {500, 400});
    auto* sr = view->AddComponent<ScrollRect>();
    // Without inertia the content rests where the drag ends, which makes the positions below
    // exact.
    sr->inertia = false;
    Element* content = view->AddChild("content");
    // Content of 1400 in a view of 400 leaves a scroll range of 1000.
    content->Place({0, 0}, {0, 0}, {500, 1400});
    sr->content = content;
    f.Frame();
    // 1 is the top and 0 the bottom.
    EXPECT_FLOAT_EQ(sr->VerticalNormalizedPosition(), 1.0f);
    // Dragging up by 200 moves the content to y -200, and the position becomes 1 - 200 / 1000 =
    // 0.8.
    f.Drag({250, 300}, {250, 100});
    EXPECT_FLOAT_EQ(content->WorldRect().y, -200);
    EXPECT_NEAR(sr->VerticalNormalizedPosition(), 0.8f, 1e-5);
    // This drag asks for 3300 more, but the content stops at the end of its range, at y -1000.
    f.Drag({250, 300}, {250, -3000});
    EXPECT_FLOAT_EQ(content->WorldRect().y, -1000);
    sr->SetVerticalNormalizedPosition(1.0f);
    EXPECT_FLOAT_EQ(content->WorldRect().y, 0);
    // The test never sets this: the scroll view turns on clipping itself, so that content outside
    // it is not shown.
    EXPECT_TRUE(view->clipChildren);
}
