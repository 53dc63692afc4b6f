#include "scenes/startup.h"

#include "engine/engine.h"
#include "engine/prefs.h"
#include "engine/resources.h"
#include "engine/widgets.h"
#include "scenes/services.h"
#include "scenes/ui_kit.h"
#include "shell/logo.h"
#include "shell/splash.h"

namespace {

// Loads its node's picture in the first frame the node is shown, before that
// frame is drawn: the splash waits behind the logo, so its room need not be
// decoded before the first frame.
class PictureWhenShown : public eng::Component {
public:
    std::string picture;
    eng::Color fallback;

    void Update() override {
        SetEnabled(false);
        auto* img = node().GetComponent<eng::Image>();
        if (img == nullptr) return;
        img->sprite = eng::Resources::Load(picture);
        img->color = img->sprite ? eng::Color::White() : fallback;
    }
};

void BuildStartup(eng::Node& root) {
    // The first start stores its language while the services come up.
    const bool startedBefore = eng::Prefs::HasKey("Language");
    EnsureServices();
    eng::Node* bg = root.CreateChild("Background");
    bg->Stretch();
    ui::AddPicture(*bg, "UI/white", eng::Color::Hex(0x0b1a2cff))->color =
        eng::Color::Hex(0x0b1a2cff);

    eng::Node* splash = root.CreateChild("Splash");
    splash->Stretch();
    eng::Node* room = splash->CreateChild("Background");
    room->Stretch();
    auto* later = room->AddComponent<PictureWhenShown>();
    later->picture = "BG/0";
    later->fallback = eng::Color::Hex(0x0f3d2eff);
    room->AddComponent<eng::Image>()->color = later->fallback;
    eng::Node* smallLogo = splash->CreateChild("Logo");
    smallLogo->sizeDelta = {600, 200};
    ui::At(smallLogo, 0, -60);
    ui::AddPicture(*smallLogo, "UI/logo")->preserveAspect = true;
    eng::Text* loading = ui::PlainLabel(*splash, "Loading", "", ui::kBodyFont);
    ui::At(&loading->node(), 0, 120);
    splash->AddComponent<Splash>()->loadingLabel = loading;

    eng::Node* logoNode = root.CreateChild("Logo");
    logoNode->Stretch();
    eng::Node* picture = logoNode->CreateChild("Picture");
    picture->sizeDelta = {900, 300};
    eng::Image* img = ui::AddPicture(*picture, "UI/logo");
    img->preserveAspect = true;
    auto* logo = logoNode->AddComponent<Logo>();
    logo->logoSprite = img;
    logo->nextPanel = splash;
    // Once the game has started before, a tap anywhere skips the logo.
    if (startedBefore) {
        eng::Image* catcher = ui::AddPicture(*logoNode, "UI/white", eng::Color::Clear());
        catcher->color = eng::Color::Clear();
        catcher->raycastTarget = true;
        logoNode->AddComponent<eng::Button>()->onClick.AddListener([logo] { logo->Skip(); });
    }

    ui::FadeOverlay(root);
}

}  // namespace

void RegisterStartupScene(eng::Engine& engine) {
    engine.RegisterScene("Startup", BuildStartup);
}
