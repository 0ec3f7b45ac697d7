/*
 * Turns JPEG data into RGB888 images and back through libjpeg, and keeps one loaded picture in a
 * codec object. File and memory input both become a Source, which DecodeFrom or SizeFrom reads
 * with a Decoder of its own; saving encodes to memory first and then writes the file. libjpeg
 * errors come back by longjmp, so setjmp has to run before the first call that creates or uses a
 * libjpeg object. The codec holds either the full picture, or a reduced one with the file's bytes,
 * from which Picture() makes the full one on demand.
 */
#include "platform/jpeg.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

extern "C" {
#include <jpeglib.h>
#include <jerror.h>
}

#include "platform/files.h"

namespace platform {
namespace {

// Larger pictures are refused rather than risking an allocation of gigabytes.
constexpr long long kMaxPixels = 120LL * 1000 * 1000;
// Both limits count: 30000 x 4000 is exactly 120 million pixels and passes, while 30000 x 30000
// keeps to the side limit but fails on the pixel count.
constexpr unsigned kMaxSide = 30000;
// No picture within that limit needs a larger file than its pixels unpacked.
constexpr long long kMaxFileBytes = 3 * kMaxPixels;
constexpr const char* kNoMemory = "Not enough memory for the picture";

// libjpeg reports errors through error_exit, which must not return: we jump
// back to the setjmp in the caller. Everything the caller needs after the jump
// lives in this struct, on the heap, reached through a pointer that is never
// changed after setjmp.
struct ErrorManager {
  // Must stay the first member: the handlers get only a pointer to this part and cast it back to
  // the whole ErrorManager.
  jpeg_error_mgr pub;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
  bool endedEarly;
};

void OnError(j_common_ptr cinfo) {
  auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
  (*cinfo->err->format_message)(cinfo, err->message);
  std::longjmp(err->jump, 1);
}

// Warnings are not printed; a file that ends early is remembered, the rest
// (stray bytes between markers and the like) are tolerated as viewers do.
void OnMessage(j_common_ptr cinfo, int level) {
  auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
  // Negative levels are warnings; trace messages have levels from zero up and are dropped. Only
  // the first early end stores its text, so repeats don't format it again.
  if (level < 0) {
    if (cinfo->err->msg_code == JWRN_JPEG_EOF && !err->endedEarly) {
      err->endedEarly = true;
      (*cinfo->err->format_message)(cinfo, err->message);
    }
    cinfo->err->num_warnings++;
  }
}

void SetupErrors(ErrorManager* err) {
  // Fills the whole table with libjpeg's defaults, so our own handlers have to be set after it.
  jpeg_std_error(&err->pub);
  err->pub.error_exit = OnError;
  err->pub.emit_message = OnMessage;
  err->message[0] = '\0';
  err->endedEarly = false;
}

// Image and row buffer live here and not as locals of the decoding function: a longjmp runs no
// destructors, but the unique_ptr that owns this struct still frees them when the function
// returns.
struct Decoder {
  jpeg_decompress_struct cinfo;
  ErrorManager err;
  QImage image;
  std::vector<JSAMPLE> cmykRow;
  bool created = false;
};

// A decoder that reports libjpeg's errors to its own error manager.
std::unique_ptr<Decoder> NewDecoder() {
  auto d = std::make_unique<Decoder>();
  d->cinfo.err = &d->err.pub;
  SetupErrors(&d->err);
  return d;
}

void SetError(std::string* error, const std::string& text) {
  if (error) *error = text;
}

// What a decoder reads: bytes in memory, or an open file read only as far
// as the decoder needs.
struct Source {
  // Only a view: the bytes must outlive the decoding. When file is set it is used and bytes is
  // ignored.
  std::string_view bytes;
  std::FILE* file = nullptr;
};

// Reads the header. Call it after the caller's setjmp: a libjpeg error
// jumps back there.
void ReadHeader(Decoder* dec, const Source& source) {
  jpeg_create_decompress(&dec->cinfo);
  // Set only after creation succeeded, so the caller's error branch doesn't destroy an object
  // whose creation failed.
  dec->created = true;
  if (source.file) {
    jpeg_stdio_src(&dec->cinfo, source.file);
  } else {
    jpeg_mem_src(&dec->cinfo, reinterpret_cast<const unsigned char*>(source.bytes.data()),
                 static_cast<unsigned long>(source.bytes.size()));
  }
  jpeg_read_header(&dec->cinfo, TRUE);
}

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// A picture file opened for reading: a regular file no larger than any
// picture within the pixel limit is stored in. Its size goes to *size.
FilePtr OpenPictureFile(const std::string& path, long long* size, std::string* error) {
  // Not blocking: a pipe at the name must not stop the show.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  struct stat st {};
  // The checks are made on the open descriptor and not on the path, so the file that was checked
  // is the one that is read.
  if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    if (fd >= 0) ::close(fd);
    SetError(error, "Cannot read the file");
    return nullptr;
  }
  if (st.st_size > kMaxFileBytes) {
    ::close(fd);
    SetError(error, "Picture file too large to show");
    return nullptr;
  }
  // From here the stream owns the descriptor and closes it. If fdopen fails, the descriptor is
  // still ours and is closed by hand.
  FilePtr file(::fdopen(fd, "rb"));
  if (!file) {
    ::close(fd);
    SetError(error, "Cannot read the file");
    return nullptr;
  }
  *size = st.st_size;
  return file;
}

// Multiplies ink by black on inverted values, where 255 means no ink, and rounds to the nearest.
// Stored inverted, c = 200 and k = 128 give (25600 + 127) / 255 = 100; stored plainly, the same
// colour is c = 55 and k = 127 and is flipped first.
inline uchar CmykChannel(int c, int k, bool adobeInverted) {
  // Adobe writers store the channels inverted; others store them plainly.
  if (!adobeInverted) {
    c = 255 - c;
    k = 255 - k;
  }
  return static_cast<uchar>((c * k + 127) / 255);
}

}  // namespace

