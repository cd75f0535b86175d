# Sources of the job and calculation control part of pelkaro_core: job
# settings and files, data file loading, element table, molar mass
# calculator, engine command file and engine invocation.
target_sources(pelkaro_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/text_format.cpp
  ${CMAKE_CURRENT_LIST_DIR}/file_utils.cpp
  ${CMAKE_CURRENT_LIST_DIR}/exchange_registry.cpp
  ${CMAKE_CURRENT_LIST_DIR}/settings_file.cpp
  ${CMAKE_CURRENT_LIST_DIR}/element_table.cpp
  ${CMAKE_CURRENT_LIST_DIR}/molar_mass.cpp
  ${CMAKE_CURRENT_LIST_DIR}/data_file_loading.cpp
  ${CMAKE_CURRENT_LIST_DIR}/command_file_writer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/engine_runner.cpp
  ${CMAKE_CURRENT_LIST_DIR}/main_window_model.cpp
  ${CMAKE_CURRENT_LIST_DIR}/main_window_job.cpp
  ${CMAKE_CURRENT_LIST_DIR}/main_window_data.cpp)
# Where the installed element table lives; the working directory is searched
# first (see element_table.hpp).
target_compile_definitions(pelkaro_core PRIVATE
  PELKARO_INSTALLED_DATA_DIR="${CMAKE_INSTALL_FULL_DATADIR}/pelkaro")
