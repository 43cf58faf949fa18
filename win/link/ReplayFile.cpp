#include "ReplayFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fixscope {

namespace {

// Large reads: the pass is bound by the copying, not by the system calls.
constexpr std::size_t kIndexChunk = 1 << 20;
constexpr unsigned char kRecordingMark[] = {0xFF, 0xFE};
constexpr char kForeignUnit = '?';

ssize_t ReadAt(int fd, unsigned char* buffer, std::size_t n, std::uint64_t offset) {
    ssize_t r;
    do
        r = ::pread(fd, buffer, n, static_cast<off_t>(offset));
    while (r < 0 && errno == EINTR);
    return r;
}

} // namespace

std::unique_ptr<ReplayIndex> IndexReplayFile(int fd, int& error) {
    error = 0;
    // Only a regular file has an end to reach and places to seek to: a pipe
    // or a device (/dev/zero would never end) goes through unindexed.
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        error = EINVAL;
        return nullptr;
    }
    unsigned char mark[2] = {};
    const bool recording = ReadAt(fd, mark, sizeof mark, 0) == 2 && mark[0] == kRecordingMark[0] &&
                           mark[1] == kRecordingMark[1];
    const std::uint64_t start = recording ? sizeof kRecordingMark : 0;
    auto index = std::make_unique<ReplayIndex>(recording ? 2 : 1, start);
    std::vector<unsigned char> buffer(kIndexChunk);
    std::uint64_t offset = start;
    for (;;) {
        const ssize_t n = ReadAt(fd, buffer.data(), buffer.size(), offset);
        if (n < 0) {
            error = errno;
            return nullptr;
        }
        if (n == 0) break;
        index->Add(buffer.data(), static_cast<std::size_t>(n));
        offset += static_cast<std::uint64_t>(n);
    }
    index->Finish();
    return index;
}

std::unique_ptr<ReplayIndex> IndexReplayPath(const std::string& path, int& error) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = errno;
        return nullptr;
    }
    auto index = IndexReplayFile(fd, error);
    ::close(fd);
    return index;
}

std::string ReadReplayLines(int fd, const ReplayIndex& index, std::size_t from, std::size_t until) {
    if (until <= from) return {};
    const std::uint64_t begin = index.LineOffset(from);
    const std::uint64_t end = index.LineOffset(until);
    std::string bytes(static_cast<std::size_t>(end - begin), '\0');
    std::size_t got = 0;
    while (got < bytes.size()) {
        const ssize_t n = ReadAt(fd, reinterpret_cast<unsigned char*>(bytes.data() + got),
                                 bytes.size() - got, begin + got);
        if (n <= 0) return {};
        got += static_cast<std::size_t>(n);
    }
    if (index.UnitBytes() == 1) return bytes;
    std::string out;
    out.reserve(bytes.size() / 2);
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
        out.push_back(bytes[i + 1] == 0 ? bytes[i] : kForeignUnit);
    return out;
}

} // namespace fixscope