QImage DecodeJpeg(std::string_view bytes, std::string* error) { return DecodeJpegScaled(bytes, 8, error); }

// Finds the smallest scale that still covers atLeast on both sides, so the picture is never
// enlarged unless its natural size is already too small. For 4000 x 3000 and at least 1000 x 700,
// n = 1 gives 500 x 375, which is too small, and n = 2 gives 1000 x 750, so the result is 2.
int JpegEighthsFor(QSize natural, QSize atLeast) {
  for (int n = 1; n < 8; ++n) {
    // libjpeg's output size: the side times n / 8, rounded up.
    const long long w = (static_cast<long long>(natural.width()) * n + 7) / 8;
    const long long h = (static_cast<long long>(natural.height()) * n + 7) / 8;
    if (w >= atLeast.width() && h >= atLeast.height()) return n;
  }
  return 8;
}

namespace {

QImage DecodeFrom(const Source& source, int eighths, std::string* error) {
  const std::unique_ptr<Decoder> d = NewDecoder();
  Decoder* const dec = d.get();
  // Returns 0 when first called and 1 when OnError jumps back. Only dec is needed after the jump,
  // and it doesn't change after this point.
  if (setjmp(dec->err.jump)) {
    if (dec->created) jpeg_destroy_decompress(&dec->cinfo);
    SetError(error, dec->err.message);
    return {};
  }
  ReadHeader(dec, source);

  // libjpeg turns grey and YCbCr into RGB and YCCK into CMYK, but not CMYK into RGB; that last
  // step is done by hand in the row loop.
  const J_COLOR_SPACE in = dec->cinfo.jpeg_color_space;
  const bool cmyk = in == JCS_CMYK || in == JCS_YCCK;
  if (cmyk) {
    dec->cinfo.out_color_space = JCS_CMYK;
  } else if (in == JCS_GRAYSCALE || in == JCS_YCbCr || in == JCS_RGB) {
    dec->cinfo.out_color_space = JCS_RGB;
  } else {
    jpeg_destroy_decompress(&dec->cinfo);
    SetError(error, "Unsupported JPEG colour space");
    return {};
  }
  dec->cinfo.dct_method = JDCT_ISLOW;
  dec->cinfo.do_fancy_upsampling = TRUE;
  dec->cinfo.do_block_smoothing = TRUE;
  dec->cinfo.quantize_colors = FALSE;
  dec->cinfo.scale_num = static_cast<unsigned>(std::clamp(eighths, 1, 8));
  dec->cinfo.scale_denom = 8;

  // Tested on the natural size, even for a reduced decode, and before jpeg_start_decompress, which
  // sets up the decoder's working memory.
  if (dec->cinfo.image_width == 0 || dec->cinfo.image_height == 0 ||
      dec->cinfo.image_width > kMaxSide || dec->cinfo.image_height > kMaxSide ||
      static_cast<long long>(dec->cinfo.image_width) * dec->cinfo.image_height > kMaxPixels) {
    jpeg_destroy_decompress(&dec->cinfo);
    SetError(error, "Picture too large to show");
    return {};
  }
  jpeg_start_decompress(&dec->cinfo);
  const int w = static_cast<int>(dec->cinfo.output_width);
  const int h = static_cast<int>(dec->cinfo.output_height);
  dec->image = QImage(w, h, QImage::Format_RGB888);
  if (dec->image.isNull()) {
    jpeg_destroy_decompress(&dec->cinfo);
    SetError(error, kNoMemory);
    return {};
  }
  if (cmyk) dec->cmykRow.resize(static_cast<size_t>(w) * 4);

  while (dec->cinfo.output_scanline < dec->cinfo.output_height) {
    const int y = static_cast<int>(dec->cinfo.output_scanline);
    if (!cmyk) {
      // Several rows per call where the decoder offers them.
      JSAMPROW rows[4];
      int n = 0;
      // Kept between 1 and the 4 entries of rows. Near the bottom the next loop offers fewer, so
      // no row past the image is touched. The position is read again from output_scanline on each
      // pass, so a call may deliver fewer rows than offered.
      const int want = std::min<int>(std::max(1, dec->cinfo.rec_outbuf_height), 4);
      for (; n < want && y + n < h; ++n) rows[n] = dec->image.scanLine(y + n);
      jpeg_read_scanlines(&dec->cinfo, rows, static_cast<JDIMENSION>(n));
    } else {
      JSAMPROW row = dec->cmykRow.data();
      jpeg_read_scanlines(&dec->cinfo, &row, 1);
      const bool adobe = dec->cinfo.saw_Adobe_marker;
      uchar* out = dec->image.scanLine(y);
      const JSAMPLE* p = dec->cmykRow.data();
      for (int x = 0; x < w; ++x, p += 4, out += 3) {
        out[0] = CmykChannel(p[0], p[3], adobe);
        out[1] = CmykChannel(p[1], p[3], adobe);
        out[2] = CmykChannel(p[2], p[3], adobe);
      }
    }
    // After an early end libjpeg goes on with made-up data, so the remaining rows are not worth
    // decoding.
    if (dec->err.endedEarly) break;
  }
  // A truncated file counts as unreadable, not as a partial picture. It is destroyed without
  // jpeg_finish_decompress, which raises an error when rows are still unread.
  if (dec->err.endedEarly) {
    std::string msg = dec->err.message;
    jpeg_destroy_decompress(&dec->cinfo);
    SetError(error, msg.empty() ? "Premature end of JPEG file" : msg);
    return {};
  }
  jpeg_finish_decompress(&dec->cinfo);
  jpeg_destroy_decompress(&dec->cinfo);
  dec->created = false;
  if (error) error->clear();
  return std::move(dec->image);
}

// Reads no further than the header, so no pixels are decoded. Failure gives nullopt without a
// reason.
std::optional<QSize> SizeFrom(const Source& source) {
  const std::unique_ptr<Decoder> d = NewDecoder();
  Decoder* const dec = d.get();
  if (setjmp(dec->err.jump)) {
    if (dec->created) jpeg_destroy_decompress(&dec->cinfo);
    return std::nullopt;
  }
  ReadHeader(dec, source);
  QSize size(static_cast<int>(dec->cinfo.image_width), static_cast<int>(dec->cinfo.image_height));
  jpeg_destroy_decompress(&dec->cinfo);
  return size;
}

}  // namespace

