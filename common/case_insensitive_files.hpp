// Case-insensitive names of the exchange files in a working directory.
//
// The front end and the engine spell some exchange files differently
// ("gm.tmp"/"GM.TMP", "Gasph"/"GASPH", "res.dat"/"RES.DAT"); on a
// case-sensitive file system both programs must still meet at one file:
//   - findExisting finds a file whatever the case of its name (an exact
//     match is preferred when several case variants exist);
//   - prepareForWrite removes every case variant, so that writing creates
//     exactly one file under the writer's spelling;
//   - removeAllVariants deletes every case variant.
#pragma once

#include <filesystem>
#include <string_view>

namespace common {

// The path of an existing regular file in `dir` whose name equals `name`
// without regard to letter case; an empty path when there is none.
std::filesystem::path findExisting(const std::filesystem::path& dir, std::string_view name);

// Removes every case variant of `name` in `dir` and returns dir / name.
std::filesystem::path prepareForWrite(const std::filesystem::path& dir, std::string_view name);

// Removes every case variant of `name` in `dir`; returns how many were removed.
int removeAllVariants(const std::filesystem::path& dir, std::string_view name);

bool equalsIgnoreCase(std::string_view a, std::string_view b);

}  // namespace common
