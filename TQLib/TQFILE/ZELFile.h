// The product's container: compiled files carrying the "ZEL2" magic.
#pragma once

#include "TQFILE/TQCompiledFile.h"

constexpr uint32_t kZELCurrentVersion = 0x2040006;

class ZELFile : public TQCompiledFile {
public:
    // Takes ownership of `file`.
    ZELFile(TQFile* file, uint32_t version) : TQCompiledFile(file, version, true, "ZEL2") {}
};

// The container the player opens documents with.
class ZELCompileFile : public ZELFile {
public:
    explicit ZELCompileFile(TQFile* file) : ZELFile(file, kZELCurrentVersion) {}
};
