// Kovra's 8-bit texts (set names, savegame names) on screen and back.
#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace kovra {

/// The bytes as screen text: UTF-8 when they are valid UTF-8, else Windows-1252.
QString ToDisplayText(std::string_view bytes);

/// Screen text as bytes (UTF-8), for names the user typed.
std::string FromDisplayText(const QString& text);

}  // namespace kovra
