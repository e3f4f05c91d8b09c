#include "platform/qt/QtSettingsStore.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

#include "platform/Platform.h"
#include "platform/qt/SettingsFiles.h"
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

QtSettingsStore::QtSettingsStore(const std::string& appName) : appName_(appName), files_(UserSettingsFiles(appName)) {}

std::unique_ptr<QtSettingsStore> QtSettingsStore::AtFile(const std::string& path) {
    std::unique_ptr<QtSettingsStore> s(new QtSettingsStore());
    s->files_ = {path};
    return s;
}

bool QtSettingsStore::Refuse() {
    if (refused_) return true;
    const std::string refusal = SettingsFilesRefusal(files_);
    if (refusal.empty()) return false;
    refused_ = true;
    MsgBox(refusal, MsgButtons::OK, MsgIcon::Exclamation);
    return true;
}

QSettings* QtSettingsStore::Store() {
    if (settings_) return settings_.get();
    if (Refuse()) return nullptr;
    if (appName_.empty())
        settings_ = std::make_unique<QSettings>(ToQString(files_.front()), QSettings::IniFormat);
    else
        settings_ = std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, ToQString(appName_),
                                                ToQString(appName_));
    return settings_.get();
}

static QString KeyOf(const std::string& section, const std::string& key) {
    return ToQString(section) + "/" + ToQString(key);
}

std::string QtSettingsStore::GetSetting(const std::string& section, const std::string& key,
                                        const std::string& defaultValue) {
    if (const auto it = run_.find({section, key}); it != run_.end()) return it->second.value_or(defaultValue);
    // After a refusal the values QSettings read before (if it had started) still
    // hold; they are in memory.
    QSettings* const settings = refused_ ? settings_.get() : Store();
    if (!settings) return defaultValue;
    const QVariant v = settings->value(KeyOf(section, key));
    if (!v.isValid()) return defaultValue;
    // A hand-edited file may hold an unquoted a,b, which reads as a list.
    if (v.typeId() == QMetaType::QStringList) return FromQString(v.toStringList().join(','));
    if (!v.canConvert<QString>()) return defaultValue;
    return FromQString(v.toString());
}

void QtSettingsStore::SaveSetting(const std::string& section, const std::string& key, const std::string& value) {
    // A file that has become one to refuse since QSettings read it is not written either.
    QSettings* const settings = Refuse() ? nullptr : Store();
    if (!settings) {
        run_[{section, key}] = value;
        return;
    }
    settings->setValue(KeyOf(section, key), ToQString(value));
    Write();
}

void QtSettingsStore::DeleteSetting(const std::string& section, const std::string& key) {
    QSettings* const settings = Refuse() ? nullptr : Store();
    if (!settings) {
        run_[{section, key}] = std::nullopt;
        return;
    }
    settings->remove(KeyOf(section, key));
    Write();
}

std::string QtSettingsStore::FilePath() const {
    return settings_ ? FromQString(settings_->fileName()) : files_.front();
}

void QtSettingsStore::Write() {
    settings_->sync();
    if (settings_->status() == QSettings::NoError || failureReported_) return;
    failureReported_ = true;
    const std::string path = FilePath();
    MsgBox("The settings cannot be written to " + path + ": " + WhyNotWritable(path) +
               ". The settings will not be kept.",
           MsgButtons::OK, MsgIcon::Exclamation);
}