QImage DecodeJpegScaled(std::string_view bytes, int eighths, std::string* error) {
  // Even the start and end markers of a JPEG take four bytes together.
  if (bytes.size() < 4) {
    SetError(error, "Not a JPEG file: too short");
    return {};
  }
  return DecodeFrom(Source{bytes}, eighths, error);
}

QImage DecodeJpegFile(const std::string& path, std::string* error) {
  try {
    long long size = 0;
    const FilePtr file = OpenPictureFile(path, &size, error);
    if (!file) return {};
    return DecodeFrom(Source{{}, file.get()}, 8, error);
  } catch (const std::bad_alloc&) {
    SetError(error, kNoMemory);
    return {};
  }
}

std::optional<QSize> JpegSize(std::string_view bytes) {
  if (bytes.size() < 4) return std::nullopt;
  return SizeFrom(Source{bytes});
}

namespace {
struct Encoder {
  jpeg_compress_struct cinfo;
  ErrorManager err;
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  bool created = false;
};
}  // namespace

std::optional<std::string> EncodeJpeg(const QImage& image, int quality, std::string* error) {
  if (image.isNull() || image.width() <= 0 || image.height() <= 0) {
    SetError(error, "No picture to save");
    return std::nullopt;
  }
  const QImage rgb = image.format() == QImage::Format_RGB888 ? image : image.convertToFormat(QImage::Format_RGB888);
  auto e = std::make_unique<Encoder>();
  Encoder* const enc = e.get();
  enc->cinfo.err = &enc->err.pub;
  SetupErrors(&enc->err);
  if (setjmp(enc->err.jump)) {
    if (enc->created) jpeg_destroy_compress(&enc->cinfo);
    std::free(enc->buffer);
    SetError(error, enc->err.message);
    return std::nullopt;
  }
  jpeg_create_compress(&enc->cinfo);
  enc->created = true;
  // With a null buffer libjpeg allocates the memory itself and enlarges it as needed. Pointer and
  // size are valid only after jpeg_finish_compress, and freeing the buffer is left to us.
  jpeg_mem_dest(&enc->cinfo, &enc->buffer, &enc->size);
  enc->cinfo.image_width = static_cast<JDIMENSION>(rgb.width());
  enc->cinfo.image_height = static_cast<JDIMENSION>(rgb.height());
  enc->cinfo.input_components = 3;
  enc->cinfo.in_color_space = JCS_RGB;
  jpeg_set_defaults(&enc->cinfo);
  jpeg_set_quality(&enc->cinfo, std::clamp(quality, 1, 100), TRUE);
  enc->cinfo.dct_method = JDCT_ISLOW;
  jpeg_start_compress(&enc->cinfo, TRUE);
  while (enc->cinfo.next_scanline < enc->cinfo.image_height) {
    // The cast only satisfies libjpeg's signature; the compressor doesn't change the row.
    JSAMPROW row = const_cast<JSAMPLE*>(rgb.constScanLine(static_cast<int>(enc->cinfo.next_scanline)));
    jpeg_write_scanlines(&enc->cinfo, &row, 1);
  }
  jpeg_finish_compress(&enc->cinfo);
  std::string out(reinterpret_cast<const char*>(enc->buffer), enc->size);
  jpeg_destroy_compress(&enc->cinfo);
  std::free(enc->buffer);
  if (error) error->clear();
  return out;
}

