/*
 * Forwards game code's calls to the store in current, the one piece of state these functions
 * share. Reads without a store fall back to the caller's default, while writes first ask Dropped,
 * whose false result proves that current is not null. Errors thrown by the store pass straight
 * through to the caller.
 */
#include "engine/prefs/prefs.h"

#include "engine/core/log.h"
#include "engine/prefs/log_text.h"

namespace engine {
namespace {

PreferenceStore* current = nullptr;

// Writes without a store are lost; say which, so a missing SetCurrent shows.
bool Dropped(std::string_view call, std::string_view key) {
    if (current) return false;
    Log::Warningf("prefs: no preference store is open; {}({}) was dropped", call,
                  prefs_detail::QuoteKey(key));
    return true;
}

}  // namespace

void Prefs::SetCurrent(PreferenceStore* store) {
    current = store;
}
PreferenceStore* Prefs::Current() {
    return current;
}

int Prefs::GetInt(std::string_view key, int def) {
    return current ? current->GetInt(key, def) : def;
}
float Prefs::GetFloat(std::string_view key, float def) {
    return current ? current->GetFloat(key, def) : def;
}
std::string Prefs::GetString(std::string_view key, std::string_view def) {
    return current ? current->GetString(key, def) : std::string(def);
}
bool Prefs::GetBool(std::string_view key, bool def) {
    return current ? current->GetBool(key, def) : def;
}
bool Prefs::HasKey(std::string_view key) {
    return current && current->HasKey(key);
}

void Prefs::SetInt(std::string_view key, int value) {
    if (!Dropped("SetInt", key)) current->SetInt(key, value);
}
void Prefs::SetFloat(std::string_view key, float value) {
    if (!Dropped("SetFloat", key)) current->SetFloat(key, value);
}
void Prefs::SetString(std::string_view key, std::string_view value) {
    if (!Dropped("SetString", key)) current->SetString(key, value);
}
void Prefs::SetBool(std::string_view key, bool value) {
    if (!Dropped("SetBool", key)) current->SetBool(key, value);
}
void Prefs::DeleteKey(std::string_view key) {
    if (!Dropped("DeleteKey", key)) current->DeleteKey(key);
}

// The batch stays bound to the store that is current now, so a later SetCurrent does not move it
// and that store must outlive it. If there is none, batch_ stays empty for good, and a store set
// within the scope gets its writes without this batch around them.
Prefs::Batch::Batch() {
    if (current) batch_.emplace(*current);
}

void Prefs::Batch::Commit() {
    if (batch_) batch_->Commit();
}

}  // namespace engine
