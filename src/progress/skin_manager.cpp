/*
 * Stores the chosen skins and hands out their pictures. The getters read the store through
 * StoredItem; Faces and GetBackSprite compare that number with the one in a shared cache and load
 * only when it changed, so a setter need not touch the cache. Awake registers the instance whose
 * Chips list GetChipsSprite uses, and both Awake and the destructor empty the cache.
 */
#include "progress/skin_manager.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "engine/prefs.h"
#include "engine/resources.h"
#include "progress/economy.h"
#include "progress/pictures.h"
#include "progress/stored_item.h"

using eng::Prefs;

namespace {

// The faces and back last asked for: a hand asks for 52 of each, and cutting
// the sheet again for each card would dominate the deal.
struct DeckCache {
    std::uint64_t generation = 0;  // of the resources cache the pictures came from
    int deck = -1;
    std::vector<eng::SpriteRef> faces;
    int back = -1;
    eng::SpriteRef backSprite;
};
DeckCache& deckCache() {
    static DeckCache cache;
    // Pictures from another generation are dropped whole, and both numbers return to -1, so the
    // next request loads again.
    if (cache.generation != eng::Resources::generation()) {
        cache = DeckCache{};
        cache.generation = eng::Resources::generation();
    }
    return cache;
}

const std::vector<eng::SpriteRef>& Faces() {
    DeckCache& cache = deckCache();
    const int deck = SkinManager::GetDeck();
    if (cache.deck != deck) {
        // This is the number asked for, not the fallback, so a missing deck is looked up and
        // logged once rather than for each card.
        cache.deck = deck;
        cache.faces =
            eng::Resources::LoadDeck("Deck/" + std::to_string(ExistingPictureIndex("Deck/", deck)));
    }
    return cache.faces;
}

}  // namespace

int SkinManager::GetDeck() {
    return StoredItem("DeckSkin", static_cast<int>(economy::kDecksCost.size()));
}
void SkinManager::SetDeck(int val) {
    Prefs::SetInt("DeckSkin", val);
}
int SkinManager::GetBack() {
    return StoredItem("BackSkin", static_cast<int>(economy::kBacksCost.size()));
}
void SkinManager::SetBack(int val) {
    Prefs::SetInt("BackSkin", val);
}
int SkinManager::GetTable() {
    return StoredItem("TableSkin", kCloths);
}
void SkinManager::SetTable(int val) {
    Prefs::SetInt("TableSkin", val);
}
int SkinManager::GetBG() {
    return StoredItem("BGSkin", kBackgrounds);
}
void SkinManager::SetBG(int val) {
    Prefs::SetInt("BGSkin", val);
}

eng::SpriteRef SkinManager::GetCardSprite(int rank, int suit) {
    // Ids run suit by suit, 13 ranks each: rank 9 of suit 1 is 9 + 13 = 22.
    return GetCardSprite(rank + 13 * suit);
}

eng::SpriteRef SkinManager::GetCardSprite(int id) {
    const auto& faces = Faces();
    if (id < 0 || static_cast<std::size_t>(id) >= faces.size()) return nullptr;
    return faces[static_cast<std::size_t>(id)];
}

eng::SpriteRef SkinManager::GetBackSprite() {
    DeckCache& cache = deckCache();
    const int back = GetBack();
    if (cache.back != back) {
        cache.back = back;
        cache.backSprite = LoadNumberedPicture("Back/", back);
    }
    return cache.backSprite;
}

eng::SpriteRef SkinManager::GetChipsSprite(int level) {
    if (instance == nullptr || instance->Chips.empty()) return nullptr;
    const int last = static_cast<int>(instance->Chips.size()) - 1;
    // With 4 stacks, level 9 gives Chips[3] and level -2 gives Chips[0].
    return instance->Chips[static_cast<std::size_t>(std::clamp(level, 0, last))];
}

void SkinManager::Awake() {
    instance = this;
    // A new scene may come with other assets or a new choice: cut the deck afresh.
    deckCache() = DeckCache{};
    if (BG != nullptr) BG->SetSprite(LoadNumberedPicture("BG/", GetBG()));
    if (Table != nullptr) Table->SetSprite(LoadNumberedPicture("Table/", GetTable()));
}

SkinManager::~SkinManager() {
    // Another manager may already have registered itself in Awake; only the current one clears the
    // pointer.
    if (instance == this) instance = nullptr;
    deckCache() = DeckCache{};
}
