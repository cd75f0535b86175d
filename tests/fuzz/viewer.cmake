# VizIdevo's result-file reader and the main window's table readers.
add_fuzz_target(vizidevo_result pelkaro_core)
add_fuzz_target(graph_tables pelkaro_core)
