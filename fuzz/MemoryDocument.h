// The fuzz input as an anonymous in-memory file, opened by path like any
// document; closed with the scope.
#pragma once

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>

class MemoryDocument {
public:
    MemoryDocument(const uint8_t* data, size_t size) : m_fd(memfd_create("document", 0)) {
        if (m_fd < 0) return;
        size_t written = 0;
        while (written < size) {
            ssize_t n = write(m_fd, data + written, size - written);
            if (n <= 0) break;
            written += size_t(n);
        }
        m_path = "/proc/self/fd/" + std::to_string(m_fd);
    }
    ~MemoryDocument() {
        if (m_fd >= 0) close(m_fd);
    }
    MemoryDocument(const MemoryDocument&) = delete;
    MemoryDocument& operator=(const MemoryDocument&) = delete;

    bool IsOpen() const { return m_fd >= 0; }
    const std::string& Path() const { return m_path; }

private:
    int m_fd;
    std::string m_path;
};
