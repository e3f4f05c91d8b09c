/*
 * Computes which INI files belong to an application name and words the message for the first one
 * that must not be opened. UserSettingsFiles builds paths from the configuration folders, and
 * SettingsFilesRefusal passes such a list to IrregularFileRefusal one by one, stopping at the
 * first reason given.
 */
#include "platform/qt/SettingsFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>

#include "data/InputFile.h"
#include "platform/qt/Win1252.h"

namespace {

// A folder of the environment followed by the name, as QSettings joins them,
// made absolute against the working folder.
std::string FileIn(const QString& folder, const QString& name) {
    const QString joined = folder + QLatin1Char('/') + name;
    // The path is cleaned as text only, and encodeName gives the bytes the file system uses, not
    // the Windows-1252 bytes of FromQString.
    return QFile::encodeName(QDir::cleanPath(QFileInfo(joined).absoluteFilePath())).toStdString();
}

}  // namespace

std::vector<std::string> UserSettingsFiles(const std::string& appName) {
    const QString app = ToQString(appName);
    const QString own = app + QLatin1Char('/') + app + QStringLiteral(".ini");
    const QString organisation = app + QStringLiteral(".ini");
    const QString user = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    // The user's folder first, then the system's (XDG_CONFIG_DIRS, else /etc/xdg).
    QStringList system = QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation);
    // The first entry is the writable folder already held in `user`; left in, its files would be
    // listed twice.
    if (!system.isEmpty()) system.removeFirst();
    std::vector<std::string> files = {FileIn(user, own), FileIn(user, organisation)};
    // Two loops keep the order: for app "A" and folders /x, /y it is /x/A/A.ini, /y/A/A.ini,
    // /x/A.ini, /y/A.ini.
    for (const QString& folder : system) files.push_back(FileIn(folder, own));
    for (const QString& folder : system) files.push_back(FileIn(folder, organisation));
    return files;
}

std::string SettingsFilesRefusal(const std::vector<std::string>& files) {
    for (const std::string& file : files)
        if (const std::string refusal = IrregularFileRefusal(file); !refusal.empty())
            return "The settings file " + file + " is not read: " + refusal +
                   ". The program goes on with the default settings, and changes of the settings are not kept in "
                   "this run.";
    return "";
}
