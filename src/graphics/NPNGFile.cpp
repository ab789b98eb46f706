#include "graphics/NPNGFile.h"

#include "data/streams/NStdFileStream.h"
#include "data/streams/NStream.h"
#include "foundation/NException.h"
#include "foundation/NTranslate.h"
#include "graphics/NBitmap.h"
#include "graphics/NImageFileSupport.h"

#include <png.h>

#include <algorithm>
#include <array>
#include <climits>
#include <exception>

// libpng reports its errors by a long jump back to the setjmp of the function that called it. Every
// function here that calls setjmp holds only trivially destructible locals, and the stream callbacks catch
// what the stream throws before they raise a libpng error, so that the jump never skips a destructor and no
// exception passes through libpng's frames. The C++ objects (bitmap, stream, a caught exception) live in
// the callers' frames, and libpng's structures are released by the destructors there.

namespace {

/// What the stream callbacks share with the reader and the writer.
struct StreamLink {
    NStream* stream = nullptr;
    /// What the stream threw, passed on once libpng is released.
    std::exception_ptr failure;
};

StreamLink& LinkOf(png_structp png) {
    return *static_cast<StreamLink*>(png_get_io_ptr(png));
}

[[noreturn]] void OnLibpngError(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}

void OnLibpngWarning(png_structp, png_const_charp) {}

/// False when the stream ended early or threw (kept in the link).
bool ReadFromStream(StreamLink& link, png_bytep data, size_t length) noexcept {
    try {
        while (length > 0) {
            const auto piece = static_cast<int32_t>(std::min<size_t>(length, INT32_MAX));
            if (NReadImageBytesUpTo(*link.stream, data, piece) < piece)
                return false;
            data += piece;
            length -= static_cast<size_t>(piece);
        }
        return true;
    } catch (...) {
        link.failure = std::current_exception();
        return false;
    }
}

bool WriteToStream(StreamLink& link, png_bytep data, size_t length) noexcept {
    try {
        while (length > 0) {
            const auto piece = static_cast<int32_t>(std::min<size_t>(length, INT32_MAX));
            link.stream->Write(data, piece);
            data += piece;
            length -= static_cast<size_t>(piece);
        }
        return true;
    } catch (...) {
        link.failure = std::current_exception();
        return false;
    }
}

bool FlushStream(StreamLink& link) noexcept {
    try {
        link.stream->Flush();
        return true;
    } catch (...) {
        link.failure = std::current_exception();
        return false;
    }
}

void OnRead(png_structp png, png_bytep data, size_t length) {
    if (!ReadFromStream(LinkOf(png), data, length))
        png_error(png, "read error");
}

void OnWrite(png_structp png, png_bytep data, size_t length) {
    if (!WriteToStream(LinkOf(png), data, length))
        png_error(png, "write error");
}

void OnFlush(png_structp png) {
    if (!FlushStream(LinkOf(png)))
        png_error(png, "flush error");
}

/// The stream's own exception when it threw, else "Error loading a PNG file.".
[[noreturn]] void ThrowFailure(const StreamLink& link) {
    if (link.failure)
        std::rethrow_exception(link.failure);
    throw NException(NTranslate("Error loading a PNG file."));
}

// Reading.

/// How the rows of an image arrive once libpng's transformations are set.
enum class RowForm {
    /// One byte a pixel: a grey level or a palette index.
    Indexed,
    /// Four bytes a pixel: blue, green, red, alpha.
    Color,
};

enum class Outcome { Done, LibpngError, PaletteTooLarge };

struct ImageLayout {
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    RowForm form = RowForm::Color;
    int passes = 1;
    /// Grey levels, or the palette's colours; opaque black past the palette.
    std::array<NColor, NBitmap::kPaletteSize> colors{};
};

class Reader {
public:
    explicit Reader(NStream& stream) {
        link_.stream = &stream;
        png_ = png_create_read_struct(PNG_LIBPNG_VER_STRING, &link_, OnLibpngError, OnLibpngWarning);
        if (!png_)
            throw NException("Could not initialize libpng.");
        info_ = png_create_info_struct(png_);
        if (!info_) {
            png_destroy_read_struct(&png_, nullptr, nullptr);
            throw NException("Could not initialize libpng info structure.");
        }
        png_set_read_fn(png_, &link_, OnRead);
    }
    ~Reader() { png_destroy_read_struct(&png_, &info_, nullptr); }
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;

