#include "platform/qt/QtSettingsStore.h"

#include "platform/qt/Win1252.h"

QtSettingsStore::QtSettingsStore(const std::string& appName)
    : settings_(std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, ToQString(appName),
                                            ToQString(appName))) {}

std::unique_ptr<QtSettingsStore> QtSettingsStore::AtFile(const std::string& path) {
    std::unique_ptr<QtSettingsStore> s(new QtSettingsStore());
    s->settings_ = std::make_unique<QSettings>(ToQString(path), QSettings::IniFormat);
    return s;
}

static QString KeyOf(const std::string& section, const std::string& key) {
    return ToQString(section) + "/" + ToQString(key);
}

std::string QtSettingsStore::GetSetting(const std::string& section, const std::string& key,
                                        const std::string& defaultValue) {
    const QVariant v = settings_->value(KeyOf(section, key));
    if (!v.isValid()) return defaultValue;
    // A hand-edited file may hold an unquoted a,b, which reads as a list.
    if (v.typeId() == QMetaType::QStringList) return FromQString(v.toStringList().join(','));
    if (!v.canConvert<QString>()) return defaultValue;
    return FromQString(v.toString());
}

void QtSettingsStore::SaveSetting(const std::string& section, const std::string& key, const std::string& value) {
    settings_->setValue(KeyOf(section, key), ToQString(value));
}

void QtSettingsStore::DeleteSetting(const std::string& section, const std::string& key) {
    settings_->remove(KeyOf(section, key));
}
