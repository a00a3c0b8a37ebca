// The widget demonstration: texts in English and Thai, tinted and filled pictures, a button, a field.
#include "app/demo_scene.hpp"

#include "engine/button.hpp"
#include "engine/image.hpp"
#include "engine/input_field.hpp"
#include "engine/linear_layout.hpp"
#include "engine/services.hpp"
#include "engine/text.hpp"

namespace app {

namespace {
// Callers set bold, colour or alignment through the returned component. The child stretches over
// its parent, so the parent's Place call decides the box the text is laid out in.
engine::Text* Label(engine::Element* parent, const std::string& name, const std::string& text, float size) {
    engine::Element* e = parent->AddChild(name);
    e->Stretch();
    auto* t = e->AddComponent<engine::Text>();
    t->text = text;
    t->fontSize = size;
    return t;
}
}  // namespace

void BuildDemoScene(engine::Element& root) {
    engine::Element* screen = root.AddChild("canvas_demo");
    screen->Stretch();
    screen->AddComponent<engine::Image>()->color = engine::Color::Hex(0xF4F1EA);

    engine::Element* title = screen->AddChild("title");
    title->Place({0.5f, 0}, {0, 40}, {1600, 140});
    Label(title, "text", "facematch <color=#0072B2>engine</color> · ทดสอบภาษาไทย น้ำ ที่", 72)->bold = true;

    engine::Element* row = screen->AddChild("faces");
    row->Place({0.5f, 0}, {0, 220}, {1600, 300});
    auto* layout = row->AddComponent<engine::HorizontalLayout>();
    layout->spacing = 40;
    layout->childAlignment = {0.5f, 0.5f};
    auto faces = engine::Resources().LoadAllSprites("Game images/group1");
    for (int i = 0; i < 4; ++i) {
        engine::Element* f = row->AddChild("face_" + std::to_string(i));
        // Four faces of 280 with three gaps of 40 take 1240 units, which fits the row's width of
        // 1600.
        f->Place({0, 0}, {0, 0}, {280, 280});
        auto* img = f->AddComponent<engine::Image>();
        // The folder may hold fewer than four sprites. A face without one keeps its Image with no
        // sprite set, so the index is checked before it is used.
        if (i < static_cast<int>(faces.size())) img->sprite = faces[static_cast<size_t>(i)];
        // Each face shows one way of drawing: 0 is plain, 1 is tinted, 2 is half transparent and 3
        // is filled to 60 percent.
        img->color = i == 1 ? engine::Color::Hex(0x56B4E9) : engine::kWhite;
        if (i == 2) img->SetDisplayOpacity(0.5f);
        if (i == 3) {
            img->type = engine::ImageType::Filled;
            img->fillAmount = 0.6f;
        }
    }

    engine::Element* button = screen->AddChild("btn_demo");
    button->Place({0.5f, 0}, {-300, 600}, {520, 140});
    button->AddComponent<engine::Image>()->color = engine::Color::Hex(0x0072B2);
    auto* clicks = Label(button, "label", "Press me · กดฉัน", 52);
    clicks->color = engine::kWhite;
    int* count = new int(0);  // lives as long as the demo runs
    // The listener runs after this function has returned, so it copies the two pointers;
    // references to the locals would dangle. The count goes up before it is printed, so the first
    // press shows 1.
    button->AddComponent<engine::Button>()->AddListener([clicks, count] {
        clicks->text = "Pressed " + std::to_string(++*count) + " · กดแล้ว";
    });

    engine::Element* field = screen->AddChild("input_demo");
    // The button sits at -300 and the field at 300, both 520 wide, which leaves a gap of 80
    // between them.
    field->Place({0.5f, 0}, {300, 600}, {520, 140});
    field->AddComponent<engine::Image>()->color = engine::kWhite;
    auto* input = field->AddComponent<engine::InputField>();
    input->characterLimit = 24;
    input->textComponent = Label(field, "text", "", 52);
    input->placeholder = Label(field, "placeholder", "Type a name · พิมพ์ชื่อ", 44);
    input->placeholder->color = engine::Color::Hex(0x555555);

    engine::Element* para = screen->AddChild("paragraph");
    para->Place({0.5f, 0}, {0, 800}, {1400, 220});
    auto* p = Label(para, "text",
                    "ภาพต่อไปนี้เป็นใบหน้าเดียวกันกับภาพก่อนหน้าหรือไม่ ให้ตอบให้เร็วที่สุดและถูกต้องที่สุด "
                    "Is this the same face as the one just before it?",
                    46);
    p->alignment = engine::TextAlign::TopLeft;
}

}  // namespace app