    png_structp Png() const noexcept { return png_; }
    png_infop Info() const noexcept { return info_; }
    const StreamLink& Link() const noexcept { return link_; }

private:
    StreamLink link_;
    png_structp png_ = nullptr;
    png_infop info_ = nullptr;
};

void SetGreyLevels(ImageLayout& layout) noexcept {
    for (int i = 0; i < NBitmap::kPaletteSize; ++i) {
        const auto level = static_cast<uint8_t>(i);
        layout.colors[i] = {level, level, level, 255};
    }
}

/// The palette and its tRNS alphas; false for more than 256 entries.
bool ReadPalette(png_structp png, png_infop info, ImageLayout& layout) noexcept {
    for (NColor& color : layout.colors)
        color = {0, 0, 0, 255};
    png_colorp palette = nullptr;
    int count = 0;
    if (png_get_PLTE(png, info, &palette, &count) == 0)
        return true;
    if (count > NBitmap::kPaletteSize)
        return false;
    for (int i = 0; i < count; ++i)
        layout.colors[i] = {palette[i].blue, palette[i].green, palette[i].red, 255};
    png_bytep alphas = nullptr;
    int alphaCount = 0;
    if (png_get_tRNS(png, info, &alphas, &alphaCount, nullptr) != 0 && alphas)
        for (int i = 0; i < std::min(alphaCount, NBitmap::kPaletteSize); ++i)
            layout.colors[i].alpha = alphas[i];
    return true;
}

/// Reads the chunks before the image data and asks libpng for rows of `layout.form`.
Outcome ReadLayout(png_structp png, png_infop info, ImageLayout& layout) noexcept {
    if (setjmp(png_jmpbuf(png)))
        return Outcome::LibpngError;
    png_read_info(png, info);
    int bitDepth = 0;
    int colorType = 0;
    png_get_IHDR(png, info, &layout.width, &layout.height, &bitDepth, &colorType, nullptr, nullptr, nullptr);
    if (bitDepth == 16)
        png_set_scale_16(png);
    switch (colorType) {
    case PNG_COLOR_TYPE_GRAY:
        if (bitDepth < 8)
            png_set_expand_gray_1_2_4_to_8(png);
        layout.form = RowForm::Indexed;
        SetGreyLevels(layout);
        break;
    case PNG_COLOR_TYPE_PALETTE:
        if (bitDepth < 8)
            png_set_packing(png);
        layout.form = RowForm::Indexed;
        if (!ReadPalette(png, info, layout))
            return Outcome::PaletteTooLarge;
        break;
    case PNG_COLOR_TYPE_GRAY_ALPHA:
        png_set_gray_to_rgb(png);
        png_set_bgr(png);
        break;
    case PNG_COLOR_TYPE_RGB:
        png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
        png_set_bgr(png);
        break;
    default:
        png_set_bgr(png);
        break;
    }
    layout.passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    // The transformations above give exactly these rows; anything else would not fit the bitmap's rows.
    const size_t pixelBytes = layout.form == RowForm::Indexed ? 1 : 4;
    if (png_get_rowbytes(png, info) != layout.width * pixelBytes)
        png_error(png, "unexpected row size");
    return Outcome::Done;
}

/// Reads every pass of every row into rows of `stride` bytes from `first`. Each pass writes only its own
/// pixels of a row, so an interlaced image comes together in place.
bool ReadRows(png_structp png, png_bytep first, size_t stride, png_uint_32 height, int passes) noexcept {
    if (setjmp(png_jmpbuf(png)))
        return false;
    for (int pass = 0; pass < passes; ++pass)
        for (png_uint_32 y = 0; y < height; ++y) {
            png_bytep row = first + y * stride;
            png_read_rows(png, &row, nullptr, 1);
        }
    return true;
}

/// Makes the bitmap for `layout` (a new image is transparent black, or index 0 throughout); gives its first
/// row and row stride in bytes.
png_bytep CreateImage(NBitmap& bitmap, const ImageLayout& layout, size_t& stride) {
    const auto width = static_cast<int32_t>(layout.width);
    const auto height = static_cast<int32_t>(layout.height);
    if (layout.form == RowForm::Indexed) {
        bitmap.CreateIndexed(width, height, layout.colors);
        stride = bitmap.IndexStride();
        return bitmap.Indices();
    }
    bitmap.Create(width, height, true);
    stride = static_cast<size_t>(width) * sizeof(NColor);
    return reinterpret_cast<png_bytep>(bitmap.Pixels());
}

// Writing.

class Writer {
public:
    explicit Writer(NStream& stream) {
        link_.stream = &stream;
        png_ = png_create_write_struct(PNG_LIBPNG_VER_STRING, &link_, OnLibpngError, OnLibpngWarning);
        if (!png_)
            throw NException("Could not initialize libpng.");
        info_ = png_create_info_struct(png_);
        if (!info_) {
            png_destroy_write_struct(&png_, nullptr);
            throw NException("Could not initialize libpng info structure.");
        }
        png_set_write_fn(png_, &link_, OnWrite, OnFlush);
    }
    ~Writer() { png_destroy_write_struct(&png_, &info_); }
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    png_structp Png() const noexcept { return png_; }
    png_infop Info() const noexcept { return info_; }
    const StreamLink& Link() const noexcept { return link_; }

private:
    StreamLink link_;
    png_structp png_ = nullptr;
    png_infop info_ = nullptr;
};

/// The rows to write: `height` rows of `stride` bytes from `first`, and for an indexed image its colours.
struct WriteJob {
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    const uint8_t* first = nullptr;
    size_t stride = 0;
    const NColor* palette = nullptr;
};

void SetPalette(png_structp png, png_infop info, const NColor* colors) noexcept {
    std::array<png_color, NBitmap::kPaletteSize> palette;
    std::array<png_byte, NBitmap::kPaletteSize> alphas;
    bool opaque = true;
    for (int i = 0; i < NBitmap::kPaletteSize; ++i) {
        palette[i] = {colors[i].red, colors[i].green, colors[i].blue};
        alphas[i] = colors[i].alpha;
        opaque = opaque && alphas[i] == 255;
    }
    png_set_PLTE(png, info, palette.data(), NBitmap::kPaletteSize);
    if (!opaque)
        png_set_tRNS(png, info, alphas.data(), NBitmap::kPaletteSize, nullptr);
}

bool WriteImage(png_structp png, png_infop info, const WriteJob& job) noexcept {
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_compression_level(png, 9);
    png_set_IHDR(png, info, job.width, job.height, 8,
                 job.palette ? PNG_COLOR_TYPE_PALETTE : PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (job.palette)
        SetPalette(png, info, job.palette);
    else
        png_set_bgr(png);
    png_write_info(png, info);
    for (png_uint_32 y = 0; y < job.height; ++y)
        png_write_row(png, job.first + y * job.stride);
    png_write_end(png, info);
    return true;
}

} // namespace

void NLoadPNG(NBitmap& bitmap, NStream& stream) {
    bitmap.FreeImage();
    Reader reader(stream);
    ImageLayout layout;
    switch (ReadLayout(reader.Png(), reader.Info(), layout)) {
    case Outcome::Done:
        break;
    case Outcome::PaletteTooLarge:
        throw NException(NTranslate("Error loading PNG palette."));
    case Outcome::LibpngError:
        ThrowFailure(reader.Link());
    }
    // An image that no bitmap can hold counts as damaged, like any other header that the data cannot follow.
    if (uint64_t{layout.width} * layout.height >= static_cast<uint64_t>(NBitmap::kMaxPixels))
        throw NException(NTranslate("Error loading a PNG file."));
    size_t stride = 0;
    png_bytep first = CreateImage(bitmap, layout, stride);
    if (!ReadRows(reader.Png(), first, stride, layout.height, layout.passes))
        ThrowFailure(reader.Link());
}

void NSavePNG(const NBitmap& bitmap, NStream& stream) {
    if (bitmap.Width() < 1 || bitmap.Height() < 1)
        throw NException("Empty image cannot be saved to PNG.");
    Writer writer(stream);
    WriteJob job;
    job.width = static_cast<png_uint_32>(bitmap.Width());
    job.height = static_cast<png_uint_32>(bitmap.Height());
    if (bitmap.IsIndexed()) {
        job.first = bitmap.Indices();
        job.stride = bitmap.IndexStride();
        job.palette = bitmap.Palette().data();
    } else {
        job.first = reinterpret_cast<const uint8_t*>(bitmap.Pixels());
        job.stride = static_cast<size_t>(bitmap.Width()) * sizeof(NColor);
    }
    if (!WriteImage(writer.Png(), writer.Info(), job))
        ThrowFailure(writer.Link());
}

void NLoadPNGFile(NBitmap& bitmap, const NString& path) {
    NStdFileStream file(path, NStdFileStream::kRead);
    NLoadPNG(bitmap, file);
}

void NSavePNGFile(const NBitmap& bitmap, const NString& path) {
    NStdFileStream file(path, NStdFileStream::kCreateForWriting);
    NSavePNG(bitmap, file);
    file.Close();
}
