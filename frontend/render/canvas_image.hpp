// Paints a graph Canvas with QPainter onto a QImage of the canvas' size and
// saves it as PNG, JPEG or BMP. Works without a display: the process needs
// a QGuiApplication (for the fonts), which the "offscreen" platform gives.
#pragma once

#include "frontend/core/graphs/canvas.hpp"

#include <QImage>

#include <optional>
#include <string>

namespace pelkaro::render {

enum class ImageFormat { Png, Jpeg, Bmp };

// The picture of `canvas`: every operation in order; lines without
// antialiasing so that the pixel geometry stays exact; texts in DejaVu Sans
// of the operation's pixel size, the top left corner at the given point.
QImage renderCanvas(const Canvas& canvas);

// The format named by a file's extension (".png", ".jpg"/".jpeg", ".bmp",
// in any letter case); std::nullopt for any other.
std::optional<ImageFormat> formatForFile(const std::string& path);

// Writes the picture of `canvas` to `path`. Returns an empty text on
// success, else a message that names the file.
std::string saveCanvas(const Canvas& canvas, const std::string& path, ImageFormat format);

}  // namespace pelkaro::render
