quillmet_fuzzer(string_table ${CMAKE_CURRENT_LIST_DIR}/StringTableFuzzer.cpp DEPENDS platform)
