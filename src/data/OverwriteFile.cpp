/*
 * Writes bytes taken from a callback over a file in place, one piece after another, then cuts the
 * file to what was written. WritePieces does the writing on an open descriptor. OverwriteFile
 * opens and closes the file around it and keeps the running count, so the cut fits even after an
 * error or an exception.
 */
#include "data/OverwriteFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Cuts a regular file to `size`; other files (a pipe, a device) have no length to cut.
int CutTo(int fd, off_t size) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) return errno;
    if (!S_ISREG(st.st_mode)) return 0;
    return ::ftruncate(fd, size) == 0 ? 0 : errno;
}

}  // namespace

int WritePieces(int fd, const std::function<std::string_view()>& pieces, size_t& written) {
    for (std::string_view bytes = pieces(); !bytes.empty(); bytes = pieces()) {
        size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
            if (n < 0) {
                // An interrupted write moved no bytes, so the same range is tried again; another
                // error ends the run with `written` still exact.
                if (errno != EINTR) return errno;
            } else {
                done += static_cast<size_t>(n);
                written += static_cast<size_t>(n);
            }
        }
    }
    return 0;
}

int OverwriteFile(const std::string& path, const std::function<std::string_view()>& pieces) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) return errno;
    size_t written = 0;
    int error = 0;
    try {
        error = WritePieces(fd, pieces, written);
    } catch (...) {
        (void)CutTo(fd, static_cast<off_t>(written));
        ::close(fd);
        throw;
    }
    // The old content past the new end goes, whether the writing ended well or not.
    const int cut = CutTo(fd, static_cast<off_t>(written));
    // The first error wins: a failed cut or close is reported only when nothing failed before it.
    if (error == 0) error = cut;
    if (::close(fd) != 0 && error == 0) error = errno;
    return error;
}

int OverwriteFile(const std::string& path, std::string_view bytes) {
    bool given = false;
    return OverwriteFile(path, [&]() -> std::string_view {
        if (given) return {};
        given = true;
        return bytes;
    });
}
