// The repeat loops of a turtle program: for each repeat or go-to command,
// the label it goes back to and its repeat count. Built once per start and
// shared by every sprite, which keeps only its own counts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "ZELLogoCommand.h"

class ZELLogoLoopTable {
public:
    struct Entry {
        int32_t labelIndex;
        int32_t loopIndex;
        int32_t repeatCount;
    };

    // Each repeat (29) or go-to (30) command meets the first label (28)
    // with its number; one without such a label gets no entry.
    void Build(const std::vector<ZELLogoCommand>& commands);
    const std::vector<Entry>& GetEntries() const { return m_entries; }
    // The entry of the loop command at `commandIndex`, or -1.
    int32_t EntryOf(int32_t commandIndex) const;
    // Every entry's repeat count, in entry order: a sprite's fresh counts.
    std::vector<int32_t> InitialCounts() const;

private:
    std::vector<Entry> m_entries;
    std::vector<int32_t> m_entryOfCommand;
};
