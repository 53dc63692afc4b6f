#pragma once

#include <string>

#include "engine/node.h"
#include "engine/widgets.h"

// A scene's full-screen overlay: uncovers the scene when it starts and covers
// it before switching to another scene, both over 1/3 s of real time. While a
// fade runs, scene changes and the back key are ignored.
class FadeManager : public eng::Component {
public:
    static inline FadeManager* instance = nullptr;

    eng::CanvasGroup* cg = nullptr;  // the overlay; 1 covers the scene

    void Awake() override;
    void OnDestroy() override;

    // Fades out, then switches; at once without a fade controller; dropped during a fade.
    static void LoadScene(const std::string& sceneName);
    static bool IsFading();

private:
    eng::Sequence FadeIn();
    eng::Sequence FadeOut(std::string sceneName);
    // Set while a fade runs; a fade-out keeps it until the scene is gone.
    eng::SequenceHandle cor;
};
