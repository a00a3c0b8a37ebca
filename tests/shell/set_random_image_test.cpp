// SetRandomImage: which faces of a group it draws, and when.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/image.hpp"
#include "engine/testing/fixture.hpp"
#include "shell/effects/set_random_image.hpp"

namespace {

// An image built with its own picture "built", carrying the component for stage 3 whose
// group holds `pictures` faces; shown once and run for one frame.
struct Preview {
    Preview(engine::testing::Fixture& f, int pictures) {
        for (int i = 0; i < pictures; ++i) f.Resources().AddSprite("Game images/group3/face_" + std::to_string(i));
        f.Resources().AddSprite("elsewhere/built");
        element = f.AddScreen("menu")->AddChild("preview");
        image = element->AddComponent<engine::Image>();
        image->sprite = f.Resources().LoadSprite("elsewhere/built");
        element->AddComponent<shell::SetRandomImage>()->indexStage = 3;
        f.Frame();
    }
    // Hides and shows the preview again, and gives the name of the picture it then shows.
    std::string ShowAgain() {
        element->SetActive(false);
        element->SetActive(true);
        return image->sprite ? image->sprite->name : std::string();
    }
    engine::Element* element;
    engine::Image* image;
};

TEST(SetRandomImage, TheFirstShowingKeepsTheBuiltPicture) {
    engine::testing::Fixture f;
    Preview p(f, 3);
    EXPECT_EQ(p.image->sprite->name, "built");
}

TEST(SetRandomImage, EveryFaceButTheLastIsDrawn) {
    engine::testing::Fixture f;
    Preview p(f, 3);
    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i) seen.insert(p.ShowAgain());
    EXPECT_EQ(seen, (std::set<std::string>{"face_0", "face_1"}));
}

TEST(SetRandomImage, GroupsOfOneOrTwoAlwaysGiveTheFirstAndAnEmptyGroupNothing) {
    struct Case {
        int pictures;
        const char* shown;
    };
    for (Case c : {Case{1, "face_0"}, Case{2, "face_0"}, Case{0, "built"}}) {
        SCOPED_TRACE(c.pictures);
        engine::testing::Fixture f;
        Preview p(f, c.pictures);
        for (int i = 0; i < 20; ++i) EXPECT_EQ(p.ShowAgain(), c.shown);
        EXPECT_EQ(f.Logged("No pictures under Game images/group3"), c.pictures == 0);
    }
}

}  // namespace
