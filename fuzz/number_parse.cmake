quillmet_fuzzer(number_parse ${CMAKE_CURRENT_LIST_DIR}/NumberParseFuzzer.cpp DEPENDS platform LIBS Boost::headers)
