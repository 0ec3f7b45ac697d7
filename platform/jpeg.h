#pragma once
// JPEG through libjpeg: pictures come out as 24-bit RGB (slow exact DCT,
// fancy upsampling), so every picture looks the same however it was stored.
// A damaged or foreign file gives an error text, never an abort.
#include <QImage>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The picture of JPEG bytes as QImage::Format_RGB888; a null image on
// failure with the reason in *error. Greyscale, colour and CMYK files are read;
// a file that ends early counts as a failure (it would show grey rows).
QImage DecodeJpeg(std::string_view bytes, std::string* error = nullptr);
QImage DecodeJpegFile(const std::string& path, std::string* error = nullptr);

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
  void Assign(const QImage& picture);
  bool SaveToFile(const std::string& path);

  const QImage& Picture() const { return picture_; }
  int Width() const { return picture_.width(); }
  int Height() const { return picture_.height(); }
  const std::string& FileName() const { return file_; }
  const std::string& Error() const { return error_; }
  void Clear();

  int compressionQuality = 90;

 private:
  QImage picture_;
  std::string file_;
  std::string error_;
};

}  // namespace platform
