// Names of Kovra's own files that differ from platform to platform, defined once.
#pragma once

namespace kovra {

inline constexpr char kExecutableName[] = "kovra";
/// The rar module, our own shared object beside the executable.
inline constexpr char kRarModuleName[] = "unrar.so";
/// A file of this name in the start folder puts Kovra into setup mode.
inline constexpr char kSetupMarker[] = "43787";
inline constexpr char kVersionSuffix[] = " v1.10";

}  // namespace kovra
