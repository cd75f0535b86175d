# Sources of the calculations of pelkaro_core: Calculate with its normal
# calculation and series, the result import, the migration rates, the input
# rules that prepare them and the batch mode.
target_sources(pelkaro_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/result_file_cursor.cpp
  ${CMAKE_CURRENT_LIST_DIR}/result_import.cpp
  ${CMAKE_CURRENT_LIST_DIR}/result_tables.cpp
  ${CMAKE_CURRENT_LIST_DIR}/migration_rates.cpp
  ${CMAKE_CURRENT_LIST_DIR}/main_window_calculation.cpp
  ${CMAKE_CURRENT_LIST_DIR}/main_window_input_rules.cpp
  ${CMAKE_CURRENT_LIST_DIR}/series_calculation.cpp
  ${CMAKE_CURRENT_LIST_DIR}/batch_mode.cpp)
