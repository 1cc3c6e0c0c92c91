# The metafile readers and players of the GDI stand-in.
target_sources(zel_platform PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/EmfBitmapRecords.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EmfFile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EmfMappingRecords.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EmfObjectRecords.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EmfPlayback.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EmfRecordPlayer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EmfShapeRecords.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EmfStateRecords.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EmfTextRecords.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Metafiles.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RecordDib.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TextEncoding.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WmfBitmapRecords.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WmfFile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WmfObjectRecords.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WmfRecordPlayer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WmfShapeRecords.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WmfStateRecords.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WmfTextRecords.cpp
)
