quillmet_fuzzer(command_parser ${CMAKE_CURRENT_LIST_DIR}/CommandParserFuzzer.cpp DEPENDS agent)
