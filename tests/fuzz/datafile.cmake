# Fuzz target of data file creation: the record-collection reader and the
# creation steps, with the engine's reader reading back what they write.
add_fuzz_target(record_collection pelkaro_core orvex_engine)
target_compile_definitions(fuzz_record_collection PRIVATE PELKARO_ELEMENT_TABLE="${PROJECT_SOURCE_DIR}/data/pse.pse")
