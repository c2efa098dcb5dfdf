#include "platform/render/PngWriter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb_image_write.h>

namespace rb {
namespace {

struct Sink {
    std::FILE* file = nullptr;
    bool failed = false;
};

void writeChunk(void* context, void* data, int size) {
    auto* sink = static_cast<Sink*>(context);
    if (sink->failed || size <= 0) return;
    if (std::fwrite(data, 1, static_cast<std::size_t>(size), sink->file) != static_cast<std::size_t>(size)) {
        sink->failed = true;
    }
}

// Opens `path` for writing without blocking on a FIFO or writing into a device: only a regular file (an
// existing one is emptied once it is known to be one).
std::FILE* openRegularForWriting(const std::string& path, std::string& error) {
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
        error = "cannot write " + path + ": " + std::strerror(errno);
        ::close(fd);
        return nullptr;
    }
    std::FILE* file = ::fdopen(fd, "wb");
    if (file == nullptr) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        ::close(fd);
    }
    return file;
}

}  // namespace

bool writePng(const RgbaImage& image, const std::string& path, std::string& error) {
    if (path.find('\0') != std::string::npos) {
        error = "cannot write a file whose name holds a NUL character";
        return false;
    }
    if (image.empty()) {
        error = "cannot write " + path + ": the image is empty";
        return false;
    }
    const std::size_t expected =
        static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4u;
    if (image.pixels.size() != expected) {
        error = "cannot write " + path + ": " + std::to_string(image.pixels.size()) + " bytes for a " +
                std::to_string(image.width) + " x " + std::to_string(image.height) + " RGBA image";
        return false;
    }
    Sink sink;
    sink.file = openRegularForWriting(path, error);
    if (sink.file == nullptr) return false;
    const int ok = stbi_write_png_to_func(writeChunk, &sink, image.width, image.height, 4,
                                          image.pixels.data(), image.width * 4);
    const bool closed = std::fclose(sink.file) == 0;
    if (ok == 0 || sink.failed || !closed) {
        error = "writing " + path + " failed" + (sink.failed || !closed ? ": the disk refused the data" : "");
        std::remove(path.c_str());
        return false;
    }
    return true;
}

}  // namespace rb
