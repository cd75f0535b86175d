// Helpers of the graph tests: look up drawing operations on a Canvas.
#pragma once

#include "frontend/core/graphs/canvas.hpp"

#include <string>
#include <vector>

namespace pelkaro::test {

// Copies the matching operations in the order of c.ops(); the other lookups here all build on it.
inline std::vector<DrawOp> opsOf(const Canvas& c, DrawOp::Kind kind) {
  std::vector<DrawOp> out;
  for (const auto& op : c.ops())
    if (op.kind == kind) out.push_back(op);
  return out;
}

// The width must match exactly; the result is empty when no line has it.
inline std::vector<DrawOp> lines(const Canvas& c, int width) {
  std::vector<DrawOp> out;
  for (const auto& op : opsOf(c, DrawOp::Kind::Line))
    if (op.width == width) out.push_back(op);
  return out;
}

inline std::vector<DrawOp> linesOfColour(const Canvas& c, int width, Rgb colour) {
  std::vector<DrawOp> out;
  for (const auto& op : lines(c, width))
    if (op.colour == colour) out.push_back(op);
  return out;
}

// The text drawn at (x, y), or "<none>".
inline std::string textAt(const Canvas& c, int x, int y) {
  for (const auto& op : opsOf(c, DrawOp::Kind::Text))
    if (op.x1 == x && op.y1 == y) return op.text;
  // Reached only when no text has exactly this position; with several there, the earliest is
  // returned.
  return "<none>";
}

// Compares whole strings: "Cu" is not found in a drawn "CuO".
inline bool hasText(const Canvas& c, const std::string& text) {
  for (const auto& op : opsOf(c, DrawOp::Kind::Text))
    if (op.text == text) return true;
  return false;
}

// Direction counts, width and colour do not: a line drawn from (0, 0) to (9, 0) is not found as
// (9, 0) to (0, 0).
inline bool hasLine(const Canvas& c, int x1, int y1, int x2, int y2) {
  for (const auto& op : opsOf(c, DrawOp::Kind::Line))
    if (op.x1 == x1 && op.y1 == y1 && op.x2 == x2 && op.y2 == y2) return true;
  return false;
}

}  // namespace pelkaro::test
