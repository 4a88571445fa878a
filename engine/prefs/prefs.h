#pragma once
// Game code's way to the save data: the current store, set by the app once it
// has opened one. With no current store, gets return the default and writes
// are dropped with a warning line each. Main thread only.
#include <optional>
#include <string>
#include <string_view>

#include "engine/prefs/preference_store.h"

namespace engine {

class Prefs {
public:
    // The store stays owned by the caller; pass nullptr before destroying it.
    static void SetCurrent(PreferenceStore* store);
    static PreferenceStore* Current();

    static int GetInt(std::string_view key, int def = 0);
    static float GetFloat(std::string_view key, float def = 0);
    static std::string GetString(std::string_view key, std::string_view def = "");
    static bool GetBool(std::string_view key, bool def);
    static bool HasKey(std::string_view key);

    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);
    static void SetBool(std::string_view key, bool value);
    static void DeleteKey(std::string_view key);

    // A PreferenceStore::Batch on the store current when it starts; nothing
    // without one.
    class Batch {
    public:
        Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;
        void Commit();

    private:
        std::optional<PreferenceStore::Batch> batch_;
    };
};

}  // namespace engine