bool SaveJpegFile(const QImage& image, const std::string& path, int quality, std::string* error) {
  // Encoding is complete before the file is touched, so an encoding error leaves an existing file
  // as it was.
  std::optional<std::string> bytes = EncodeJpeg(image, quality, error);
  if (!bytes) return false;
  if (!WriteFileAtomic(path, *bytes)) {
    SetError(error, "Cannot write the file");
    return false;
  }
  return true;
}

bool JpegCodec::LoadFromFile(const std::string& path) { return LoadFromFile(path, nullptr); }

// With shownSize, the header is read first and the picture is decoded at the smallest scale that
// covers the size it returns. Without it, or when full scale is needed, the picture is decoded at
// its natural size straight from the file.
bool JpegCodec::LoadFromFile(const std::string& path, const std::function<QSize(QSize natural)>& shownSize) {
  Clear();
  file_ = path;
  // A picture that does not fit into memory is one that cannot be read.
  try {
    long long size = 0;
    const FilePtr file = OpenPictureFile(path, &size, &error_);
    if (!file) return false;
    const Source source{{}, file.get()};
    std::optional<QSize> natural;
    if (shownSize) {
      natural = SizeFrom(source);
      // Reading the header has moved the stream, and both ways of decoding below need it at the
      // start.
      std::rewind(file.get());
    }
    // An unreadable header also leads to 8, so the full decode runs and puts the reason into
    // error_, which SizeFrom can't give.
    const int eighths = natural ? JpegEighthsFor(*natural, shownSize(*natural)) : 8;
    if (eighths == 8) {
      picture_ = DecodeFrom(source, 8, &error_);
      return !picture_.isNull();
    }
    // The natural size is decoded later from the same bytes.
    std::string bytes(static_cast<std::size_t>(size), '\0');
    // Cut to what was really read, in case the file became shorter after its size was taken.
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file.get()));
    reduced_ = DecodeJpegScaled(bytes, eighths, &error_);
    // Leaves before bytes_ is set, so Picture() won't try to decode a file that has just failed.
    if (reduced_.isNull()) return false;
    natural_ = *natural;
    bytes_ = std::move(bytes);
    return true;
  } catch (const std::bad_alloc&) {
    // Drops whatever was half loaded; the path is put back because Clear() empties it too.
    Clear();
    file_ = path;
    error_ = kNoMemory;
    return false;
  }
}

const QImage& JpegCodec::Picture() const {
  if (picture_.isNull() && !bytes_.empty()) {
    try {
      picture_ = DecodeJpeg(bytes_, &error_);
    } catch (const std::bad_alloc&) {
      picture_ = QImage();
      error_ = kNoMemory;
    }
    // Dropped after a failure as well: the decode is tried once, and later calls return the null
    // image at once.
    bytes_.clear();
  }
  return picture_;
}

void JpegCodec::Assign(const QImage& picture) {
  // Taken out first because Clear() would empty it; the new picture keeps the old file name.
  std::string file = std::move(file_);
  Clear();
  file_ = std::move(file);
  picture_ = picture.format() == QImage::Format_RGB888 ? picture : picture.convertToFormat(QImage::Format_RGB888);
}

bool JpegCodec::SaveToFile(const std::string& path) {
  return SaveJpegFile(picture_, path, compressionQuality, &error_);
}

void JpegCodec::Clear() {
  picture_ = QImage();
  reduced_ = QImage();
  natural_ = QSize();
  // Has to go together with picture_, or Picture() would bring back the former file's image.
  bytes_.clear();
  file_.clear();
  error_.clear();
}

}  // namespace platform
