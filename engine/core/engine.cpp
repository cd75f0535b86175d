/*
 * Closes whichever of a run's output streams are open.
 */
#include "engine/core/engine.hpp"

namespace orvex {

void RunFiles::closeAll() {
  // Closing an unopened stream would set its failbit, hence the test.
  for (std::ofstream* f : {&rc, &res, &series, &partial, &cluster, &timeCourse})
    if (f->is_open()) f->close();
}

}  // namespace orvex
