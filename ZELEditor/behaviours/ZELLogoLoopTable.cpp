/*
 * Pairs each loop command with its label in two passes, so a label may also stand after the
 * command that names it.
 */
#include "ZELLogoLoopTable.h"

#include <cstddef>
#include <map>

void ZELLogoLoopTable::Build(const std::vector<ZELLogoCommand>& commands) {
    m_entries.clear();
    // -1 marks a command without an entry.
    m_entryOfCommand.assign(commands.size(), -1);
    std::map<int32_t, int32_t> firstLabel;  // label number -> index
    // emplace keeps an existing key: with label 5 at commands 0 and 4, index 0 stays.
    for (size_t i = 0; i < commands.size(); ++i)
        if (commands[i].opcode == 28) firstLabel.emplace(commands[i].x, int32_t(i));
    for (size_t i = 0; i < commands.size(); ++i) {
        const ZELLogoCommand& c = commands[i];
        if (c.opcode != 29 && c.opcode != 30) continue;
        const auto label = firstLabel.find(c.x);
        if (label == firstLabel.end()) continue;
        // Taken before push_back, so it is the new entry's own index.
        m_entryOfCommand[i] = int32_t(m_entries.size());
        m_entries.push_back(Entry{label->second, int32_t(i), c.y});
    }
}

int32_t ZELLogoLoopTable::EntryOf(int32_t commandIndex) const {
    if (commandIndex < 0 || size_t(commandIndex) >= m_entryOfCommand.size()) return -1;
    return m_entryOfCommand[size_t(commandIndex)];
}

std::vector<int32_t> ZELLogoLoopTable::InitialCounts() const {
    std::vector<int32_t> counts;
    counts.reserve(m_entries.size());
    for (const Entry& e : m_entries) counts.push_back(e.repeatCount);
    return counts;
}
