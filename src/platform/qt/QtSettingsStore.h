#pragma once
#include <QSettings>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/SettingsStore.h"

// QSettings in INI format in the user's configuration folder, under the
// executable's name; a file path may be given instead (tests). Every change goes
// to the file at once (a program killed afterwards keeps it); a file that cannot
// be written is reported once, naming it and the cause, as settings not kept.
//
// QSettings is started at the first use, once none of the files it would read is
// refused (SettingsFiles.h), and each change is checked the same way before it
// goes to it. A refused file is reported once, naming it and what it is; from then
// on the store is never opened nor written in this run: its values read as absent
// (the defaults), and the changes hold for the run only.
class QtSettingsStore : public SettingsStore {
public:
    explicit QtSettingsStore(const std::string& appName);
    static std::unique_ptr<QtSettingsStore> AtFile(const std::string& path);
    std::string GetSetting(const std::string& section, const std::string& key,
                           const std::string& defaultValue = "") override;
    void SaveSetting(const std::string& section, const std::string& key, const std::string& value) override;
    void DeleteSetting(const std::string& section, const std::string& key) override;
    void Sync() {
        if (QSettings* s = Store()) s->sync();
    }
    // The path of the settings file.
    std::string FilePath() const;
    // Whether a file was refused (the store then holds the run's values only).
    bool Refused() const { return refused_; }

private:
    QtSettingsStore() = default;
    // QSettings, started at the first call; null once a file has been refused.
    QSettings* Store();
    // Whether a file QSettings would read is refused now; the first refusal is
    // reported, and QSettings is not used again.
    bool Refuse();
    // Puts the changes on disk; reports the first failure.
    void Write();

    std::string appName_;   // "" with a file of the tests'
    std::vector<std::string> files_;
    std::unique_ptr<QSettings> settings_;
    bool refused_ = false;
    bool failureReported_ = false;
    // After a refusal: the values set in the run; an empty optional for a value removed.
    std::map<std::pair<std::string, std::string>, std::optional<std::string>> run_;
};
