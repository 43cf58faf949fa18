#include "CorpusStream.h"

#include <algorithm>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <iterator>
#include <unistd.h>
#include <vector>

namespace fixbench {

CorpusStream LoadCorpusStream(const std::string& folder) {
    std::vector<std::string> names;
    if (DIR* d = opendir(folder.c_str())) {
        while (const dirent* e = readdir(d)) {
            const std::string name = e->d_name;
            if (name.size() > 4 && name.compare(name.size() - 4, 4, ".pgl") == 0)
                names.push_back(name);
        }
        closedir(d);
    }
    std::sort(names.begin(), names.end());
    CorpusStream stream;
    for (const auto& name : names) {
        std::ifstream in(folder + "/" + name, std::ios::binary);
        stream.bytes.append(std::istreambuf_iterator<char>(in), {});
    }
    stream.lines =
        static_cast<std::size_t>(std::count(stream.bytes.begin(), stream.bytes.end(), '\n'));
    return stream;
}

std::string WriteTempFile(const std::string& bytes, const char* stem) {
    const char* tmp = std::getenv("TMPDIR");
    std::string path = std::string(tmp && *tmp ? tmp : "/tmp") + "/" + stem + "-XXXXXX";
    std::vector<char> name(path.begin(), path.end());
    name.push_back('\0');
    const int fd = mkstemp(name.data());
    if (fd < 0) return {};
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) {
            ::close(fd);
            ::unlink(name.data());
            return {};
        }
        done += static_cast<std::size_t>(n);
    }
    ::close(fd);
    return name.data();
}

} // namespace fixbench
