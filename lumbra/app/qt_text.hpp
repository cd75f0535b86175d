// Texts between the core (std::string) and Qt.
#pragma once

#include <QFile>
#include <QString>

#include <filesystem>
#include <string>

namespace lumbra::app {

// Messages and names of the core: UTF-8.
inline QString qt(const std::string& text) { return QString::fromStdString(text); }

// The texts of a record (formula, number texts) are bytes of the file: one
// character per byte both ways, so that an untouched field, whatever bytes a
// file made elsewhere holds there, comes back byte for byte.
inline QString fromRecordText(const std::string& bytes) {
  return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
}
inline std::string toRecordText(const QString& text) { return text.toLatin1().toStdString(); }

// A file name from a dialog as the file system takes it.
inline std::filesystem::path toPath(const QString& name) { return QFile::encodeName(name).toStdString(); }
inline QString fromPath(const std::filesystem::path& path) { return QFile::decodeName(path.c_str()); }

}  // namespace lumbra::app
