#pragma once
// JPEG through libjpeg: pictures come out as 24-bit RGB (slow exact DCT,
// fancy upsampling), so every picture looks the same however it was stored.
// A damaged or foreign file gives an error text, never an abort.
#include <QImage>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The picture of JPEG bytes as QImage::Format_RGB888; a null image on
// failure with the reason in *error. Greyscale, colour and CMYK files are read;
// a file that ends early counts as a failure (it would show grey rows).
QImage DecodeJpeg(std::string_view bytes, std::string* error = nullptr);
QImage DecodeJpegFile(const std::string& path, std::string* error = nullptr);

// The same decoded at eighths / 8 of the size (1..8; libjpeg scales while
// decoding, far faster than a full decode and a shrink). Each side comes out
// as the side times eighths / 8, rounded up.
QImage DecodeJpegScaled(std::string_view bytes, int eighths, std::string* error = nullptr);
// The smallest eighths (1..8) at which a picture of natural size comes out at
// least as large as atLeast in both directions; 8 when it must not shrink.
int JpegEighthsFor(QSize natural, QSize atLeast);

// Width and height from the file's header without decoding; nullopt when it is none.
std::optional<QSize> JpegSize(std::string_view bytes);

// Baseline JPEG of the picture at quality 1..100 (4:2:0, slow exact DCT).
std::optional<std::string> EncodeJpeg(const QImage& image, int quality, std::string* error = nullptr);
// Writes through a temporary file and a rename: a failed save leaves the old file.
bool SaveJpegFile(const QImage& image, const std::string& path, int quality,
                  std::string* error = nullptr);

// One decoder/encoder object: it keeps the last decoded file and its picture
// (a picture assigned to it is what a save writes).
class JpegCodec {
 public:
  // Decodes the file; on failure the picture becomes null and Error() says why.
  bool LoadFromFile(const std::string& path);
  // For a picture that will be shown smaller: shownSize gets the natural size
  // from the file's header and answers the size it will be shown at. When
  // that is smaller, the file is decoded only as far as needed for it
  // (ShownPicture()); the picture at its natural size is decoded from the
  // kept file when Picture() is first asked for.
  bool LoadFromFile(const std::string& path, const std::function<QSize(QSize natural)>& shownSize);
  void Assign(const QImage& picture);
  bool SaveToFile(const std::string& path);

  // The picture at its natural size (null after a failed decode).
  const QImage& Picture() const;
  // What a page shows: the reduced decode where there is one, else Picture().
  const QImage& ShownPicture() const { return reduced_.isNull() ? Picture() : reduced_; }
  // The picture stands in for Picture() at a reduced size.
  bool IsReduced(const QImage& image) const {
    return !reduced_.isNull() && !image.isNull() && image.cacheKey() == reduced_.cacheKey();
  }
  QSize NaturalSize() const { return reduced_.isNull() ? picture_.size() : natural_; }
  int Width() const { return NaturalSize().width(); }
  int Height() const { return NaturalSize().height(); }
  const std::string& FileName() const { return file_; }
  const std::string& Error() const { return error_; }
  void Clear();

  int compressionQuality = 90;

 private:
  mutable QImage picture_;
  QImage reduced_;
  QSize natural_;
  // The file of a reduced decode, for the full one.
  mutable std::string bytes_;
  std::string file_;
  mutable std::string error_;
};

}  // namespace platform
