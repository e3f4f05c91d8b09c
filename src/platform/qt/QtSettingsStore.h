#pragma once
#include <QSettings>
#include <memory>

#include "platform/SettingsStore.h"

// QSettings in INI format in the user's configuration folder, under the
// executable's name; a file path may be given instead (tests). Every change goes
// to the file at once (a program killed afterwards keeps it); a file that cannot
// be written is reported once, naming it and the cause, as settings not kept.
class QtSettingsStore : public SettingsStore {
public:
    explicit QtSettingsStore(const std::string& appName);
    static std::unique_ptr<QtSettingsStore> AtFile(const std::string& path);
    std::string GetSetting(const std::string& section, const std::string& key,
                           const std::string& defaultValue = "") override;
    void SaveSetting(const std::string& section, const std::string& key, const std::string& value) override;
    void DeleteSetting(const std::string& section, const std::string& key) override;
    void Sync() { settings_->sync(); }
    // The path of the settings file.
    std::string FilePath() const;

private:
    QtSettingsStore() = default;
    // Puts the changes on disk; reports the first failure.
    void Write();

    std::unique_ptr<QSettings> settings_;
    bool failureReported_ = false;
};
