/*
 * Checks the file helpers against real files, each disk test in its own TempDir, while the pattern
 * and name tests work on plain strings. Copies and writes must either succeed in full or throw an
 * error that names the path. Cleanup builds on the pattern matching: ExchangeFiles first records
 * names, directly, through prepareForWrite or by comparing with a snapshot, and removeRecorded
 * then deletes just those recorded files that match a pattern.
 */
#include "frontend/core/base/file_utils.hpp"

#include "frontend/core/base/exchange_registry.hpp"
#include "tests/support/fifo_files.hpp"
#include "tests/support/front_end_files.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>

namespace pelkaro::test {
namespace {

TEST(CopyFileBytes, CopiesEveryByteAndOverwritesTheTarget) {
  TempDir dir;
  // The explicit length of 23 keeps the bytes after the embedded NUL; without it the string would
  // end after 15 bytes and the test would miss a copy that stops at NUL.
  const std::string content("line 1\r\nline 2\n\0binary\xff", 23);
  WriteAll(dir / "source.dat", content);
  // Longer than the 23 bytes of the source, so a copy that overwrites without truncating would
  // leave a visible tail.
  WriteAll(dir / "target.dat", "an older and much longer content that must disappear entirely");
  EXPECT_TRUE(CopyFileBytes(dir / "source.dat", dir / "target.dat"));
  EXPECT_EQ(ReadAll(dir / "target.dat"), content);
}

TEST(CopyFileBytes, MissingSourceOrUnwritableTargetIsAFileError) {
  TempDir dir;
  WriteAll(dir / "source.dat", "x");
  EXPECT_THROW(CopyFileBytes(dir / "missing.dat", dir / "t.dat"), FileError);
  EXPECT_FALSE(fs::exists(dir / "t.dat"));
  fs::create_directory(dir / "adir");
  // Caught by hand instead of with EXPECT_THROW because the message has to name the target that
  // failed.
  try {
    CopyFileBytes(dir / "source.dat", dir / "adir");
    FAIL() << "copy onto a directory succeeded";
  } catch (const FileError& e) {
    EXPECT_NE(std::string(e.what()).find("adir"), std::string::npos) << e.what();
  }
}

// Opening a FIFO can block until another process opens its other end, so the refusal has to come
// before the open.
TEST(FilesTheUserNames, AFifoIsNeitherCopiedNorWritten) {
  TempDir dir;
  WriteAll(dir / "source.dat", "x");
  testsupport::ExpectFifoRefused(
      dir, {{"the source of a copy",
             [&](const fs::path& fifo) {
               EXPECT_THROW(CopyFileBytes(fifo, dir / "copy.dat"), NotARegularFile);
               return testsupport::notARegularFile(fifo);
             }},
            {"the target of a copy",
             [&](const fs::path& fifo) {
               EXPECT_THROW(CopyFileBytes(dir / "source.dat", fifo), NotARegularFile);
               return testsupport::notARegularFile(fifo);
             }},
            {"a written file", [](const fs::path& fifo) {
               // Returns the actual message of the exception; "written" stands for a call that did
               // not throw.
               try {
                 writeFileBytes(fifo, "x");
               } catch (const NotARegularFile& e) {
                 return std::string(e.what());
               }
               return std::string("written");
             }}});
  EXPECT_FALSE(fs::exists(dir / "copy.dat"));
}

// A pattern has to cover the whole name, and * also stands for no characters: "a*c" fails on
// "abcd" because the d is left over, while "*" matches the empty name.
TEST(DeleteMatching, PatternsIgnoreLetterCase) {
  struct Case {
    const char* name;
    const char* pattern;
    bool matches;
  } cases[] = {
      {"RES.DAT", "*.dat", true},
      {"res.dat", "res.dat", true},
      {"Gasph", "GASPH", true},
      {"p_cu.dat", "p_*", true},
      {"notes.txt", "*.dat", false},
      {"a.dat.bak", "*.dat", false},
      {"x", "*", true},
      {"abc", "a*c", true},
      {"abcd", "a*c", false},
      {"", "*", true},
      {"", "a", false},
  };
  for (const auto& c : cases) EXPECT_EQ(matchesPattern(c.name, c.pattern), c.matches) << c.name << " " << c.pattern;
}

TEST(DeleteMatching, DeletesMatchingFilesOnlyAndAsksThePredicate) {
  TempDir dir;
  for (const char* n : {"a.dat", "B.DAT", "c.txt", "keep.dat"}) WriteAll(dir / n, n);
  // Its name matches "*.dat" too, so only its being a directory keeps it.
  fs::create_directory(dir / "sub.dat");
  // Of the three matching files the predicate spares keep.dat, which leaves a count of 2.
  EXPECT_EQ(DeleteMatching(dir.path(), "*.dat", [](const fs::path& p) { return p.filename() != "keep.dat"; }), 2);
  EXPECT_FALSE(fs::exists(dir / "a.dat"));
  EXPECT_FALSE(fs::exists(dir / "B.DAT"));
  EXPECT_TRUE(fs::exists(dir / "keep.dat"));
  EXPECT_TRUE(fs::exists(dir / "c.txt"));
  EXPECT_TRUE(fs::is_directory(dir / "sub.dat"));
  EXPECT_EQ(DeleteMatching(dir.path(), "*.none"), 0);
}

TEST(ExchangeFiles, CleanupDeletesOnlyRecordedFilesAndNeverTheUsersDataFile) {
  TempDir dir;
  ExchangeFiles files(dir.path());
  for (const char* n : {"gm.tmp", "mine.dat", "notes.txt", "RES.DAT", "cu.dat"}) WriteAll(dir / n, n);
  files.record("gm.tmp");
  files.record("res.dat");                // recorded under another spelling than the engine's
  files.record("cu.dat");                 // an earlier copy of a data file ...
  files.setUserDataFile(dir / "cu.dat");  // ... that the user has now chosen himself
  EXPECT_FALSE(files.isRecorded("cu.dat"));
  // The patterns match all five files, so the record alone decides: gm.tmp and RES.DAT go, giving
  // 2.
  EXPECT_EQ(files.removeRecorded({"*.dat", "*.txt", "*.tmp"}), 2);
  EXPECT_FALSE(fs::exists(dir / "gm.tmp"));
  EXPECT_FALSE(fs::exists(dir / "RES.DAT"));
  for (const char* n : {"mine.dat", "notes.txt", "cu.dat"}) EXPECT_EQ(ReadAll(dir / n), n) << n;
  files.record("cu.dat");  // a later attempt to record the user's file is ignored
  EXPECT_FALSE(files.isRecorded("cu.dat"));
}

TEST(ExchangeFiles, PrepareForWriteReplacesCaseVariants) {
  TempDir dir;
  ExchangeFiles files(dir.path());
  WriteAll(dir / "GM.TMP", "old");
  const fs::path p = files.prepareForWrite("gm.tmp");
  EXPECT_EQ(p, dir / "gm.tmp");
  EXPECT_FALSE(fs::exists(dir / "GM.TMP"));
  EXPECT_TRUE(files.isRecorded("GM.TMP"));
}

TEST(ExchangeFiles, SnapshotFindsNewAndChangedFiles) {
  TempDir dir;
  ExchangeFiles files(dir.path());
  WriteAll(dir / "unchanged.dat", "u");
  WriteAll(dir / "changed.dat", "c");
  const auto before = files.snapshot();
  // Grows from 1 byte to 27, so the change shows in the size even if both writes get the same
  // timestamp.
  WriteAll(dir / "changed.dat", "changed to a longer content");
  WriteAll(dir / "NEW.DAT", "n");
  WriteAll(dir / "other.dat", "a file of someone else");
  // A file must be both listed here and new or changed: unchanged.dat fails the second condition,
  // other.dat the first.
  files.recordChangedSince(before, {"changed.dat", "new.dat", "unchanged.dat"});
  EXPECT_TRUE(files.isRecorded("changed.dat"));
  EXPECT_TRUE(files.isRecorded("new.dat"));
  EXPECT_FALSE(files.isRecorded("unchanged.dat"));
  EXPECT_FALSE(files.isRecorded("other.dat"));
}

// Only the last extension is removed, and a dot in a directory name such as v1.2 does not count as
// one.
TEST(FileNames, NameAndBaseName) {
  EXPECT_EQ(fileNameOf("/data/cu-o-cl.dat"), "cu-o-cl.dat");
  EXPECT_EQ(baseNameOf("/data/cu-o-cl.dat"), "cu-o-cl");
  EXPECT_EQ(baseNameOf("/data/v1.2/cu"), "cu");
  EXPECT_EQ(baseNameOf("cu.o.dat"), "cu.o");
}

}  // namespace
}  // namespace pelkaro::test
