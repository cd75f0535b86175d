# Fuzz targets of the front-end core: the settings/job file reader and the
# molar mass calculator's formula reader.
add_fuzz_target(settings_file pelkaro_core)
add_fuzz_target(molmass pelkaro_core)
target_compile_definitions(fuzz_molmass PRIVATE PELKARO_ELEMENT_TABLE="${PROJECT_SOURCE_DIR}/data/pse.pse")
# The result import of "GASPH" and "TRANSP" and the tables made from them.
add_fuzz_target(result_import pelkaro_core)
