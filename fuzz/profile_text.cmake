quillmet_fuzzer(profile_text ${CMAKE_CURRENT_LIST_DIR}/ProfileFuzzer.cpp DEPENDS platform)
