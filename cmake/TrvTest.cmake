# trv_add_test(NAME <target> SOURCES <files...> LIBS <libs...> [LABELS <labels>] [SERIAL])
# One GoogleTest executable; its tests are discovered so ctest runs them in parallel.
# SERIAL runs them alone, for tests whose effects other tests on the machine can see.
include(GoogleTest)
function(trv_add_test)
  cmake_parse_arguments(T "SERIAL" "NAME" "SOURCES;LIBS;LABELS;ENV" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main Threads::Threads)
  target_compile_definitions(${T_NAME} PRIVATE
    TRV_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    TRV_BINARY_DIR="${CMAKE_BINARY_DIR}"
    TRV_FIXTURES_DIR="${CMAKE_SOURCE_DIR}/tests/fixtures"
    TRV_DATA_DIR="${CMAKE_SOURCE_DIR}/data"
    TRV_PLUGIN_ROOT="${CMAKE_BINARY_DIR}/plugins")
  set_target_properties(${T_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  set(serial FALSE)
  if(T_SERIAL)
    set(serial TRUE)
  endif()
  # An empty value drops out of the property list and shifts the pairs after
  # it (RUN_SERIAL became an environment entry), so ENVIRONMENT only when set.
  if(T_ENV)
    gtest_discover_tests(${T_NAME}
      WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
      DISCOVERY_TIMEOUT 60
      PROPERTIES LABELS "${T_LABELS}" TIMEOUT 300 ENVIRONMENT "${T_ENV}" RUN_SERIAL ${serial})
  else()
    gtest_discover_tests(${T_NAME}
      WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
      DISCOVERY_TIMEOUT 60
      PROPERTIES LABELS "${T_LABELS}" TIMEOUT 300 RUN_SERIAL ${serial})
  endif()
endfunction()
