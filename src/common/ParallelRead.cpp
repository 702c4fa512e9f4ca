#include "common/ParallelRead.h"

#include <algorithm>
#include <cerrno>
#include <exception>
#include <thread>
#include <vector>

#if defined(__unix__)
#include <unistd.h>
#endif

namespace {

constexpr qint64 kLeastBytes = qint64(4) << 20;
constexpr unsigned kMostThreads = 4;

#if defined(__unix__)
// Reads [from, to) of the file; false when it ends early or cannot be read.
bool readPart(int fd, char *into, qint64 from, qint64 to)
{
    while (from < to) {
        const ssize_t got = ::pread(fd, into + from, size_t(to - from), off_t(from));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        from += got;
    }
    return true;
}
#endif

} // namespace

qint64 readFileInParts(QFile &file, char *into, qint64 size)
{
#if defined(__unix__)
    const int fd = file.handle();
    const unsigned threads = std::min(std::thread::hardware_concurrency(), kMostThreads);
    if (fd >= 0 && size >= kLeastBytes && threads > 1 && file.pos() == 0) {
        // Parts of whole pages, so that no two threads write into the same page.
        constexpr qint64 kPage = 4096;
        auto partStart = [&](unsigned k) {
            return k == threads ? size : std::min(size, (size / threads * k) / kPage * kPage);
        };
        std::vector<char> complete(threads, 0);
        std::vector<std::thread> helpers;
        helpers.reserve(threads);
        for (unsigned k = 1; k < threads; ++k) {
            try {
                helpers.emplace_back([&, k] { complete[k] = readPart(fd, into, partStart(k), partStart(k + 1)); });
            } catch (const std::exception &) {
                break;
            }
        }
        // The parts of helpers that could not be started are read here.
        complete[0] = readPart(fd, into, 0, partStart(1));
        for (unsigned k = unsigned(helpers.size()) + 1; k < threads; ++k)
            complete[k] = readPart(fd, into, partStart(k), partStart(k + 1));
        for (std::thread &h : helpers)
            h.join();
        if (std::all_of(complete.begin(), complete.end(), [](char c) { return c != 0; })) {
            // The file's position stands after what was read, as after a read on one thread.
            if (file.seek(size))
                return size;
        }
        // A file that changed under the parts, or failed, is read once more the plain way,
        // which reports what it finds.
        if (!file.seek(0))
            return -1;
    }
#endif
    return file.read(into, size);
}
