// A FIFO in place of a file the user names: every reader and writer of the
// program must refuse it at once, never wait in open() for a partner that
// never comes. Each library's tests give their readers and writers as cases.
#pragma once

#include "tests/support/temp_files.hpp"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <string>
#include <vector>

namespace pelkaro::testsupport {

struct FifoCase {
  const char* what;
  std::function<std::string(const std::filesystem::path& fifo)> run;  // the message shown (empty: none)
};

// The message of a file that is a FIFO.
inline std::string notARegularFile(const std::filesystem::path& fifo) {
  return "The file " + fifo.string() + " is a FIFO (named pipe), not a regular file";
}

// Runs every case on a FIFO "pipe.dat" in `dir`: each must return a message
// naming the FIFO, and none may block (a blocked case is released from the
// FIFO's other end and reported).
inline void ExpectFifoRefused(const TempDir& dir, const std::vector<FifoCase>& cases) {
  const std::filesystem::path fifo = dir / "pipe.dat";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto done = std::async(std::launch::async, c.run, fifo);
    if (done.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
      const int fd = ::open(fifo.c_str(), O_RDWR | O_NONBLOCK);
      if (fd >= 0) ::close(fd);
      done.wait();
      ADD_FAILURE() << "blocked on the FIFO";
      continue;
    }
    EXPECT_NE(done.get().find(notARegularFile(fifo)), std::string::npos);
  }
}

}  // namespace pelkaro::testsupport
