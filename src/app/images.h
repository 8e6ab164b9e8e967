// Kovra's pictures, drawn with QPainter when the windows are built, so that no binary image
// files have to be kept: the main window's image list, the list's state marks, the game
// picture and the window icon.
#pragma once

#include <QIcon>
#include <QPixmap>
#include <vector>

namespace kovra {

/// Indexes of the images every image list starts with.
inline constexpr int kActivateImage = 0;
inline constexpr int kDeactivateImage = 1;
inline constexpr int kDeleteImage = 2;
inline constexpr int kReadmeImage = 3;
// 4 and 5 are the default mod and configuration mod icons (kDefaultModImage, kConfigModImage).

/// The main window's image list: tool-bar icons 0-3, the default mod icon 4 and the
/// configuration mod icon 5, then any icon a mod brings with it.
class ImageList {
 public:
  static constexpr int kSize = 16;
  ImageList();
  int count() const { return static_cast<int>(images_.size()); }
  /// The image at the index; an index outside the list gives the default mod icon.
  const QPixmap& At(int index) const;
  /// Adds an image (scaled to the list's size) and returns its index.
  int Add(const QPixmap& image);

 private:
  std::vector<QPixmap> images_;
};

/// The small mark left of a list item: 1 active, 2 inactive, 3 conflict; other values none.
QPixmap StateMark(int state);
/// The picture that starts the game.
QPixmap GamePicture();
/// Kovra's window icon.
QIcon AppIcon();

}  // namespace kovra
