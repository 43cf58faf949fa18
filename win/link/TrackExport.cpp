#include "TrackExport.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace fixscope {
namespace {

// A receiver's line is at most 82 characters; anything this long is not a
// sentence and is skipped to its end.
constexpr std::size_t kLongestLine = 4096;

// Lines of a raw capture (bytes) or of a recording (UTF-16LE after its
// byte-order mark, every unit one character of the line).
class LineReader {
  public:
    explicit LineReader(int fd) : fd_(fd) {}

    // Calls `take` for every line; false (with errno) when a read failed.
    template <typename Take> bool ReadAll(Take take) {
        char buffer[65536];
        bool first = true;
        for (;;) {
            const ssize_t n = ::read(fd_, buffer, sizeof buffer);
            if (n < 0) {
                if (errno == EINTR) continue;
                return false;
            }
            if (n == 0) break;
            std::size_t i = 0;
            if (first && n >= 2 && static_cast<unsigned char>(buffer[0]) == 0xFF &&
                static_cast<unsigned char>(buffer[1]) == 0xFE) {
                utf16_ = true;
                i = 2;
            }
            first = false;
            for (; i < static_cast<std::size_t>(n); ++i)
                Byte(static_cast<unsigned char>(buffer[i]), take);
        }
        if (!line_.empty() && !skipping_) take(std::string_view(line_));
        return true;
    }

  private:
    template <typename Take> void Byte(unsigned char byte, Take& take) {
        unsigned char c = byte;
        if (utf16_) {
            if (!haveLow_) {
                low_ = byte;
                haveLow_ = true;
                return;
            }
            haveLow_ = false;
            // A unit beyond ASCII is no part of a sentence.
            c = byte == 0 && low_ < 0x80 ? low_ : '?';
        }
        if (c == '\n') {
            if (!skipping_) take(std::string_view(line_));
            line_.clear();
            skipping_ = false;
            return;
        }
        if (skipping_) return;
        if (line_.size() >= kLongestLine) {
            line_.clear();
            skipping_ = true;
            return;
        }
        line_ += static_cast<char>(c);
    }

    int fd_;
    bool utf16_ = false;
    bool haveLow_ = false;
    unsigned char low_ = 0;
    bool skipping_ = false;
    std::string line_;
};

std::string BaseName(const char* path) {
    if (std::strcmp(path, "-") == 0) return "standard input";
    const char* slash = std::strrchr(path, '/');
    return slash ? slash + 1 : path;
}

int OpenInput(const char* path) {
    const int fd = std::strcmp(path, "-") == 0 ? ::fcntl(STDIN_FILENO, F_DUPFD_CLOEXEC, 0)
                                               : ::open(path, O_RDONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(fd);
        errno = EISDIR;
        return -1;
    }
    return fd;
}

} // namespace

int RunTrackExport(TrackFormat format, const char* path, const char* outPath, std::FILE* out,
                   std::FILE* err) {
    const std::string name = BaseName(path);
    const int fd = OpenInput(path);
    if (fd < 0) {
        std::fprintf(err, "fixscope: cannot read %s: %s\n",
                     std::strcmp(path, "-") == 0 ? "standard input" : path, std::strerror(errno));
        return 1;
    }
    std::string temporary;
    std::FILE* target = out;
    if (outPath != nullptr) {
        // Beside the target, so that the finished file is put in place by a rename.
        temporary = std::string(outPath) + ".XXXXXX";
        const int outFd = ::mkstemp(temporary.data());
        target = outFd >= 0 ? ::fdopen(outFd, "w") : nullptr;
        if (target == nullptr) {
            std::fprintf(err, "fixscope: cannot write %s: %s\n", outPath, std::strerror(errno));
            if (outFd >= 0) {
                ::close(outFd);
                ::unlink(temporary.c_str());
            }
            ::close(fd);
            return 1;
        }
    }
    const auto fail = [&](const char* what, const char* whose, int error) {
        std::fprintf(err, "fixscope: cannot %s %s: %s\n", what, whose, std::strerror(error));
        if (outPath != nullptr) {
            std::fclose(target);
            ::unlink(temporary.c_str());
        }
        return 1;
    };

    const auto writer = MakeTrackWriter(format, target);
    writer->Begin(name);
    TrackBuilder builder([&writer](const TrackPoint& p) { writer->Point(p); });
    LineReader reader(fd);
    const bool read = reader.ReadAll([&builder](std::string_view line) { builder.AddLine(line); });
    const int readError = errno;
    ::close(fd);
    if (!read)
        return fail("read", std::strcmp(path, "-") == 0 ? "standard input" : path, readError);
    builder.Finish();
    writer->End();

    const char* targetName = outPath != nullptr ? outPath : "the standard output";
    if (std::fflush(target) != 0 || std::ferror(target)) return fail("write", targetName, errno);
    if (outPath != nullptr) {
        // mkstemp made it private; a track is as readable as any file the user writes.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        if (::fchmod(::fileno(target), 0666 & ~mask) != 0 || ::fsync(::fileno(target)) != 0)
            return fail("write", targetName, errno);
        const int closed = std::fclose(target);
        if (closed != 0 || ::rename(temporary.c_str(), outPath) != 0) {
            const int error = errno;
            ::unlink(temporary.c_str());
            std::fprintf(err, "fixscope: cannot write %s: %s\n", outPath, std::strerror(error));
            return 1;
        }
    }
    if (builder.PointCount() == 0)
        std::fprintf(err, "fixscope: %s holds no position fix: the track is empty\n", name.c_str());
    return 0;
}

} // namespace fixscope
