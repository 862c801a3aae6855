# quillmet_layer(NAME [DEPENDS layer…] [LIBS target…])
# Builds the static library quillmet_NAME from every source below the folder NAME. Layers are
# linked PRIVATE so that a layer can only use what it names: the link graph is the layer diagram.
function(quillmet_layer name)
  cmake_parse_arguments(ARG "" "" "DEPENDS;LIBS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(quillmet_${name} STATIC ${sources})
  target_include_directories(quillmet_${name} PUBLIC ${CMAKE_SOURCE_DIR})
  foreach(dep ${ARG_DEPENDS})
    target_link_libraries(quillmet_${name} PRIVATE quillmet_${dep})
  endforeach()
  target_link_libraries(quillmet_${name} PRIVATE ${ARG_LIBS})
endfunction()

# quillmet_tests(NAME [DEPENDS layer…] [LIBS target…])
# One GoogleTest executable per tests/ folder, every source in it, with the test-support library of
# tests/testing; each test case is a CTest test.
function(quillmet_tests name)
  cmake_parse_arguments(ARG "" "" "DEPENDS;LIBS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(${name}_tests ${sources})
  target_include_directories(${name}_tests PRIVATE ${CMAKE_SOURCE_DIR})
  foreach(dep ${ARG_DEPENDS})
    target_link_libraries(${name}_tests PRIVATE quillmet_${dep})
  endforeach()
  target_link_libraries(${name}_tests PRIVATE quillmet_testing ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  set_target_properties(${name}_tests PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
  gtest_discover_tests(${name}_tests
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/bin
    DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "QUILLMET_SOURCE_DIR=${CMAKE_SOURCE_DIR}" TIMEOUT 120)
endfunction()
