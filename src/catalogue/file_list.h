// A mod's files.dta read into the paths its record keeps.
#pragma once

#include <string>

#include "catalogue/path_list.h"

namespace kovra {

/// The paths of a file list, in file order, read in one pass over the bytes: lines end at LF
/// (a CR before it is dropped), are cut at 255 bytes, and lines shorter than 2 bytes name no
/// file. Each path is in the one form of NormalizeRelativePath ("obj/x.bin" and ".\obj\x.bin"
/// give "obj\x.bin"). The paths point into `bytes`, which the list keeps: a line costs no
/// allocation of its own.
PathList ParseFileList(std::string bytes);

}  // namespace kovra
