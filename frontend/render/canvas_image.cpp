#include "frontend/render/canvas_image.hpp"

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cctype>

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

QImage renderCanvas(const Canvas& canvas) {
  QImage image(canvas.width(), canvas.height(), QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setRenderHint(QPainter::TextAntialiasing, true);
  const double margin = 1000;
  for (const DrawOp& op : canvas.ops()) {
    switch (op.kind) {
      case DrawOp::Kind::FillRect:
        painter.fillRect(QRect(QPoint(op.x1, op.y1), QPoint(op.x2 - 1, op.y2 - 1)), colourOf(op.colour));
        break;
      case DrawOp::Kind::Line: {
        double x1 = op.x1, y1 = op.y1, x2 = op.x2, y2 = op.y2;
        if (!clip(x1, y1, x2, y2, -margin, -margin, canvas.width() + margin, canvas.height() + margin)) break;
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
  return std::nullopt;
}

std::string saveCanvas(const Canvas& canvas, const std::string& path, ImageFormat format) {
  const char* name = format == ImageFormat::Png ? "PNG" : format == ImageFormat::Jpeg ? "JPEG" : "BMP";
  const QImage image = renderCanvas(canvas);
  // JPEG at quality 90: the thin curves and small texts stay readable.
  const int quality = format == ImageFormat::Jpeg ? 90 : -1;
  if (!image.save(QString::fromStdString(path), name, quality))
    return "Cannot write the picture " + path + " as " + name;
  return {};
}

}  // namespace pelkaro::render
