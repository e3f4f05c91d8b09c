#include "platform/qt/QtSettingsStore.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

#include "platform/Platform.h"
#include "platform/qt/Win1252.h"

namespace {

// Why the settings file cannot be written: its folder cannot be made or written
// in, or the file cannot be opened for writing.
std::string WhyNotWritable(const std::string& path) {
    namespace fs = std::filesystem;
    const fs::path folder = fs::path(path).parent_path();
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
        fs::create_directories(folder, ec);
        if (ec) return ec.message();
        if (!fs::is_directory(folder, ec)) return std::strerror(ENOTDIR);
    }
    // The file is written beside its name and renamed over it: the folder must take a new file.
    const std::string probe = (folder / ".morvelan-write-check").string();
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0 && errno != EEXIST) return std::strerror(errno);
    if (fd >= 0) {
        ::close(fd);
        ::unlink(probe.c_str());
    }
    if (fs::is_directory(path, ec)) return std::strerror(EISDIR);
    const int file = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (file < 0 && errno != ENOENT) return std::strerror(errno);
    if (file >= 0) ::close(file);
    return "the file could not be written";
}

}  // namespace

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
    Write();
}

void QtSettingsStore::DeleteSetting(const std::string& section, const std::string& key) {
    settings_->remove(KeyOf(section, key));
    Write();
}

std::string QtSettingsStore::FilePath() const { return FromQString(settings_->fileName()); }

void QtSettingsStore::Write() {
    settings_->sync();
    if (settings_->status() == QSettings::NoError || failureReported_) return;
    failureReported_ = true;
    const std::string path = FilePath();
    MsgBox("The settings cannot be written to " + path + ": " + WhyNotWritable(path) +
               ". The settings will not be kept.",
           MsgButtons::OK, MsgIcon::Exclamation);
}
