// Paints a graph Canvas with QPainter onto a QImage of the canvas' size and
// saves it as PNG, JPEG or BMP, or paints it into an SVG document (lines
// and texts as such). Works without a display: the process needs a
// QGuiApplication (for the fonts), which the "offscreen" platform gives.
#pragma once

#include "frontend/core/graphs/canvas.hpp"

#include <QImage>
#include <QPainter>

#include <optional>
#include <string>

namespace pelkaro::render {

enum class ImageFormat { Png, Jpeg, Bmp, Svg };

// What is painted on. An image is painted without antialiasing, where a
// line of odd pen width covers the pixels right of and below its end points.
// A vector document is drawn by its viewer with antialiasing: there such a
// line is moved by half a pixel right and down, so that it covers the same
// pixels instead of tinting two rows or columns half.
enum class Surface { Image, Vector };

// Paints `canvas` with `painter`, whose device has the canvas' size: a white
// sheet, then every operation in order; lines without antialiasing so that
// the pixel geometry stays exact; texts in DejaVu Sans of the operation's
// pixel size, the top left corner at the given point. The one painting
// routine of the images and the SVG documents.
void paintCanvas(const Canvas& canvas, QPainter& painter, Surface surface);

// The picture of `canvas` as an image of its size.
QImage renderCanvas(const Canvas& canvas);

// The format named by a file's extension (".png", ".jpg"/".jpeg", ".bmp",
// ".svg", in any letter case); std::nullopt for any other.
std::optional<ImageFormat> formatForFile(const std::string& path);

// Writes the picture of `canvas` to `path`. SVG: width and height and the
// view box are the canvas' size, one unit a pixel; the title is "Pelkaro
// graph". Returns an empty text on success, else a message that names the
// file.
std::string saveCanvas(const Canvas& canvas, const std::string& path, ImageFormat format);

// Writes the picture of `canvas` to `path` in the format of its extension
// (formatForFile). Returns an empty text on success, else a message that
// names the file, also for an extension that names no picture format.
std::string saveGraph(const Canvas& canvas, const std::string& path);

}  // namespace pelkaro::render
