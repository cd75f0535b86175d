// Saved graph pictures as the tests see them: the format a file really has
// (by its first bytes, not its name) and what an SVG document holds.
#pragma once

#include <QString>
#include <QXmlStreamReader>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/temp_files.hpp"

namespace pelkaro::testsupport {

// "PNG", "JPEG", "BMP" or "SVG" by the file's signature; "" for anything else.
inline std::string PictureFormat(const std::filesystem::path& path) {
  const std::string head = ReadAll(path).substr(0, 64);
  if (head.rfind("\x89PNG\r\n\x1a\n", 0) == 0) return "PNG";
  if (head.rfind("\xFF\xD8\xFF", 0) == 0) return "JPEG";
  if (head.rfind("BM", 0) == 0) return "BMP";
  if (head.rfind("<?xml", 0) == 0 && ReadAll(path).find("<svg") != std::string::npos) return "SVG";
  return "";
}

struct SvgText {
  QString text;
  double x = 0, y = 0;  // the baseline's start
};

// The parts of an SVG document the tests look at. `error` is empty when the
// whole file is well-formed XML with an <svg> root.
struct SvgDocument {
  QString error;
  QString width, height, viewBox, title;
  std::vector<SvgText> texts;      // every <text>, in document order
  std::vector<QString> polylines;  // the "points" of every <polyline>
};

inline SvgDocument ReadSvg(const std::filesystem::path& path) {
  SvgDocument doc;
  QXmlStreamReader xml(QByteArray::fromStdString(ReadAll(path)));
  bool root = true;
  while (!xml.atEnd()) {
    if (xml.readNext() != QXmlStreamReader::StartElement) continue;
    const auto name = xml.name();
    const QXmlStreamAttributes a = xml.attributes();
    if (root) {
      root = false;
      if (name != QLatin1String("svg")) doc.error = QStringLiteral("the root is <") + name.toString() + '>';
      doc.width = a.value(QLatin1String("width")).toString();
      doc.height = a.value(QLatin1String("height")).toString();
      doc.viewBox = a.value(QLatin1String("viewBox")).toString();
    } else if (name == QLatin1String("title")) {
      doc.title = xml.readElementText();
    } else if (name == QLatin1String("text")) {
      SvgText t;
      t.x = a.value(QLatin1String("x")).toDouble();
      t.y = a.value(QLatin1String("y")).toDouble();
      t.text = xml.readElementText();
      doc.texts.push_back(t);
    } else if (name == QLatin1String("polyline")) {
      doc.polylines.push_back(a.value(QLatin1String("points")).toString().trimmed());
    }
  }
  if (xml.hasError()) doc.error = xml.errorString() + QStringLiteral(" at line ") + QString::number(xml.lineNumber());
  if (root && doc.error.isEmpty()) doc.error = QStringLiteral("no element");
  return doc;
}

// The texts of an SVG document alone, in document order.
inline std::vector<std::string> SvgTexts(const SvgDocument& doc) {
  std::vector<std::string> texts;
  for (const SvgText& t : doc.texts) texts.push_back(t.text.toStdString());
  return texts;
}

}  // namespace pelkaro::testsupport
