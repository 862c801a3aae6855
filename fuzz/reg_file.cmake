quillmet_fuzzer(reg_file ${CMAKE_CURRENT_LIST_DIR}/RegFileFuzzer.cpp DEPENDS platform)
