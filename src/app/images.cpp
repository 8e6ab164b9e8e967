/*
 * Draws every picture with QPainter into transparent pixmaps: the image-list icons, the row state
 * marks, the game picture and the window icon. The ImageList constructor puts the six built-in
 * icons at indexes 0 to 5, in the order the header's index constants name. Add appends scaled
 * images after them, and At falls back to index 4 for any index outside the list. Most pictures
 * are 16 by 16 pixels (kSize), drawn in pixel coordinates. AppIcon instead draws in 32-unit
 * coordinates and scales them to each of its three sizes.
 */
#include "app/images.h"

#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>

namespace kovra {
namespace {

constexpr int S = ImageList::kSize;

// Transparent fill, so the background shows around round and shaped icons.
QPixmap Blank(int width = S, int height = S) {
  QPixmap pixmap(width, height);
  pixmap.fill(Qt::transparent);
  return pixmap;
}

// A round badge with a white sign drawn by `sign`.
template <typename Sign>
QPixmap Badge(QColor color, Sign sign) {
  QPixmap pixmap = Blank();
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(color.darker(150));
  p.setBrush(color);
  // The circle is inset by 1 pixel, so its outline stays inside the 16 by 16 pixmap.
  p.drawEllipse(QRectF(1, 1, S - 2, S - 2));
  p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  sign(p);
  return pixmap;
}

QPixmap ActivateIcon() {
  return Badge(QColor(40, 160, 60), [](QPainter& p) {
    // An arrow pointing right: a shaft from x 4.5 to 11 at y 8 and two head strokes that meet at
    // (11, 8).
    p.drawLine(QPointF(4.5, 8), QPointF(11, 8));
    p.drawPolyline(QPolygonF({QPointF(8, 5), QPointF(11, 8), QPointF(8, 11)}));
  });
}

QPixmap DeactivateIcon() {
  // A plain minus sign, a little longer than the activate arrow's shaft.
  return Badge(QColor(200, 50, 40),
               [](QPainter& p) { p.drawLine(QPointF(4.5, 8), QPointF(11.5, 8)); });
}

QPixmap DeleteIcon() {
  QPixmap pixmap = Blank();
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QColor(70, 70, 70));
  p.setBrush(QColor(170, 170, 175));
  p.drawRect(QRectF(3.5, 4.5, 9, 10));  // the bin
  p.drawRect(QRectF(2.5, 2.5, 11, 2));  // its lid
  p.drawLine(QPointF(6, 7), QPointF(6, 13));
  p.drawLine(QPointF(10, 7), QPointF(10, 13));
  return pixmap;
}

QPixmap ReadmeIcon() {
  QPixmap pixmap = Blank();
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QColor(80, 80, 100));
  p.setBrush(Qt::white);
  p.drawPolygon(QPolygonF({QPointF(3.5, 1.5), QPointF(10, 1.5), QPointF(12.5, 4),
                           QPointF(12.5, 14.5), QPointF(3.5, 14.5)}));
  p.setPen(QColor(60, 100, 190));
  // y takes the values 5, 7, 9 and 11, giving four text lines. The half-pixel offset puts each
  // 1-pixel line on a single pixel row instead of blurring it over two.
  for (int y = 5; y <= 12; y += 2) p.drawLine(QPointF(5.5, y + 0.5), QPointF(10.5, y + 0.5));
  return pixmap;
}

QPixmap ModIcon() {
  QPixmap pixmap = Blank();
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(40, 170, 100));
  // Inset by half a pixel, so the antialiased edge lands on whole pixels.
  p.drawRoundedRect(QRectF(0.5, 0.5, S - 1, S - 1), 3, 3);
  p.setPen(QPen(Qt::white, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.drawPolyline(
      QPolygonF({QPointF(4, 12), QPointF(4, 4), QPointF(8, 9), QPointF(12, 4), QPointF(12, 12)}));
  return pixmap;
}

QPixmap ConfigIcon() {
  QPixmap pixmap = Blank();
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(230, 150, 30));
  p.drawRoundedRect(QRectF(0.5, 0.5, S - 1, S - 1), 3, 3);
  // A cog: eight teeth around a ring.
  p.translate(8, 8);
  p.setBrush(Qt::white);
  for (int i = 0; i < 8; ++i) {
    p.drawRect(QRectF(-1.2, -6.5, 2.4, 3));
    p.rotate(45);
  }
  // The ring's radius of 4.2 reaches past the teeth's inner end at 3.5, so the teeth join the
  // ring. The small disc drawn next in the background colour makes the hole.
  p.drawEllipse(QPointF(0, 0), 4.2, 4.2);
  p.setBrush(QColor(230, 150, 30));
  p.drawEllipse(QPointF(0, 0), 1.8, 1.8);
  return pixmap;
}

}  // namespace

