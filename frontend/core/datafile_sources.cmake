# Data file creation from record collections (".rec") with the running
# order of the components: toolkit-free logic of the "Create data file"
# command and of the window "Sort Components".
target_sources(pelkaro_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/record_collection.hpp
  ${CMAKE_CURRENT_LIST_DIR}/record_collection.cpp
  ${CMAKE_CURRENT_LIST_DIR}/formula_scan.hpp
  ${CMAKE_CURRENT_LIST_DIR}/formula_scan.cpp
  ${CMAKE_CURRENT_LIST_DIR}/datafile_creation_steps.hpp
  ${CMAKE_CURRENT_LIST_DIR}/datafile_creation_steps.cpp
  ${CMAKE_CURRENT_LIST_DIR}/datafile_text.hpp
  ${CMAKE_CURRENT_LIST_DIR}/datafile_text.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sort_components.hpp
  ${CMAKE_CURRENT_LIST_DIR}/sort_components.cpp
  ${CMAKE_CURRENT_LIST_DIR}/datafile_creation.hpp
  ${CMAKE_CURRENT_LIST_DIR}/datafile_creation.cpp)
