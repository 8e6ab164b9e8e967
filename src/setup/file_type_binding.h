// The .ss2mod file type bound to Kovra, so that opening a mod file on the desktop starts Kovra
// with it, and the desktop launcher that setup leaves behind.
#pragma once

#include <string>

#include "kernel/context.h"
#include "platform/xdg_desktop.h"

namespace kovra {

inline constexpr char kModExtension[] = ".ss2mod";
inline constexpr char kModTypeName[] = "ss2 mod file";

/// Binds files with the extension to the executable: a MIME type "application/x-" + the
/// extension without its dot, described by `type_name`, shown with the icon, opened by the
/// executable with the file as its first argument, and made that type's default. Logs
/// "##Call: RegisterExtension:" + extension. False, after "Unexpected: can't write " + the
/// file on screen, when the binding could not be written.
bool RegisterExtension(Context& ctx, XdgDesktop& desktop, const std::string& type_name,
                       const std::string& executable, const std::string& icon,
                       const std::string& extension);

/// The Options menu's "Rebind .ss2mod filetype": binds .ss2mod to the program folder's
/// executable and icon (the installation the user is running) and says so in the
/// "Registered filetype" box; an error box instead when the binding could not be written.
void Rebindss2modfiletype1Click(Context& ctx, XdgDesktop& desktop);

/// Puts the launcher Kovra.desktop for the executable on the desktop, started in the
/// executable's folder with the icon mm.ico beside it. Failures are only logged on screen:
/// "Unexpected: No desktop!?" or "Unexpected: Failed to create shortcut!".
void CreateDesktopShortcut(Context& ctx, XdgDesktop& desktop, const std::string& executable);

}  // namespace kovra