ImageList::ImageList()
    : images_{ActivateIcon(), DeactivateIcon(), DeleteIcon(),
              ReadmeIcon(),   ModIcon(),        ConfigIcon()} {}

const QPixmap& ImageList::At(int index) const {
  // Negative indexes and indexes past the end both give the default mod icon at index 4. That
  // entry always exists, because the constructor puts six images in the list.
  if (index < 0 || index >= count()) return images_[4];
  return images_[static_cast<size_t>(index)];
}

int ImageList::Add(const QPixmap& image) {
  // Keeping the aspect ratio means an added image need not be square: a 32 by 16 image becomes 16
  // by 8.
  images_.push_back(image.scaled(S, S, Qt::KeepAspectRatio, Qt::SmoothTransformation));
  // The index of the image just appended, which the caller keeps for the mod that brought it.
  return count() - 1;
}

// For any state other than 1, 2 or 3 the pixmap stays blank but keeps its 16 by 16 size, so the
// rows stay aligned.
QPixmap StateMark(int state) {
  QPixmap pixmap = Blank();
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  switch (state) {
    case 1:  // active: a green dot with a tick
      p.setPen(QColor(20, 120, 30));
      p.setBrush(QColor(60, 220, 70));
      p.drawEllipse(QRectF(2, 2, 12, 12));
      p.setPen(QPen(Qt::black, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
      p.drawPolyline(QPolygonF({QPointF(5, 8), QPointF(7, 10.5), QPointF(11, 5.5)}));
      break;
    case 2:  // inactive: an empty ring
      p.setPen(QPen(QColor(150, 150, 150), 1.5));
      p.setBrush(Qt::NoBrush);
      p.drawEllipse(QRectF(3, 3, 10, 10));
      break;
    case 3:  // conflict: a warning triangle
      p.setPen(QColor(120, 40, 0));
      p.setBrush(QColor(255, 140, 0));
      p.drawPolygon(QPolygonF({QPointF(8, 1.5), QPointF(15, 14.5), QPointF(1, 14.5)}));
      p.setPen(QPen(Qt::black, 1.8, Qt::SolidLine, Qt::RoundCap));
      p.drawLine(QPointF(8, 6), QPointF(8, 10));
      p.drawPoint(QPointF(8, 12.6));
      break;
    default:
      break;
  }
  return pixmap;
}

QPixmap GamePicture() {
  constexpr int W = 96;
  constexpr int H = 72;
  QPixmap pixmap = Blank(W, H);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  // The radius W / 1.6 = 60 equals the distance from the centre to a corner, since the square root
  // of 48 squared plus 36 squared is 60. The corners therefore reach exactly the outer colour.
  QRadialGradient glow(W / 2.0, H / 2.0, W / 1.6);
  glow.setColorAt(0, QColor(30, 60, 70));
  glow.setColorAt(1, QColor(5, 10, 15));
  p.setPen(QColor(0, 200, 180));
  p.setBrush(glow);
  p.drawRoundedRect(QRectF(0.5, 0.5, W - 1, H - 1), 6, 6);
  // A cross-hair over the title.
  p.setPen(QPen(QColor(0, 200, 180, 150), 1));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(QPointF(W / 2.0, H / 2.0), 26, 26);
  p.drawLine(QPointF(W / 2.0, 4), QPointF(W / 2.0, H - 4));
  p.drawLine(QPointF(8, H / 2.0), QPointF(W - 8, H / 2.0));
  QFont font = p.font();
  font.setBold(true);
  font.setPixelSize(26);
  p.setFont(font);
  p.setPen(QColor(120, 255, 230));
  // The title is centred in the top 58 pixels (H - 14), above the caption band that runs from y 50
  // to 66.
  p.drawText(QRectF(0, 0, W, H - 14), Qt::AlignCenter, QStringLiteral("SS2"));
  font.setPixelSize(10);
  font.setBold(false);
  p.setFont(font);
  p.setPen(QColor(200, 230, 230));
  p.drawText(QRectF(0, H - 22, W, 16), Qt::AlignCenter, QStringLiteral("Start the game"));
  return pixmap;
}

QIcon AppIcon() {
  QIcon icon;
  for (int size : {16, 32, 64}) {
    QPixmap pixmap = Blank(size, size);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // The drawing is made in 32-unit coordinates: at size 16 the scale is 0.5, so the 30-unit
    // circle becomes 15 pixels wide.
    p.scale(size / 32.0, size / 32.0);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(20, 45, 80));
    p.drawEllipse(QRectF(1, 1, 30, 30));
    p.setBrush(QColor(90, 190, 250));
    p.drawPolygon(QPolygonF({QPointF(16, 7), QPointF(25, 24), QPointF(7, 24)}));
    // One pixmap for each size, so QIcon can pick the closest match instead of scaling a single
    // image.
    icon.addPixmap(pixmap);
  }
  return icon;
}

}  // namespace kovra
