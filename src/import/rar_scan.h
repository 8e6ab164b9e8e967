// A walk over the block headers of a RAR 4 or RAR 5 archive, for what libarchive 3.6 does not
// tell: the packed size of each entry (for progress), whether an entry's data is encrypted
// (RAR 5 encryption goes unreported and then fails as "damaged"), and whether the archive is
// solid (libarchive cannot read solid RAR 4 beyond the first entry) or has encrypted headers.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kovra {

struct RarScanEntry {
  uint64_t packed_size = 0;
  bool encrypted = false;
  bool solid = false;        // the entry continues the previous entry's compression
  bool split_after = false;  // its data goes on in the next volume
};

struct RarScan {
  bool rar5 = false;
  bool solid = false;
  bool volume = false;
  bool encrypted_headers = false;
  /// True when the walk reached the end of the archive (or its end block) cleanly.
  bool complete = false;
  /// One item per file entry, in archive order (as libarchive gives the entries).
  std::vector<RarScanEntry> entries;
};

/// Reads `count` bytes at `offset`; fewer (or nothing) at the end of the file or on an error.
using ReadAt = std::function<std::string(uint64_t offset, size_t count)>;

/// Walks the headers of the archive that `read` reads; nothing when it is not a RAR 4 or
/// RAR 5 archive. A walk that meets damaged headers keeps what it found so far.
std::optional<RarScan> ScanRarHeaders(const ReadAt& read);

}  // namespace kovra
