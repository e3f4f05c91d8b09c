#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/IniSettings.h"
#include "platform/SettingsStore.h"

class QtSettingsStore;

// The per-user settings of the batch build, which only reads them: read straight
// from the user's file while that file is plain, without starting QSettings; a
// file (or a place) the plain reader is not sure of is read by QSettings. A value
// the build sets is kept for the run only: the batch build writes no setting.
// A settings file that is refused (SettingsFiles.h) is reported once at the first
// reading and never opened: every value then reads as absent.
class BatchSettingsStore : public SettingsStore {
public:
    // The user's settings of appName, where the editor's QSettings keeps them.
    explicit BatchSettingsStore(std::string appName);
    ~BatchSettingsStore() override;
    // The settings in the file at path (tests).
    static std::unique_ptr<BatchSettingsStore> AtFile(const std::string& path);

    std::string GetSetting(const std::string& section, const std::string& key,
                           const std::string& defaultValue = "") override;
    void SaveSetting(const std::string& section, const std::string& key, const std::string& value) override;
    void DeleteSetting(const std::string& section, const std::string& key) override;
    // Whether QSettings has taken over.
    bool UsesQSettings() const { return qt_ != nullptr; }
    // Whether a settings file was refused.
    bool Refused() const { return refused_; }

private:
    BatchSettingsStore() = default;
    QtSettingsStore& Qt();

    std::string appName_;
    std::string path_;   // a file given by the tests, else ""
    std::optional<IniSettings> plain_;
    std::unique_ptr<QtSettingsStore> qt_;
    bool refused_ = false;
    // The values set during the run; an empty optional for a value removed.
    std::map<std::pair<std::string, std::string>, std::optional<std::string>> changed_;
};
