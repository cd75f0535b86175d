// A toolkit-free drawing surface: graphs are recorded as a list of drawing
// operations with exact pixel coordinates (origin top left, y downwards).
// Tests assert the geometry of the list; the Qt layer paints it with
// QPainter onto an image of the same size.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pelkaro {

// 0xRRGGBB
using Rgb = std::uint32_t;

inline constexpr Rgb kBlack = 0x000000;
inline constexpr Rgb kWhite = 0xFFFFFF;

struct DrawOp {
  enum class Kind { FillRect, Line, Text };
  Kind kind = Kind::Line;
  // FillRect: corners (x2, y2 exclusive); Line: end points; Text: x1, y1 = top left
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  Rgb colour = kBlack;  // pen colour (lines, text) or brush colour (rectangles)
  int width = 1;        // pen width of a line
  std::string text;     // Text only
  int fontSize = 11;    // Text only: font height in pixels
};

class Canvas {
 public:
  Canvas(int width, int height) : width_(width), height_(height) {}

  int width() const { return width_; }
  int height() const { return height_; }

  // The pen, as a drawing surface keeps it between calls.
  void setPen(Rgb colour, int width) {
    penColour_ = colour;
    penWidth_ = width;
  }
  Rgb penColour() const { return penColour_; }
  int penWidth() const { return penWidth_; }

  // Height in pixels of the font of the following texts. The font itself is
  // the painter's choice (the graphs fix only where a text's top left lies).
  void setFontSize(int pixels) { fontSize_ = pixels; }
  int fontSize() const { return fontSize_; }

  void fillRect(int x1, int y1, int x2, int y2, Rgb colour) {
    ops_.push_back({DrawOp::Kind::FillRect, x1, y1, x2, y2, colour, 1, {}, fontSize_});
  }
  // Pen position and lines drawn from it, as MoveTo/LineTo.
  void moveTo(int x, int y) {
    px_ = x;
    py_ = y;
  }
  void lineTo(int x, int y) {
    ops_.push_back({DrawOp::Kind::Line, px_, py_, x, y, penColour_, penWidth_, {}, fontSize_});
    px_ = x;
    py_ = y;
  }
  void line(int x1, int y1, int x2, int y2) {
    moveTo(x1, y1);
    lineTo(x2, y2);
  }
  // The outline of the rectangle (x1, y1)-(x2, y2), drawn from its first
  // corner round to it again with the pen.
  void frame(int x1, int y1, int x2, int y2) {
    moveTo(x1, y1);
    lineTo(x2, y1);
    lineTo(x2, y2);
    lineTo(x1, y2);
    lineTo(x1, y1);
  }
  void textOut(int x, int y, std::string text) {
    ops_.push_back({DrawOp::Kind::Text, x, y, x, y, penColour_, penWidth_, std::move(text), fontSize_});
  }

  // Clears the recorded operations (the picture becomes empty).
  void clear() { ops_.clear(); }
  const std::vector<DrawOp>& ops() const { return ops_; }

 private:
  int width_;
  int height_;
  Rgb penColour_ = kBlack;
  int penWidth_ = 1;
  int fontSize_ = 11;
  int px_ = 0, py_ = 0;
  std::vector<DrawOp> ops_;
};

}  // namespace pelkaro
