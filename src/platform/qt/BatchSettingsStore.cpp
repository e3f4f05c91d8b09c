/*
 * Looks a setting up first among the values changed during the run, then with the plain reader,
 * and with QSettings once that reader is unsure. The file is checked at the first read that no
 * change answers; a refusal or a switch to QSettings then lasts for the store's life.
 */
#include "platform/qt/BatchSettingsStore.h"

#include <vector>

#include "platform/Platform.h"
#include "platform/qt/QtSettingsStore.h"
#include "platform/qt/SettingsFiles.h"

BatchSettingsStore::BatchSettingsStore(std::string appName) : appName_(std::move(appName)) {}

// Defined here because destroying qt_ needs the complete QtSettingsStore, which the header only
// declares.
BatchSettingsStore::~BatchSettingsStore() = default;

std::unique_ptr<BatchSettingsStore> BatchSettingsStore::AtFile(const std::string& path) {
    std::unique_ptr<BatchSettingsStore> s(new BatchSettingsStore());
    s->path_ = path;
    return s;
}

QtSettingsStore& BatchSettingsStore::Qt() {
    if (!qt_) {
        qt_ = path_.empty() ? std::make_unique<QtSettingsStore>(appName_) : QtSettingsStore::AtFile(path_);
        plain_.reset();
    }
    return *qt_;
}

std::string BatchSettingsStore::GetSetting(const std::string& section, const std::string& key,
                                           const std::string& defaultValue) {
    // A removed key holds an empty optional, so it gives the caller's default even where the file
    // has a value.
    if (const auto it = changed_.find({section, key}); it != changed_.end()) return it->second.value_or(defaultValue);
    if (refused_) return defaultValue;
    if (!qt_) {
        if (!plain_) {
            // No file that is refused is read, neither here nor by QSettings.
            const std::string refusal =
                SettingsFilesRefusal(path_.empty() ? UserSettingsFiles(appName_) : std::vector<std::string>{path_});
            if (!refusal.empty()) {
                // Set before the message, so that a read made meanwhile gets its default, not a
                // second report.
                refused_ = true;
                MsgBox(refusal, MsgButtons::OK, MsgIcon::Exclamation);
                return defaultValue;
            }
            plain_ = path_.empty() ? IniSettings::ForUser(appName_) : IniSettings::FromFile(path_);
        }
        std::string value;
        switch (plain_->Find(section, key, value)) {
        case IniSettings::Answer::Found: return value;
        case IniSettings::Answer::Absent: return defaultValue;
        case IniSettings::Answer::Unsure: break;
        }
    }
    return Qt().GetSetting(section, key, defaultValue);
}

void BatchSettingsStore::SaveSetting(const std::string& section, const std::string& key, const std::string& value) {
    changed_[{section, key}] = value;
}

void BatchSettingsStore::DeleteSetting(const std::string& section, const std::string& key) {
    // Recorded rather than erased, or the file's value would show again.
    changed_[{section, key}] = std::nullopt;
}
