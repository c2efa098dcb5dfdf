/*
 * Writes RGBA8 pictures as PNG files, one row at a time. The overload for a whole image checks its
 * buffer and passes its rows to the other one, which opens the file, runs a PngStream over it,
 * closes it and removes it if anything failed. Inside the stream a row is filtered against the one
 * above, deflated into a buffer, and sent out as an IDAT chunk whenever that buffer is full. A
 * failed write sets a flag that turns later writes into no-ops, so the result is checked once at
 * the end.
 */
#include "platform/render/PngWriter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace rb {
namespace {

// A PNG written as it is made: the rows are filtered and compressed one at a time into chunks of at most
// kChunk bytes, so memory stays a few rows and one chunk whatever the picture's size.
class PngStream {
  public:
    static constexpr std::size_t kChunk = 1u << 18;

    // The file is borrowed: the caller closes it, after this object is gone.
    explicit PngStream(std::FILE* file) : file_(file) {}
    ~PngStream() {
        // Covers the early returns of write(); z_ may be ended only if deflateInit() succeeded.
        if (started_) deflateEnd(&z_);
    }
    // A copy would release the same deflate state twice.
    PngStream(const PngStream&) = delete;
    PngStream& operator=(const PngStream&) = delete;

    // For one call per object, with positive sizes: a second call would set up z_ again over a
    // live state.
    bool write(int width, int height, const PngRows& rows) {
        static constexpr std::array<std::uint8_t, 8> kSignature = {0x89, 'P',  'N',  'G',
                                                                   '\r', '\n', 0x1a, '\n'};
        put(kSignature.data(), kSignature.size());
        // The last three bytes stay 0: deflate compression, the standard filter set, no
        // interlacing.
        std::array<std::uint8_t, 13> header{};
        be32(&header[0], static_cast<std::uint32_t>(width));
        be32(&header[4], static_cast<std::uint32_t>(height));
        header[8] = 8;  // bits per channel
        header[9] = 6;  // RGBA
        chunk("IHDR", header.data(), header.size());
        if (deflateInit(&z_, 6) != Z_OK) return false;
        started_ = true;
        const std::size_t stride = static_cast<std::size_t>(width) * 4u;
        // One byte more than the pixels, for the filter type that leads every PNG row.
        std::vector<std::uint8_t> row(stride + 1);
        std::vector<std::uint8_t> above(stride, 0);  // the row before, as the filter needs it
        for (int y = 0; y < height && !failed_; ++y) {
            const std::uint8_t* line = rows(y);
            if (line == nullptr) {
                rowMissing_ = true;
                return false;
            }
            row[0] = 4;  // Paeth: as good as the best of the five for rendered frames, and one pass
            // The neighbours are the same channel one pixel left (4 bytes back), above, and above
            // left; those outside the picture count as 0. The difference wraps modulo 256, as
            // decoders expect: 5 - 250 is stored as 11.
            for (std::size_t i = 0; i < stride; ++i) {
                const int a = i >= 4 ? line[i - 4] : 0;
                const int b = above[i];
                const int c = i >= 4 ? above[i - 4] : 0;
                row[i + 1] = static_cast<std::uint8_t>(line[i] - paeth(a, b, c));
            }
            // Keeps the unfiltered bytes, which a decoder will have at this point. They must be
            // copied, as `line` is valid only until the next row is asked for.
            std::copy(line, line + stride, above.begin());
            compress(row.data(), row.size(), Z_NO_FLUSH);
        }
        // The order matters: deflate gives up its last bytes, they go out as the final IDAT, and
        // only then may IEND follow.
        compress(nullptr, 0, Z_FINISH);
        flushIdat();
        chunk("IEND", nullptr, 0);
        return !failed_;
    }

    // The last write stopped because a row could not be had.
    bool rowMissing() const { return rowMissing_; }

