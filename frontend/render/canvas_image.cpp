#include "frontend/render/canvas_image.hpp"

#include <QBuffer>
#include <QColor>
#include <QFile>
#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPen>
#include <QRegularExpression>
#include <QSvgGenerator>

#include <algorithm>
#include <cctype>
#include <string_view>

namespace pelkaro::render {

namespace {

QColor colourOf(Rgb rgb) {
  return QColor(static_cast<int>((rgb >> 16) & 0xFF), static_cast<int>((rgb >> 8) & 0xFF),
                static_cast<int>(rgb & 0xFF));
}

// Clips the segment to `box` (Liang-Barsky). The graphs may place a point
// far outside the picture (a value far below the axis); the painter's
// fixed-point arithmetic must not see such coordinates.
bool clip(double& x1, double& y1, double& x2, double& y2, double xmin, double ymin, double xmax, double ymax) {
  double t0 = 0, t1 = 1;
  const double dx = x2 - x1, dy = y2 - y1;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {x1 - xmin, xmax - x1, y1 - ymin, ymax - y1};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    const double t = q[i] / p[i];
    if (p[i] < 0)
      t0 = std::max(t0, t);
    else
      t1 = std::min(t1, t);
    if (t0 > t1) return false;
  }
  const double ox = x1, oy = y1;
  x1 = ox + t0 * dx;
  y1 = oy + t0 * dy;
  x2 = ox + t1 * dx;
  y2 = oy + t1 * dy;
  return true;
}

}  // namespace

void paintCanvas(const Canvas& canvas, QPainter& painter, Surface surface) {
  // A white sheet under the operations, as the picture areas start.
  painter.fillRect(QRect(0, 0, canvas.width(), canvas.height()), Qt::white);
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setRenderHint(QPainter::TextAntialiasing, true);
  const double margin = 1000;
  const bool antialiasedViewer = surface == Surface::Vector;
  for (const DrawOp& op : canvas.ops()) {
    switch (op.kind) {
      case DrawOp::Kind::FillRect:
        painter.fillRect(QRect(QPoint(op.x1, op.y1), QPoint(op.x2 - 1, op.y2 - 1)), colourOf(op.colour));
        break;
      case DrawOp::Kind::Line: {
        double x1 = op.x1, y1 = op.y1, x2 = op.x2, y2 = op.y2;
        if (!clip(x1, y1, x2, y2, -margin, -margin, canvas.width() + margin, canvas.height() + margin)) break;
        if (antialiasedViewer && op.width % 2 == 1) {
          x1 += 0.5;
          y1 += 0.5;
          x2 += 0.5;
          y2 += 0.5;
        }
        QPen pen(colourOf(op.colour));
        pen.setWidth(op.width);
        pen.setCapStyle(op.width > 1 ? Qt::RoundCap : Qt::SquareCap);
        pen.setJoinStyle(Qt::RoundJoin);
        painter.setPen(pen);
        painter.drawLine(QPointF(x1, y1), QPointF(x2, y2));
        break;
      }
      case DrawOp::Kind::Text: {
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(std::max(1, op.fontSize));
        painter.setFont(font);
        painter.setPen(colourOf(op.colour));
        const QFontMetrics metrics(font);
        painter.drawText(QPoint(op.x1, op.y1 + metrics.ascent()), QString::fromStdString(op.text));
        break;
      }
    }
  }
}

QImage renderCanvas(const Canvas& canvas) {
  QImage image(canvas.width(), canvas.height(), QImage::Format_RGB32);
  QPainter painter(&image);
  paintCanvas(canvas, painter, Surface::Image);
  painter.end();
  return image;
}

std::optional<ImageFormat> formatForFile(const std::string& path) {
  const std::size_t dot = path.find_last_of('.');
  if (dot == std::string::npos) return std::nullopt;
  std::string ext = path.substr(dot + 1);
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (ext == "png") return ImageFormat::Png;
  if (ext == "jpg" || ext == "jpeg") return ImageFormat::Jpeg;
  if (ext == "bmp") return ImageFormat::Bmp;
  if (ext == "svg") return ImageFormat::Svg;
  return std::nullopt;
}

namespace {

// Writes the whole document to the file. The pictures are encoded in memory
// first: Qt's PNG writer and QSvgGenerator do not notice a failed write (a
// full disk), every write here is checked.
bool writeFile(const std::string& path, const QByteArray& bytes) {
  QFile file(QString::fromStdString(path));
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  if (file.write(bytes) != bytes.size() || !file.flush()) return false;
  file.close();
  return file.error() == QFileDevice::NoError;
}

// The SVG document: the same painting as the image, so that lines stay
// lines and texts stay <text> elements; one unit of the view box is one
// pixel of the canvas. QSvgGenerator gives width and height in millimetres
// (at 96 dpi the size of the canvas in CSS pixels, though rounded to six
// digits); they are replaced by the exact pixel numbers.
std::optional<QByteArray> svgDocument(const Canvas& canvas) {
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  {
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setResolution(96);
    generator.setSize(QSize(canvas.width(), canvas.height()));
    generator.setViewBox(QRect(0, 0, canvas.width(), canvas.height()));
    generator.setTitle(QStringLiteral("Pelkaro graph"));
    generator.setDescription(QStringLiteral("Graph drawn by Pelkaro"));
    QPainter painter;
    if (!painter.begin(&generator)) return std::nullopt;
    paintCanvas(canvas, painter, Surface::Vector);
    if (!painter.end()) return std::nullopt;
  }
  static const QRegularExpression millimetres(QStringLiteral(R"(<svg width="[^"]*" height="[^"]*")"));
  QString document = QString::fromUtf8(buffer.data());
  document.replace(millimetres,
                   QStringLiteral(R"(<svg width="%1" height="%2")").arg(canvas.width()).arg(canvas.height()));
  return document.toUtf8();
}

std::optional<QByteArray> imageFile(const Canvas& canvas, const char* format) {
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  // JPEG at quality 90: the thin curves and small texts stay readable.
  const int quality = std::string_view(format) == "JPEG" ? 90 : -1;
  if (!renderCanvas(canvas).save(&buffer, format, quality)) return std::nullopt;
  return buffer.data();
}

}  // namespace

std::string saveCanvas(const Canvas& canvas, const std::string& path, ImageFormat format) {
  const char* name = format == ImageFormat::Png    ? "PNG"
                     : format == ImageFormat::Jpeg ? "JPEG"
                     : format == ImageFormat::Bmp  ? "BMP"
                                                   : "SVG";
  const auto bytes = format == ImageFormat::Svg ? svgDocument(canvas) : imageFile(canvas, name);
  if (!bytes || !writeFile(path, *bytes)) return "Cannot write the picture " + path + " as " + name;
  return {};
}

std::string saveGraph(const Canvas& canvas, const std::string& path) {
  const auto format = formatForFile(path);
  if (!format) return "Cannot write the picture " + path + ": the name must end in .png, .svg, .jpg, .jpeg or .bmp";
  return saveCanvas(canvas, path, *format);
}

}  // namespace pelkaro::render
