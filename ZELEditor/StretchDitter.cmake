target_sources(zeleditor PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ZELStretchDitter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZELStretchDitterRotated.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZELStretchDitterSteps.cpp)