  private:
    // Picks the neighbour closest to a + b - c. For a = 50, b = 60, c = 52 that is 58, with
    // distances 8, 2 and 6, so b wins. Ties go to a, then b; a decoder repeats this choice, so the
    // order must not change.
    static int paeth(int a, int b, int c) {
        const int p = a + b - c;
        const int pa = p > a ? p - a : a - p;
        const int pb = p > b ? p - b : b - p;
        const int pc = p > c ? p - c : c - p;
        if (pa <= pb && pa <= pc) return a;
        return pb <= pc ? b : c;
    }
    // PNG stores integers with the high byte first: 1080 becomes 00 00 04 38.
    static void be32(std::uint8_t* out, std::uint32_t v) {
        out[0] = static_cast<std::uint8_t>(v >> 24);
        out[1] = static_cast<std::uint8_t>(v >> 16);
        out[2] = static_cast<std::uint8_t>(v >> 8);
        out[3] = static_cast<std::uint8_t>(v);
    }
    void put(const void* data, std::size_t size) {
        if (failed_ || size == 0) return;
        if (std::fwrite(data, 1, size, file_) != size) failed_ = true;
    }
    // The length counts the data alone, while the checksum covers type and data but not the
    // length.
    void chunk(const char* type, const std::uint8_t* data, std::size_t size) {
        std::array<std::uint8_t, 4> length{};
        be32(length.data(), static_cast<std::uint32_t>(size));
        put(length.data(), length.size());
        put(type, 4);
        put(data, size);
        uLong crc = crc32(0L, reinterpret_cast<const Bytef*>(type), 4);
        // Skipped for IEND: given a null buffer, crc32() returns its start value and the type's
        // checksum would be lost.
        if (size > 0) crc = crc32(crc, data, static_cast<uInt>(size));
        std::array<std::uint8_t, 4> sum{};
        be32(sum.data(), static_cast<std::uint32_t>(crc));
        put(sum.data(), sum.size());
    }
    void compress(const std::uint8_t* data, std::size_t size, int flush) {
        z_.next_in = const_cast<Bytef*>(data);
        z_.avail_in = static_cast<uInt>(size);
        do {
            // The buffer is allocated on first use; after that, a full one is written out to make
            // room.
            if (out_.size() == used_) {
                if (out_.empty()) {
                    out_.resize(kChunk);
                } else {
                    flushIdat();
                }
            }
            z_.next_out = out_.data() + used_;
            z_.avail_out = static_cast<uInt>(out_.size() - used_);
            const int rc = deflate(&z_, flush);
            used_ = out_.size() - z_.avail_out;
            // Z_BUF_ERROR is no failure here: it only says that this call had nothing left to do.
            if (rc == Z_STREAM_ERROR) {
                failed_ = true;
                return;
            }
            // When finishing, only Z_STREAM_END means that everything is out. Otherwise a
            // completely filled buffer may hide pending output, so the loop goes round again.
            if (flush == Z_FINISH && rc == Z_STREAM_END) return;
        } while (z_.avail_in > 0 || z_.avail_out == 0 || flush == Z_FINISH);
    }
    void flushIdat() {
        if (used_ > 0) chunk("IDAT", out_.data(), used_);
        used_ = 0;
    }

    std::FILE* file_;
    z_stream z_{};
    bool started_ = false;
    bool failed_ = false;
    bool rowMissing_ = false;
    std::vector<std::uint8_t> out_;
    // Bytes at the front of out_ not yet written as a chunk.
    std::size_t used_ = 0;
};

// Opens `path` for writing without blocking on a FIFO or writing into a device: only a regular file (an
// existing one is emptied once it is known to be one).
std::FILE* openRegularForWriting(const std::string& path, std::string& error) {
    // Without O_TRUNC, nothing is emptied before the type is known. O_NONBLOCK makes a FIFO
    // without a reader fail at once instead of waiting for one.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0644);
    if (fd < 0) {
        error = "cannot open " + path + " for writing: " + std::strerror(errno);
        return nullptr;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        error = "cannot write " + path + ": not a regular file";
        return nullptr;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (::ftruncate(fd, 0) != 0 || flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        // The message is built before close(), which may change errno.
        error = "cannot write " + path + ": " + std::strerror(errno);
        ::close(fd);
        return nullptr;
    }
    // From here the FILE owns the descriptor, and fclose() closes both.
    std::FILE* file = ::fdopen(fd, "wb");
    if (file == nullptr) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        ::close(fd);
    }
    return file;
}

}  // namespace

bool writePng(const RgbaImage& image, const std::string& path, std::string& error) {
    if (image.empty()) {
        error = "cannot write " + path + ": the image is empty";
        return false;
    }
    // Multiplied as size_t, since the product may exceed an int.
    const std::size_t expected =
        static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4u;
    if (image.pixels.size() != expected) {
        error = "cannot write " + path + ": " + std::to_string(image.pixels.size()) + " bytes for a " +
                std::to_string(image.width) + " x " + std::to_string(image.height) + " RGBA image";
        return false;
    }
    return writePng(
        image.width, image.height, [&image](int y) { return &image.pixels[image.offset(0, y)]; }, path,
        error);
}

bool writePng(int width, int height, const PngRows& rows, const std::string& path, std::string& error) {
    // open() would stop at the NUL and write to a different, shorter name.
    if (path.find('\0') != std::string::npos) {
        error = "cannot write a file whose name holds a NUL character";
        return false;
    }
    if (width <= 0 || height <= 0) {
        error = "cannot write " + path + ": the image is empty";
        return false;
    }
    std::FILE* file = openRegularForWriting(path, error);
    if (file == nullptr) return false;
    bool written = false;
    bool rowMissing = false;
    {
        // The inner scope ends the stream before its file is closed.
        PngStream png(file);
        written = png.write(width, height, rows);
        rowMissing = png.rowMissing();
    }
    // fclose() writes out what stdio still buffers, so a full disk may show up only here.
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed) {
        error = "writing " + path + " failed: " +
                (rowMissing ? "the picture's pixels could not be read" : "the disk refused the data");
        // Leaves no truncated picture behind. An earlier file at this path was already emptied on
        // opening.
        std::remove(path.c_str());
        return false;
    }
    return true;
}

}  // namespace rb
