#pragma once

#include "eval/hand_rank.h"
#include "lang/language_pack.h"
#include "shell/generic_panel.h"
#include "shell/loading.h"
#include "support/fresh_process.h"
#include "table/game_manager.h"

namespace testsupport {

// The engine's and the game's process-wide values as a fresh process has
// them: no language pack, no current panel, the loading scene heading for the
// menu, a quick-play match played by hand, untranslated hand names.
inline void ResetGameProcess() {
    ResetEngineProcess();
    LanguagePack::Reset();
    GenericPanel::SetCurrentPanel(nullptr);
    Loading::toMenu = true;
    GameManager::isDefaultGame = true;
    GameManager::autoplay = false;
    HandRank::SetTranslator(nullptr);
}

}  // namespace testsupport
