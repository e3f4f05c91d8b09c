#pragma once
// Per-user settings: string values by section and key, under the program's
// executable name. Reading never fails: an absent value gives the default.
#include <map>
#include <string>

class SettingsStore {
public:
    virtual ~SettingsStore() = default;
    virtual std::string GetSetting(const std::string& section, const std::string& key,
                                   const std::string& defaultValue = "") = 0;
    virtual void SaveSetting(const std::string& section, const std::string& key, const std::string& value) = 0;
    virtual void DeleteSetting(const std::string& section, const std::string& key) = 0;
};

class MemorySettingsStore : public SettingsStore {
public:
    std::string GetSetting(const std::string& section, const std::string& key,
                           const std::string& defaultValue = "") override;
    void SaveSetting(const std::string& section, const std::string& key, const std::string& value) override;
    void DeleteSetting(const std::string& section, const std::string& key) override;
    const std::map<std::pair<std::string, std::string>, std::string>& Values() const { return values_; }

private:
    std::map<std::pair<std::string, std::string>, std::string> values_;
};
