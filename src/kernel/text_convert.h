// Kovra's texts are 8-bit bytes (mod.ini lines, folder names, log lines); the windows show
// them as QString. The conversion happens here and nowhere else.
#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace kovra {

/// The bytes as UTF-8 when they are valid UTF-8, else as Windows-1252 (the character set of
/// the game's Windows players, whose mod.ini files we read).
QString ToQString(std::string_view bytes);

/// A message's bytes with each CR (alone or before LF) made a LF: Kovra's messages break lines
/// with CR, as the Windows boxes did; a terminal or a Qt box wants LF.
std::string MessageLines(std::string_view bytes);

/// A message for a box: ToQString of its MessageLines.
QString MessageToQString(std::string_view bytes);

/// A path on disk, decoded as the file system names it.
QString PathToQString(const std::string& path);

/// The reverse of PathToQString: text encoded as the file system names paths.
std::string PathFromQString(const QString& text);

}  // namespace kovra
