// A mod's files.dta read into the paths its record keeps.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kovra {

/// The paths of a file list, in file order, read in one pass over the bytes: lines end at LF
/// (a CR before it is dropped), are cut at 255 bytes, and lines shorter than 2 bytes name no
/// file. Each path is in the one form of NormalizeRelativePath ("obj/x.bin" and ".\obj\x.bin"
/// give "obj\x.bin"). The only allocation a line costs is the string kept for it.
std::vector<std::string> ParseFileList(std::string_view bytes);

}  // namespace kovra
