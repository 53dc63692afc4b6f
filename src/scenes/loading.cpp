/*
 * Registers the "Loading" scene, whose builder lays a background, a dimmer, the translated title
 * and a node with the Loading component into the root.
 */
#include "scenes/loading.h"

#include "engine/engine.h"
#include "scenes/ui_kit.h"
#include "shell/loading.h"

namespace {

void BuildLoading(eng::Node& root) {
    ui::Background(root);
    ui::Dimmer(root);
    eng::Text* label = ui::Label(root, "Label", "TID_LOADING", ui::kTitleFont, {640, 64});
    label->color = ui::kTitleColor;
    root.CreateChild("Loading")->AddComponent<Loading>();
}

}  // namespace

void RegisterLoadingScene(eng::Engine& engine) {
    engine.RegisterScene("Loading", BuildLoading);
}
