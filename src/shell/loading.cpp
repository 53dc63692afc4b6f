#include "shell/loading.h"

#include "engine/resources.h"
#include "engine/time.h"
#include "shell/audio_manager.h"
#include "shell/fade_manager.h"

void Loading::LoadMenu() {
    toMenu = true;
    FadeManager::LoadScene("Loading");
}

void Loading::LoadGameplay() {
    toMenu = false;
    FadeManager::LoadScene("Loading");
}

void Loading::Start() {
    eng::Resources::UnloadUnusedAssets();
    eng::GC::Collect();
    // The pause menu and the result screen may have left game time stopped.
    eng::Time::SetTimeScale(1);
    if (toMenu) {
        AudioManager::PlayMusic(0);
        FadeManager::LoadScene("Menu");
    } else {
        AudioManager::PlayMusicRandom();
        FadeManager::LoadScene("Gameplay");
    }
}
