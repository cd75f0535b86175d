# Graphs of the main window and the VizIdevo viewer (toolkit-free).
target_sources(pelkaro_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/canvas.hpp
  ${CMAKE_CURRENT_LIST_DIR}/graphs_common.hpp
  ${CMAKE_CURRENT_LIST_DIR}/graphs_common.cpp
  ${CMAKE_CURRENT_LIST_DIR}/graphs_tables.hpp
  ${CMAKE_CURRENT_LIST_DIR}/graphs_tables.cpp
  ${CMAKE_CURRENT_LIST_DIR}/graphs_main.hpp
  ${CMAKE_CURRENT_LIST_DIR}/graphs_main.cpp)
target_sources(pelkaro_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/vizidevo_data.hpp
  ${CMAKE_CURRENT_LIST_DIR}/vizidevo_data.cpp
  ${CMAKE_CURRENT_LIST_DIR}/vizidevo_plot.hpp
  ${CMAKE_CURRENT_LIST_DIR}/vizidevo_plot.cpp)
target_sources(pelkaro_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/vizidevo_viewer.hpp
  ${CMAKE_CURRENT_LIST_DIR}/vizidevo_viewer.cpp)
