/*
 * Each call looks up the running engine's store afresh and passes the request on, so no pointer to
 * a store outlives its engine here. The exception is Provisional, which remembers the store it
 * switched and checks it again before putting the old state back.
 */
#include "engine/prefs.h"

#include "engine/engine.h"

namespace eng {

namespace {

SettingsStore* Current() {
    Engine* e = Engine::instance();
    return e != nullptr ? e->store() : nullptr;
}

}  // namespace

bool Prefs::HasKey(const std::string& key) {
    SettingsStore* s = Current();
    return s != nullptr && s->HasKey(key);
}
int Prefs::GetInt(const std::string& key, int def) {
    SettingsStore* s = Current();
    return s != nullptr ? s->GetInt(key, def) : def;
}
float Prefs::GetFloat(const std::string& key, float def) {
    SettingsStore* s = Current();
    return s != nullptr ? s->GetFloat(key, def) : def;
}
std::string Prefs::GetString(const std::string& key, const std::string& def) {
    SettingsStore* s = Current();
    return s != nullptr ? s->GetString(key, def) : def;
}
void Prefs::SetInt(const std::string& key, int value) {
    if (SettingsStore* s = Current()) s->SetInt(key, value);
}
void Prefs::SetFloat(const std::string& key, float value) {
    if (SettingsStore* s = Current()) s->SetFloat(key, value);
}
void Prefs::SetString(const std::string& key, const std::string& value) {
    if (SettingsStore* s = Current()) s->SetString(key, value);
}
void Prefs::DeleteKey(const std::string& key) {
    if (SettingsStore* s = Current()) s->DeleteKey(key);
}
void Prefs::DeleteAll() {
    if (SettingsStore* s = Current()) s->DeleteAll();
}
void Prefs::SavePoint() {
    if (SettingsStore* s = Current()) s->SavePoint();
}
// With on false, or without a store, store_ stays null and the destructor does nothing. Otherwise
// the earlier state is kept in was_, so scopes can nest: an inner one puts back true, the outer
// one what was there before it.
Prefs::Provisional::Provisional(bool on) {
    SettingsStore* s = Current();
    if (!on || s == nullptr) return;
    store_ = s;
    was_ = s->SetProvisional(true);
}

Prefs::Provisional::~Provisional() {
    // The store may have gone with its engine inside the scope.
    if (store_ != nullptr && store_ == Current()) store_->SetProvisional(was_);
}

// Without a store the answer is None, even though writes then go nowhere.
SaveTrouble Prefs::GetSaveTrouble() {
    SettingsStore* s = Current();
    return s != nullptr ? s->saveTrouble() : SaveTrouble::None;
}

}  // namespace eng
