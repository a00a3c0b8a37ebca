// Rectangle steps for bars and bar groups.
#include "graphs/bar_layout.hpp"

namespace graphs {

void SetScale(engine::Element* e, engine::Vec2 scale) {
    if (e) e->SetLocalScale(scale);
}

void ReattachKeepingWorld(engine::Element* e, engine::Element* parent) {
    if (!e || !parent) return;
    // Read before the parent changes, since the world transform depends on the parent chain.
    const engine::Transform2D before = e->WorldTransform();
    const engine::Vec2 size = e->LocalRect().Size();
    e->SetParent(parent);
    // A point anchor keeps the size whatever the new parent's size is.
    e->SetAnchors(e->Pivot(), e->Pivot());
    e->SetSize(size);
    const engine::Transform2D p = parent->WorldTransform();
    // Dividing by the parent's scale cancels it: a world scale of 1.2 under a parent at 0.5
    // becomes a local 2.4. An axis the parent scales to 0 takes the old world scale undivided.
    SetScale(e, {p.scale.x != 0.0f ? before.scale.x / p.scale.x : before.scale.x,
                 p.scale.y != 0.0f ? before.scale.y / p.scale.y : before.scale.y});
    e->SetLocalPosition(parent->WorldToLocal(before.origin));
}

engine::Element* ChildNamed(const engine::Element* e, std::string_view name) {
    if (!e) return nullptr;
    // Among children of the same name the first one wins; deeper descendants are not searched.
    for (const auto& c : e->Children())
        if (c->Name() == name) return c.get();
    return nullptr;
}

engine::Text* LabelOf(const engine::Element* e, std::string_view child) {
    engine::Element* c = ChildNamed(e, child);
    // A null `e` also ends here as null, through ChildNamed.
    return c ? c->GetComponent<engine::Text>() : nullptr;
}

}  // namespace graphs
