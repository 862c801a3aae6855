quillmet_fuzzer(protocol_message ${CMAKE_CURRENT_LIST_DIR}/ProtocolMessageFuzzer.cpp DEPENDS remote agent support platform
  LIBS Boost::headers nlohmann_json::nlohmann_json)
