/*
 * Keeps settings in memory under the pair of section and key, so the same key can stand in several
 * sections.
 */
#include "platform/SettingsStore.h"

std::string MemorySettingsStore::GetSetting(const std::string& section, const std::string& key,
                                            const std::string& defaultValue) {
    // Looked up with find, because [] would add an entry for a missing setting.
    auto it = values_.find({section, key});
    return it == values_.end() ? defaultValue : it->second;
}

void MemorySettingsStore::SaveSetting(const std::string& section, const std::string& key, const std::string& value) {
    values_[{section, key}] = value;
}

void MemorySettingsStore::DeleteSetting(const std::string& section, const std::string& key) {
    values_.erase({section, key});
}
