#include "ZELSpriteSet.h"

#include "ZELRecordReader.h"

ZELSpriteSet::ZELSpriteSet(ZELScreenSaver* document, const char* name) : m_name(name), m_document(document) {}

void ZELSpriteSet::Load(TQFolderFile& reader) {
    ZELNextFolder record(reader);
    ReadString(reader, m_name);
}
