target_sources(pelkaro_core PRIVATE ${CMAKE_CURRENT_LIST_DIR}/canvas.hpp)
